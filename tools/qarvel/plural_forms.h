// A text's plural forms as a language file holds them: String is the general form, CLDR's
// `other`, and the attributes Zero, One, Two, Few and Many (plural_rules.h names them) the other
// cardinal categories the text has. QV_GetString, the walks and the exports see String alone; a
// plural lookup falls back to String where the text has no form of the count's category.
#ifndef QARVEL_TOOL_PLURAL_FORMS_H
#define QARVEL_TOOL_PLURAL_FORMS_H

#include <string>
#include <vector>

#include "plural_rules.h"

class TiXmlElement;

namespace qarvel::tool {

// The categories that have an attribute of their own beside String, in CLDR's order.
inline constexpr PluralCategory kFormCategories[] = {PluralCategory::kZero, PluralCategory::kOne,
                                                     PluralCategory::kTwo, PluralCategory::kFew,
                                                     PluralCategory::kMany};

struct PluralForm {
    PluralCategory category = PluralCategory::kOther;
    std::string text;

    bool operator==(const PluralForm& other) const {
        return category == other.category && text == other.text;
    }
    bool operator!=(const PluralForm& other) const { return !(*this == other); }
};

// The forms beside String, in CLDR's order; none for a text of one form.
using PluralForms = std::vector<PluralForm>;

PluralForms PluralFormsOf(const TiXmlElement& ids);

// What a plural lookup shows for the category: its form, else `other`, the String. An empty form
// is none, as a lookup takes it for one not yet translated.
const std::string& FormOrOther(const PluralForms& forms, const std::string& other,
                               PluralCategory category);

// Gives the IDS exactly these forms beside its String; true when one changed. A form it keeps
// keeps its place, a new one goes after its last attribute.
bool SetPluralForms(TiXmlElement& ids, const PluralForms& forms);

// A translation that is still the reference's text: the same String, and each of its forms the
// reference's text of that category.
bool IsCopyOfReference(const std::string& text, const PluralForms& forms,
                       const std::string& referenceText, const PluralForms& referenceForms);

// How a language counts whole numbers, by its catalogue Locale's CLDR rules. A language without a
// Locale, or with one CLDR has no rules for, has one form, String, which every lookup shows.
class LanguagePlurals {
public:
    explicit LanguagePlurals(const char* locale);

    const PluralRules* rules() const { return rules_; }

    // The categories whole numbers fall in, in CLDR's order: {one, other} for English, {one, few,
    // many} for Polish, {other} without rules.
    const std::vector<PluralCategory>& categories() const { return categories_; }
    bool uses(PluralCategory category) const;

    // The category String stands for: `other`, or where no whole number is `other` (Polish,
    // Russian: it is for fractions) the last, `many`, which a lookup without its form then shows.
    PluralCategory general() const { return categories_.back(); }

    // Whether the category takes a single count (English one, Arabic zero, one and two), whose
    // form may leave out the number.
    bool single(PluralCategory category) const;

    // gettext's Plural-Forms: "nplurals=2; plural=(n != 1);", "nplurals=1; plural=0;" without
    // rules. Form k is categories()[k].
    std::string gettextPluralForms() const;

private:
    const PluralRules* rules_ = nullptr;
    std::vector<PluralCategory> categories_;
    std::vector<PluralCategory> singles_;
};

// The reference's forms a new entry of the language takes: those its rules give whole numbers,
// or every one where it has no rules (a Locale set later finds them).
PluralForms FormsFor(const PluralForms& referenceForms, const LanguagePlurals& plurals);

// Writes a form a translator gave, where the file keeps it: String for `other` and for the
// general category without an attribute of its own, else the category's attribute. A form the IDS
// lacks that is `stringBefore`, the String it showed in its place, adds nothing. True when the IDS
// changed.
bool SetShownForm(TiXmlElement& ids, PluralCategory category, const LanguagePlurals& plurals,
                  const std::string& text, const std::string& stringBefore);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_PLURAL_FORMS_H
