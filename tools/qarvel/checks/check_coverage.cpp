// A language against the whole reference: entries it lacks, and texts it translates two ways.
#include <algorithm>
#include <string>
#include <unordered_map>

#include "checks/check_rules.h"

namespace qarvel::tool {

namespace {

// The text as it shows: without its access-key marks, "&&" as one '&'. Where a menu needs
// another access key than a button of the same text, the translations still agree.
std::string Shown(std::string_view text) {
    // An '&' gives way to the character after it, which is copied without being looked at again:
    // "Save && E&xit" becomes "Save & Exit". An '&' at the very end marks nothing and stays.
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
        }
        shown += text[i];
    }
    return shown;
}

// Takes the first Module of that name, so that a finding about an absent entry stands where the
// entry would belong, or on the root when the language has no such module. The root is
// dereferenced without a test, so a caller must first rule out a document that has none.
const TiXmlBase& ModulePlace(const TiXmlDocument& document, const std::string& module) {
    const TiXmlElement* root = document.RootElement();
    for (const TiXmlElement* element = root->FirstChildElement("Module"); element != nullptr;
         element = element->NextSiblingElement("Module")) {
        const char* name = element->Attribute("Module");
        if (name != nullptr && module == name) {
            return *element;
        }
    }
    return *root;
}

void CheckMissing(const FirstEntries& referenceFirst, const Language& language,
                  const FirstEntries& first, std::vector<Diagnostic>& found) {
    const TiXmlDocument& document = *language.file.document;
    if (document.RootElement() == nullptr) {
        return;  // no-modules says so
    }
    for (const Entry* entry : referenceFirst) {
        // The key is module and ID together: the same ID under another module does not count as
        // present.
        if (first.find(KeyOf(*entry)) != nullptr) {
            continue;
        }
        found.push_back(
            DiagnosticAt(language.file, ModulePlace(document, entry->moduleName), "missing",
                         "no entry " + Quoted(entry->id) + " of module " +
                             Quoted(entry->moduleName) + " (the reference: " + Quoted(entry->text) +
                             "): a lookup finds nothing and the text shows blank"));
    }
}

void CheckInconsistent(const TranslatedEntries& translated, const Language& language,
                       std::vector<Diagnostic>& found) {
    TranslatedEntries changed;
    ForEachTranslated(translated, [&](const Entry& entry, std::string_view original) {
        // A text left as the reference's is untranslated, which status counts.
        if (entry.text != original) {
            // The visitor is handed the listed Entry itself, not a copy, so its address stays good
            // after the lambda returns.
            changed.emplace_back(&entry, original);
        }
    });
    // Document order makes the earliest translation of a text the one that later ones are held to,
    // and lets each message point back to an earlier place.
    std::sort(changed.begin(), changed.end(), [](const auto& a, const auto& b) {
        const TiXmlElement& x = *a.first->element;
        const TiXmlElement& y = *b.first->element;
        return x.Row() != y.Row() ? x.Row() < y.Row() : x.Column() < y.Column();
    });
    std::unordered_map<std::string, const Entry*> firstTranslation;
    for (const auto& [entry, original] : changed) {
        const auto [earlier, isFirst] = firstTranslation.try_emplace(Shown(original), entry);
        if (isFirst || Shown(earlier->second->text) == Shown(entry->text)) {
            continue;
        }
        found.push_back(DiagnosticAt(language.file, TextPlace(*entry), "inconsistent",
                                     "the reference's " + Quoted(original) + " is " +
                                         Quoted(entry->text) + " here and " +
                                         Quoted(earlier->second->text) + " at line " +
                                         std::to_string(earlier->second->element->Row())));
    }
}

}  // namespace

void CheckCoverage(const FirstEntries& referenceFirst, const TranslatedEntries& translated,
                   const Language& language, const FirstEntries& first,
                   std::vector<Diagnostic>& found) {
    CheckMissing(referenceFirst, language, first, found);
    CheckInconsistent(translated, language, found);
}

}  // namespace qarvel::tool
