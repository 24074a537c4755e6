/*
 * Loads the cardinal plural rules from CLDR's XML and evaluates their conditions directly on the
 * text, giving tests an expected category for a count. ReadCldrPlurals walks the XML and hands
 * each rule element to ReadRule, which separates the condition from its samples. CldrCategory
 * later takes one of those rule sets and runs a fresh Condition parser per rule until one holds.
 * Malformed data is mostly reported as a non-fatal test failure, and reading goes on with a
 * fallback value.
 */
#include "cldr_plurals_file.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cctype>
#include <climits>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

namespace qarvel_test {
namespace {

using qarvel::PluralCategory;

constexpr PluralCategory kCategories[] = {PluralCategory::kZero, PluralCategory::kOne,
                                          PluralCategory::kTwo,  PluralCategory::kFew,
                                          PluralCategory::kMany, PluralCategory::kOther};

// On an unknown name `category` is left untouched, so ReadRule's initial kOther survives a failed
// lookup.
bool CategoryNamed(const std::string& name, PluralCategory& category) {
    for (const PluralCategory candidate : kCategories) {
        if (name == qarvel::PluralCategoryName(candidate)) {
            category = candidate;
            return true;
        }
    }
    return false;
}

// Text that is empty or all blanks finds no first character and yields "", which avoids calling
// substr with npos as its start.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\n");
    const auto last = text.find_last_not_of(" \t\n");
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

std::vector<unsigned long long> IntegerSamples(const std::string& listed) {
    std::vector<unsigned long long> samples;
    std::stringstream items(listed);
    for (std::string item; std::getline(items, item, ',');) {
        item = Trimmed(item);
        // These items must be skipped before stoull: it throws on the ellipsis and would read
        // "1c6" as a plain 1.
        if (item == "\xE2\x80\xA6" || item.find('c') != std::string::npos)
            continue;
        // Without a tilde, substr(0, npos) takes the whole item and the range is that one number;
        // "2~4" gives low 2 and high 4, so 2, 3 and 4 are stored.
        const auto tilde = item.find('~');
        const unsigned long long low = std::stoull(item.substr(0, tilde));
        const unsigned long long high =
            tilde == std::string::npos ? low : std::stoull(item.substr(tilde + 1));
        for (unsigned long long n = low; n <= high; ++n)
            samples.push_back(n);
    }
    return samples;
}

// For "n % 10 = 1 @integer 1, 21 @decimal 1.0" the condition is "n % 10 = 1", and the loop then
// visits the parts "integer 1, 21 " and "decimal 1.0", of which only the first is kept. Text
// without '@' is all condition, and text that starts with '@' leaves the condition empty.
CldrPluralRule ReadRule(const TiXmlElement& element) {
    CldrPluralRule rule{PluralCategory::kOther, "", {}};
    const char* count = element.Attribute("count");
    EXPECT_TRUE(count != nullptr && CategoryNamed(count, rule.category)) << (count ? count : "");
    const std::string text = element.GetText() != nullptr ? element.GetText() : "";
    const auto samples = text.find('@');
    rule.condition = Trimmed(text.substr(0, samples));
    for (auto at = samples; at != std::string::npos;) {
        const auto next = text.find('@', at + 1);
        const std::string part =
            text.substr(at + 1, next == std::string::npos ? next : next - at - 1);
        // The 7 passed to substr is the length of "integer", so only the list after the keyword is
        // parsed.
        if (part.rfind("integer", 0) == 0)
            rule.integerSamples = IntegerSamples(part.substr(7));
        at = next;
    }
    return rule;
}

// A condition as CLDR writes it: relations "operand [% modulus] (= | !=) ranges" joined by
// "and", those by "or".
class Condition {
public:
    Condition(const std::string& text, unsigned long long count) : count_(count) {
        std::istringstream words(text);
        for (std::string word; words >> word;)
            Split(word);
    }

    // Recursive descent without backtracking: the inner loop gathers "and", the outer "or", so
    // "and" binds tighter. It moves at_ to the end of the tokens and never rewinds, so an object
    // can be evaluated only once.
    bool holds() {
        bool any = false;
        do {
            bool all = true;
            do {
                // relation() stands first so that it runs even when `all` is already false;
                // short-circuiting past it would leave its tokens unread and derail the rest of
                // the parse.
                all = relation() && all;
            } while (take("and"));
            any = any || all;
        } while (take("or"));
        // Leftover tokens mean the grammar here did not cover the condition, so the result cannot
        // be relied on.
        EXPECT_TRUE(at_ == tokens_.size()) << "unread condition";
        return any;
    }

private:
    // Cuts a blank-free word into runs of digits, runs of letters, the pairs ".." and "!=", and
    // otherwise single characters. "3..4,9" becomes "3", "..", "4", ",", "9".
    void Split(const std::string& word) {
        for (std::size_t i = 0; i < word.size();) {
            std::size_t end = i + 1;
            if (std::isdigit(static_cast<unsigned char>(word[i]))) {
                while (end < word.size() && std::isdigit(static_cast<unsigned char>(word[end])))
                    ++end;
            } else if (std::isalpha(static_cast<unsigned char>(word[i]))) {
                while (end < word.size() && std::isalpha(static_cast<unsigned char>(word[end])))
                    ++end;
            } else if (word.compare(i, 2, "..") == 0 || word.compare(i, 2, "!=") == 0) {
                end = i + 2;
            }
            tokens_.push_back(word.substr(i, end - i));
            i = end;
        }
    }

    // Advances only on a match, so callers can test for an optional token and then try another.
    bool take(const char* token) {
        if (at_ < tokens_.size() && tokens_[at_] == token) {
            ++at_;
            return true;
        }
        return false;
    }

