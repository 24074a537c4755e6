// Characters of a text that Windows shows otherwise than meant: more than one access-key mark,
// and control characters.
#include <utf8.h>

#include <cstdio>
#include <string>

#include "checks/check_rules.h"
#include "storable_text.h"

namespace qarvel::tool {

namespace {

// The "&x" marks of a text; "&&" is a literal '&'.
std::vector<std::string> AccessKeyMarks(const std::string& text) {
    // The text must be valid UTF-8, which the caller checks first, because the decoding below is
    // unchecked. "&File && &Open" gives "&F" and "&O"; an '&' at the very end marks nothing.
    std::vector<std::string> marks;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') {
            continue;
        }
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        auto end = text.begin() + static_cast<std::ptrdiff_t>(i + 1);
        // Moves past one whole character, so that "&é" is kept as three bytes and not cut within
        // the é.
        utf8::unchecked::next(end);
        marks.emplace_back(text.begin() + static_cast<std::ptrdiff_t>(i), end);
    }
    return marks;
}

// A tab separates a menu text's shortcut, and line breaks stand in messages: the controls XML
// allows. The C1 controls it allows too, but Windows shows them no better.
bool IsControl(char32_t c) {
    return (c < 0x20 && !IsXmlCharacter(c)) || (c >= 0x7F && c <= 0x9F);
}

}  // namespace

void CheckCharacters(const LoadedXmlFile& file, const FirstEntries& first,
                     std::vector<Diagnostic>& found) {
    for (const Entry* entry : first) {
        const std::string& text = entry->text;
        if (!utf8::is_valid(text.begin(), text.end())) {
            continue;  // not-utf8 says so
        }
        if (text.find('&') != std::string::npos) {
            const std::vector<std::string> marks = AccessKeyMarks(text);
            if (marks.size() > 1) {
                std::string list;
                for (const std::string& mark : marks) {
                    list += (list.empty() ? "" : ", ") + Quoted(mark);
                }
                found.push_back(DiagnosticAt(
                    file, TextPlace(*entry), "access-key-count",
                    Quoted(text) + " marks " + std::to_string(marks.size()) + " access keys (" +
                        list + "): a text has one; write && for a literal '&'"));
            }
        }
        std::size_t at = 0;
        for (auto i = text.begin(); i != text.end(); ++at) {
            const char32_t c = utf8::unchecked::next(i);
            if (IsControl(c)) {
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
                found.push_back(DiagnosticAt(file, TextPlace(*entry), "control-char",
                                             std::string("control character ") + code +
                                                 " at character " + std::to_string(at + 1) +
                                                 " of the text: Windows shows it as a box or "
                                                 "not at all"));
                break;
            }
        }
    }
}

}  // namespace qarvel::tool
