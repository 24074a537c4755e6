// The form of a translation against its reference text: spaces at either end, line breaks, the
// punctuation it ends with, and a length far beyond the reference's.
#include <utf8.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "checks/check_rules.h"
#include "text_ends.h"

namespace qarvel::tool {

namespace {

// More than this many times the reference's characters, and more than kLongText of them, is
// beyond what a dialog laid out for the reference shows.
constexpr std::size_t kLengthFactor = 3;
constexpr std::size_t kLongText = 20;

// A menu text's shortcut follows a tab: the text itself ends before it.
std::u32string_view Caption(std::u32string_view text) {
    return text.substr(0, text.find(U'\t'));
}

std::u32string_view TrimmedEnd(std::u32string_view text) {
    while (!text.empty() && IsSpaceOrLineBreak(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// "..." and "…" alike.
Ending EndingOf(std::u32string_view text) {
    text = TrimmedEnd(Caption(text));
    if (text.empty()) {
        return Ending::kNone;
    }
    const std::u32string_view threeDots = U"...";
    if (text.size() >= 3 && text.substr(text.size() - 3) == threeDots) {
        return Ending::kEllipsis;
    }
    return EndingMark(text.back());
}

const char* EndingName(Ending ending) {
    switch (ending) {
        case Ending::kColon:
            return "a colon";
        case Ending::kEllipsis:
            return "an ellipsis";
        case Ending::kFullStop:
            return "a full stop";
        case Ending::kQuestion:
            return "a question mark";
        case Ending::kExclamation:
            return "an exclamation mark";
        case Ending::kNone:
            break;
    }
    return "no punctuation";
}

std::size_t LineBreaks(std::u32string_view text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), U'\n'));
}

std::u32string Decoded(std::string_view utf8) {
    std::u32string text;
    if (utf8::is_valid(utf8.begin(), utf8.end())) {
        utf8::utf8to32(utf8.begin(), utf8.end(), std::back_inserter(text));
    }
    return text;
}

}  // namespace

void CheckTextForm(const ReferenceTexts& reference, const Language& language,
                   const FirstEntries& first, std::vector<Diagnostic>& found) {
    ForEachTranslated(reference, first, [&](const Entry& entry, std::string_view original) {
        // Texts that are not UTF-8 have a finding of their own.
        const std::u32string had = Decoded(original);
        const std::u32string has = Decoded(entry.text);
        if (had.empty() || has.empty()) {
            return;
        }
        const auto report = [&](const char* check, const std::string& message) {
            found.push_back(DiagnosticAt(language.file, TextPlace(entry), check,
                                         message + " (the reference: " + Quoted(original) + ")"));
        };
        if (IsSpace(had.front()) != IsSpace(has.front())) {
            report("whitespace", IsSpace(had.front()) ? "the leading space is lost"
                                                      : "a leading space is added");
        }
        if (IsSpace(had.back()) != IsSpace(has.back())) {
            report("whitespace", IsSpace(had.back()) ? "the trailing space is lost"
                                                     : "a trailing space is added");
        }
        if (LineBreaks(had) != LineBreaks(has)) {
            report("whitespace", std::to_string(LineBreaks(has)) + " line breaks where the " +
                                     "reference has " + std::to_string(LineBreaks(had)));
        }
        const Ending hadEnding = EndingOf(had);
        const Ending hasEnding = EndingOf(has);
        if (hadEnding != hasEnding) {
            report("end-punctuation", std::string("ends with ") + EndingName(hasEnding) +
                                          " where the reference ends with " +
                                          EndingName(hadEnding));
        }
        if (has.size() > kLengthFactor * had.size() && has.size() > kLongText) {
            report("length", std::to_string(has.size()) + " characters, more than " +
                                 std::to_string(kLengthFactor) + " times the reference's " +
                                 std::to_string(had.size()) + ": it may not fit where the " +
                                 "reference does");
        }
    });
}

}  // namespace qarvel::tool