    // At the end it records a failure and returns "" without moving at_, so the parse loops still
    // terminate on a truncated condition.
    std::string next() {
        if (at_ < tokens_.size())
            return tokens_[at_++];
        ADD_FAILURE() << "the condition ends early";
        return "";
    }

    unsigned long long number() {
        const std::string token = next();
        if (token.empty() || !std::isdigit(static_cast<unsigned char>(token[0]))) {
            ADD_FAILURE() << "no number: " << token;
            return 0;
        }
        return std::stoull(token);
    }

    // For "n % 100 != 12..14" and a count of 113, value becomes 13, which is inside the range;
    // equal is false, so the relation fails. A count of 22 is outside and the relation holds.
    bool relation() {
        const std::string operand = next();
        unsigned long long value = 0;  // v, w, f, t, e and c of an integer
        if (operand == "n" || operand == "i") {
            value = count_;
        } else if (operand.size() != 1 ||
                   std::string("vwftec").find(operand) == std::string::npos) {
            ADD_FAILURE() << "unknown operand " << operand;
        }
        // The modulus applies to the operand before the comparison, and is optional.
        if (take("%"))
            value %= number();
        const bool equal = take("=");
        if (!equal && !take("!="))
            ADD_FAILURE() << "no = or != after " << operand;
        bool inside = false;
        do {
            const unsigned long long low = number();
            // A lone number is treated as a range whose two ends are equal.
            const unsigned long long high = take("..") ? number() : low;
            inside = inside || (low <= value && value <= high);
        } while (take(","));
        // The comma list is a union of ranges: "=" needs the value in one of them, "!=" needs it
        // in none, and comparing the two flags covers both cases.
        return inside == equal;
    }

    unsigned long long count_;
    std::vector<std::string> tokens_;
    // Index of the next unread token, shared by all the parsing methods.
    std::size_t at_ = 0;
};

}  // namespace

std::vector<CldrPluralRuleSet> ReadCldrPlurals() {
    const std::string path = std::string(QARVEL_CLDR_DIR) + "/common/supplemental/plurals.xml";
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TiXmlDocument document;
    document.Parse(text.c_str());
    // A file that cannot be opened gives empty text, so this one check covers both a missing file
    // and broken XML.
    if (text.empty() || document.Error()) {
        ADD_FAILURE() << path << ": " << document.ErrorDesc();
        return {};
    }
    std::vector<CldrPluralRuleSet> sets;
    for (const TiXmlElement* plurals = TiXmlHandle(&document)
                                           .FirstChildElement("supplementalData")
                                           .FirstChildElement("plurals")
                                           .ToElement();
         plurals != nullptr; plurals = plurals->NextSiblingElement("plurals")) {
        const char* type = plurals->Attribute("type");
        // A plurals element without a type is accepted as cardinal; one with another type, such as
        // ordinal, is skipped.
        if (type != nullptr && std::string(type) != "cardinal")
            continue;
        for (const TiXmlElement* element = plurals->FirstChildElement("pluralRules");
             element != nullptr; element = element->NextSiblingElement("pluralRules")) {
            CldrPluralRuleSet set;
            std::istringstream locales(element->Attribute("locales") ? element->Attribute("locales")
                                                                     : "");
            for (std::string locale; locales >> locale;)
                set.locales.push_back(locale);
            for (const TiXmlElement* rule = element->FirstChildElement("pluralRule");
                 rule != nullptr; rule = rule->NextSiblingElement("pluralRule")) {
                set.rules.push_back(ReadRule(*rule));
            }
            sets.push_back(std::move(set));
        }
    }
    EXPECT_FALSE(sets.empty()) << path;
    return sets;
}

// Matches the id exactly, with no fallback from "pt_PT" to "pt". The pointer refers into `sets`,
// so it is valid only while that vector lives unchanged.
const CldrPluralRuleSet* FindCldrRuleSet(const std::vector<CldrPluralRuleSet>& sets,
                                         const std::string& locale) {
    for (const CldrPluralRuleSet& set : sets) {
        for (const std::string& named : set.locales) {
            if (named == locale)
                return &set;
        }
    }
    return nullptr;
}

// Rules are tried in file order and the first that holds wins. Rules with an empty condition are
// passed over, since parsing one would add a failure; kOther is the result when nothing matches.
PluralCategory CldrCategory(const CldrPluralRuleSet& set, unsigned long long count) {
    for (const CldrPluralRule& rule : set.rules) {
        if (!rule.condition.empty() && Condition(rule.condition, count).holds())
            return rule.category;
    }
    return PluralCategory::kOther;
}

std::vector<unsigned long long> PluralTableCounts() {
    std::vector<unsigned long long> counts;
    for (unsigned long long n = 0; n <= 1000; ++n)
        counts.push_back(n);
    // Values around 4294967296 expose truncation to 32 bits, where that count would turn into 0
    // and the next into 1.
    for (unsigned long long n :
         {1000000ull, 1000001ull, 2000000ull, 1000000000ull, 1000000001ull, 1000000002ull,
          1000000011ull, 1000000021ull, 1000100000ull, 4294967295ull, 4294967296ull, 4294967297ull,
          1000000000000ull, ULLONG_MAX - 1, ULLONG_MAX}) {
        counts.push_back(n);
    }
    return counts;
}

// Replaces every underscore and keeps letter case as it is.
std::string CldrLocaleTag(const std::string& locale) {
    std::string tag = locale;
    for (char& c : tag)
        c = c == '_' ? '-' : c;
    return tag;
}

}  // namespace qarvel_test
