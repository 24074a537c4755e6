// Placeholders a host fills in: printf conversions ("%s", "%1$d", "%ls") and numbered braces
// ("{0}", "{1:N2}"). A translation takes the reference's, in any order where they are numbered.
#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "checks/check_rules.h"

namespace qarvel::tool {

namespace {

struct Placeholder {
    std::string spelled;  // as in the text
    int argument = 0;     // which of the host's arguments it takes, from 1
    std::string kind;     // length modifier and conversion, "ls"; empty for braces
    bool positional = false;
    bool brace = false;

    // What must match: the argument and how it is read, never width or flags.
    std::pair<int, std::string> meaning() const { return {brace ? -argument - 1 : argument, kind}; }
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t Digits(std::string_view text, std::size_t i) {
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
    }
    return i;
}

int NumberOf(std::string_view digits) {
    int value = 0;
    for (char c : digits) {
        value = value < 100000 ? value * 10 + (c - '0') : value;
    }
    return value;
}

// The conversion at text[at] == '%', whose end it sets; false for "%%" and for a '%' that begins
// none ("100 %": a space flag is not taken, as a percentage before a word reads like one).
bool PrintfAt(std::string_view text, std::size_t at, std::size_t& end, Placeholder& found) {
    std::size_t i = at + 1;
    const std::size_t position = Digits(text, i);
    if (position > i && position < text.size() && text[position] == '$') {
        found.positional = true;
        found.argument = NumberOf(text.substr(i, position - i));
        i = position + 1;
    }
    while (i < text.size() && std::strchr("-+#0'", text[i]) != nullptr && text[i] != '\0') {
        ++i;
    }
    if (i < text.size() && text[i] == '*') {
        ++i;
    }
    i = Digits(text, i);
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (i < text.size() && text[i] == '*') {
            ++i;
        }
        i = Digits(text, i);
    }
    const std::size_t length = i;
    for (const char* modifier :
         {"hh", "ll", "I64", "I32", "h", "l", "L", "q", "j", "z", "t", "I", "w"}) {
        if (text.compare(i, std::strlen(modifier), modifier) == 0) {
            i += std::strlen(modifier);
            break;
        }
    }
    if (i >= text.size() || std::strchr("diouxXeEfFgGaAcCsSpnZ", text[i]) == nullptr ||
        text[i] == '\0') {
        return false;
    }
    found.kind = std::string(text.substr(length, i + 1 - length));
    found.spelled = std::string(text.substr(at, i + 1 - at));
    end = i + 1;
    return true;
}

// "{0}", "{0,10}", "{0:N2}" at text[at] == '{'.
bool BraceAt(std::string_view text, std::size_t at, std::size_t& end, Placeholder& found) {
    const std::size_t digits = Digits(text, at + 1);
    if (digits == at + 1 || digits >= text.size()) {
        return false;
    }
    std::size_t close = digits;
    if (text[digits] == ',' || text[digits] == ':') {
        close = text.find_first_of("{}", digits);
    }
    if (close == std::string_view::npos || text[close] != '}') {
        return false;
    }
    found.brace = true;
    found.argument = NumberOf(text.substr(at + 1, digits - at - 1));
    found.spelled = std::string(text.substr(at, close + 1 - at));
    end = close + 1;
    return true;
}

std::vector<Placeholder> PlaceholdersOf(std::string_view text) {
    std::vector<Placeholder> found;
    int next = 1;  // printf's next argument when a conversion is not numbered
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if ((c == '%' || c == '{') && i + 1 < text.size() && text[i + 1] == c) {
            i += 2;  // "%%" and "{{" are the characters themselves
            continue;
        }
        Placeholder placeholder;
        std::size_t end = i + 1;
        if (c == '%' && PrintfAt(text, i, end, placeholder)) {
            if (!placeholder.positional) {
                placeholder.argument = next++;
            }
            found.push_back(std::move(placeholder));
        } else if (c == '{' && BraceAt(text, i, end, placeholder)) {
            found.push_back(std::move(placeholder));
        }
        i = end;
    }
    return found;
}

std::set<std::pair<int, std::string>> MeaningsOf(const std::vector<Placeholder>& placeholders) {
    std::set<std::pair<int, std::string>> meanings;
    for (const Placeholder& placeholder : placeholders) {
        meanings.insert(placeholder.meaning());
    }
    return meanings;
}

// What is left when the order is not: each printf conversion's kind, each brace's number.
std::multiset<std::pair<int, std::string>> KindsOf(const std::vector<Placeholder>& placeholders) {
    std::multiset<std::pair<int, std::string>> kinds;
    std::set<int> braces;
    for (const Placeholder& placeholder : placeholders) {
        if (!placeholder.brace) {
            kinds.insert({0, placeholder.kind});
        } else if (braces.insert(placeholder.argument).second) {
            kinds.insert(placeholder.meaning());
        }
    }
    return kinds;
}

// The spellings of those whose meaning the other list lacks, quoted, in the text's order.
std::string Lacking(const std::vector<Placeholder>& placeholders,
                    const std::set<std::pair<int, std::string>>& others) {
    std::string list;
    std::set<std::string> named;
    for (const Placeholder& placeholder : placeholders) {
        if (others.count(placeholder.meaning()) == 0 && named.insert(placeholder.spelled).second) {
            list += (list.empty() ? "" : ", ") + Quoted(placeholder.spelled);
        }
    }
    return list;
}

std::string Spelled(const std::vector<Placeholder>& placeholders) {
    std::string list;
    for (const Placeholder& placeholder : placeholders) {
        list += (list.empty() ? "" : " ") + placeholder.spelled;
    }
    return list;
}

}  // namespace

void CheckPlaceholders(const TranslatedEntries& translated, const Language& language,
                       std::vector<Diagnostic>& found) {
    ForEachTranslated(translated, [&](const Entry& entry, std::string_view original) {
        if (original.find_first_of("%{") == std::string_view::npos &&
            entry.text.find_first_of("%{") == std::string::npos) {
            return;
        }
        const std::vector<Placeholder> had = PlaceholdersOf(original);
        const std::vector<Placeholder> has = PlaceholdersOf(entry.text);
        const auto hadMeanings = MeaningsOf(had);
        const auto hasMeanings = MeaningsOf(has);
        if (hadMeanings == hasMeanings) {
            return;
        }
        std::string message;
        const bool numbered =
            std::any_of(has.begin(), has.end(), [](const Placeholder& p) { return p.positional; });
        if (!numbered && KindsOf(had) == KindsOf(has)) {
            message = "placeholders " + Quoted(Spelled(has)) +
                      " stand in another order than the reference's " + Quoted(Spelled(had)) +
                      ": printf fills them in order; number them (\"%2$s\") to reorder";
        } else {
            const std::string missing = Lacking(had, hasMeanings);
            const std::string added = Lacking(has, hadMeanings);
            message = "placeholders differ from the reference's " + Quoted(original) + ":";
            if (!missing.empty()) {
                message += " missing " + missing;
            }
            if (!added.empty()) {
                message +=
                    std::string(missing.empty() ? "" : ";") + " not in the reference " + added;
            }
        }
        found.push_back(DiagnosticAt(language.file, TextPlace(entry), "placeholder", message));
    });
}

}  // namespace qarvel::tool
