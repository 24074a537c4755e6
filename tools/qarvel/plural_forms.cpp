#include "plural_forms.h"

#include <tinyxml.h>

#include <algorithm>
#include <iterator>

#include "language_edit.h"

namespace qarvel::tool {

namespace {

// Counts up to this tell a category of a single count from one of many: every CLDR rule of whole
// numbers repeats within the hundreds.
constexpr unsigned long long kCountsLooked = 1000;

}  // namespace

PluralForms PluralFormsOf(const TiXmlElement& ids) {
    PluralForms forms;
    for (const PluralCategory category : kFormCategories) {
        if (const char* text = ids.Attribute(PluralAttributeName(category))) {
            forms.push_back({category, text});
        }
    }
    return forms;
}

const std::string& FormOrOther(const PluralForms& forms, const std::string& other,
                               PluralCategory category) {
    const auto found = std::find_if(forms.begin(), forms.end(), [&](const PluralForm& form) {
        return form.category == category && !form.text.empty();
    });
    return found != forms.end() ? found->text : other;
}

bool SetPluralForms(TiXmlElement& ids, const PluralForms& forms) {
    bool changed = false;
    for (const PluralCategory category : kFormCategories) {
        const char* name = PluralAttributeName(category);
        const char* old = ids.Attribute(name);
        const auto wanted = std::find_if(forms.begin(), forms.end(), [&](const PluralForm& form) {
            return form.category == category;
        });
        if (wanted == forms.end()) {
            if (old != nullptr) {
                ids.RemoveAttribute(name);
                changed = true;
            }
        } else if (old == nullptr || wanted->text != old) {
            ids.SetAttribute(name, wanted->text);
            changed = true;
        }
    }
    return changed;
}

bool IsCopyOfReference(const std::string& text, const PluralForms& forms,
                       const std::string& referenceText, const PluralForms& referenceForms) {
    return text == referenceText &&
           std::all_of(forms.begin(), forms.end(), [&](const PluralForm& form) {
               return form.text == FormOrOther(referenceForms, referenceText, form.category);
           });
}

LanguagePlurals::LanguagePlurals(const char* locale)
    : rules_(locale != nullptr && *locale != '\0' ? PluralRulesFor(locale) : nullptr) {
    if (rules_ == nullptr) {
        categories_ = {PluralCategory::kOther};
        return;
    }
    categories_ = IntegerCategories(*rules_);
    if (categories_.empty()) {
        categories_ = {PluralCategory::kOther};
    }
    std::vector<unsigned long long> counts(static_cast<std::size_t>(PluralCategory::kOther) + 1);
    for (unsigned long long n = 0; n <= kCountsLooked; ++n) {
        ++counts[static_cast<std::size_t>(IntegerCategory(*rules_, n))];
    }
    for (const PluralCategory category : categories_) {
        if (counts[static_cast<std::size_t>(category)] == 1) {
            singles_.push_back(category);
        }
    }
}

bool LanguagePlurals::uses(PluralCategory category) const {
    return std::find(categories_.begin(), categories_.end(), category) != categories_.end();
}

bool LanguagePlurals::single(PluralCategory category) const {
    return std::find(singles_.begin(), singles_.end(), category) != singles_.end();
}

std::string LanguagePlurals::gettextPluralForms() const {
    return rules_ != nullptr ? GettextPluralForms(*rules_) : "nplurals=1; plural=0;";
}

PluralForms FormsFor(const PluralForms& referenceForms, const LanguagePlurals& plurals) {
    if (plurals.rules() == nullptr) {
        return referenceForms;
    }
    PluralForms forms;
    std::copy_if(referenceForms.begin(), referenceForms.end(), std::back_inserter(forms),
                 [&](const PluralForm& form) { return plurals.uses(form.category); });
    return forms;
}

bool SetShownForm(TiXmlElement& ids, PluralCategory category, const LanguagePlurals& plurals,
                  const std::string& text, const std::string& stringBefore) {
    const char* name = PluralAttributeName(category);
    const char* old = ids.Attribute(name);
    // An empty form shows String as a missing one does.
    const bool own = category != PluralCategory::kOther && old != nullptr && *old != '\0';
    if (category == PluralCategory::kOther || (category == plurals.general() && !own)) {
        return SetEntryText(ids, text);
    }
    if (!own && text == stringBefore) {
        return false;
    }
    if (old != nullptr && text == old) {
        return false;
    }
    ids.SetAttribute(name, text);
    return true;
}

}  // namespace qarvel::tool
