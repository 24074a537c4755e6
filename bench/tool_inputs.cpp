#include "tool_inputs.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>

#include "generated_language_files.h"
#include "po_source.h"
#include "ui_shapes.h"

namespace fs = std::filesystem;

namespace qarvel_bench {

namespace {

struct Translation {
    const char* name;
    const char* file;
    const char* poLanguage;
};

// The position gives the catalogue ID, counted from 1 because 0 is the reference, and also the
// place in translationPo. The bench exports language "1" and compares that with
// translationPo.front(), so both must keep meaning the first row. It also adds a language with ID
// 9, which has to stay free.
constexpr Translation kTranslations[] = {{"Deutsch", "Deutsch.xml", "de"},
                                         {"Fran\u00E7ais", "Francais.xml", "fr"},
                                         {"Nihongo", "Nihongo.xml", "ja"}};

// One in this many texts of a translation is still the reference's; one in this many texts of
// the new UI is reworded, and as many entries are new.
constexpr int kUntranslatedEvery = 20;
constexpr int kChangedEvery = 50;

// Binary mode writes the bytes unchanged, and the stream is closed on return, so a file_size taken
// after the call counts the full contents. A failed open ends in the same throw.
void WriteFile(const fs::path& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
    if (!out) {
        throw std::runtime_error("cannot write " + path.u8string());
    }
}

// Whether a word is carried over as it is: a number, a tag, an access key or a percentage.
bool IsLiteralWord(const std::string& word) {
    return word.find_first_of("0123456789<>&%") != std::string::npos;
}

// The reference's text as a translator renders it: each word in words of the translation (here
// its ASCII letters shifted by `shift`, so that the same text is always rendered the same and
// different texts differently), its numbers, tags, access key, spaces and punctuation kept, as
// the checks ask: they find nothing there.
std::string TranslatedText(const std::string& reference, int shift) {
    std::string translation;
    std::size_t at = 0;
    while (at <= reference.size()) {
        const std::size_t space = std::min(reference.find(' ', at), reference.size());
        std::string word = reference.substr(at, space - at);
        if (!IsLiteralWord(word)) {
            for (char& c : word) {
                if (c >= 'a' && c <= 'z') {
                    c = static_cast<char>('a' + (c - 'a' + shift) % 26);
                } else if (c >= 'A' && c <= 'Z') {
                    c = static_cast<char>('A' + (c - 'A' + shift) % 26);
                }
            }
        }
        translation += word;
        if (space < reference.size()) {
            translation += ' ';
        }
        at = space + 1;
    }
    return translation;
}

// The generated texts as an application has them: one access key at most, any further '&'
// written "&&", a literal '&'.
LanguageModel WithOneAccessKey(LanguageModel model) {
    for (ModuleModel& module : model.modules) {
        for (SubModel& sub : module.subs) {
            for (IdsEntry& entry : sub.entries) {
                std::string text;
                bool marked = false;
                for (std::size_t i = 0; i < entry.text.size(); ++i) {
                    text += entry.text[i];
                    if (entry.text[i] != '&') {
                        continue;
                    }
                    if (i + 1 < entry.text.size() && entry.text[i + 1] == '&') {
                        text += entry.text[++i];
                        continue;
                    }
                    if (marked) {
                        text += '&';
                    }
                    marked = true;
                }
                entry.text = std::move(text);
            }
        }
    }
    return model;
}

// The same entries with texts of their own, except every kUntranslatedEvery-th.
LanguageModel TranslationOf(const LanguageModel& reference, int shift, std::uint32_t seed) {
    LanguageModel translation = reference;
    for (ModuleModel& module : translation.modules) {
        for (SubModel& sub : module.subs) {
            for (std::size_t i = 0; i < sub.entries.size(); ++i) {
                if (i % kUntranslatedEvery != seed % kUntranslatedEvery) {
                    sub.entries[i].text = TranslatedText(sub.entries[i].text, shift);
                }
            }
        }
    }
    return translation;
}

// The module's captions after a UI change: some reworded, some new identifiers among them.
std::vector<IdsEntry> NewUiOf(const ModuleModel& module) {
    std::vector<IdsEntry> entries;
    int added = 0;
    int index = 0;
    for (const SubModel& sub : module.subs) {
        for (const IdsEntry& entry : sub.entries) {
            entries.push_back(entry);
            // The count runs on across the module's Subs: the 50th and 100th entries are reworded,
            // while a new entry follows the 25th and 75th if those lie in "Num".
            if (++index % kChangedEvery == 0) {
                entries.back().text += " (2)";
            }
            if (sub.name == "Num" && index % kChangedEvery == kChangedEvery / 2) {
                entries.push_back({std::to_string(module.max + 1 + added++), "New " + entry.text});
            }
        }
    }
    return entries;
}

// The PO files and the POT must build the context the same way, or msgmerge could not match their
// messages. It also keeps two identifiers with the same text apart, which PO would otherwise treat
// as a duplicate message.
std::string ContextOf(const ModuleModel& module, const IdsEntry& entry) {
    return module.name + " " + entry.id;
}

}  // namespace

ToolInputs WriteToolInputs(const fs::path& folder, int idsCount) {
    ToolInputs inputs;
    inputs.idsCount = idsCount;
    inputs.app = folder / "app";
    const fs::path files = inputs.app / "Language" / "ORVAN";
    fs::create_directories(files);
    fs::create_directories(folder / "exports");
    fs::create_directories(folder / "po");

    const LanguageModel reference = WithOneAccessKey(BenchLanguageModel(idsCount));
    std::string catalogue =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Languages>\n"
        "    <Type ID=\"0\" Name=\"English\" File=\"English.xml\" Locale=\"en\"/>\n";
    WriteFile(files / "English.xml", ToXml(reference));
    inputs.languageFileBytes += fs::file_size(files / "English.xml");
    int id = 0;
    for (const Translation& language : kTranslations) {
        ++id;
        const LanguageModel translation = TranslationOf(
            reference, id,
            0x7A11u * static_cast<std::uint32_t>(id) + static_cast<std::uint32_t>(idsCount));
        WriteFile(files / language.file, ToXml(translation));
        inputs.languageFileBytes += fs::file_size(files / language.file);
        catalogue += "    <Type ID=\"" + std::to_string(id) + "\" Name=\"" + language.name +
                     "\" File=\"" + language.file + "\" Locale=\"" + language.poLanguage + "\"/>\n";

        std::string po = PoHeader(language.poLanguage);
        for (std::size_t m = 0; m < reference.modules.size(); ++m) {
            const ModuleModel& module = reference.modules[m];
            for (std::size_t s = 0; s < module.subs.size(); ++s) {
                for (std::size_t e = 0; e < module.subs[s].entries.size(); ++e) {
                    const IdsEntry& source = module.subs[s].entries[e];
                    AppendPoMessage(po, ContextOf(module, source), source.text,
                                    translation.modules[m].subs[s].entries[e].text);
                }
            }
        }
        const fs::path poFile = folder / "po" / (std::string(language.poLanguage) + ".po");
        WriteFile(poFile, po);
        inputs.poBytes += fs::file_size(poFile);
        inputs.translationPo.push_back(poFile);
    }
    WriteFile(inputs.app / "Language" / "Language.xml", catalogue + "</Languages>\n");

    std::string pot = PoHeader("");
    for (std::size_t m = 0; m < reference.modules.size(); ++m) {
        const ModuleModel& module = reference.modules[m];
        const std::vector<IdsEntry> newUi = NewUiOf(module);
        const fs::path exported = folder / "exports" / ("Module" + std::to_string(m) + "__1.xml");
        WriteFile(exported, ToExportXml(module.name, newUi));
        inputs.exportBytes += fs::file_size(exported);
        inputs.exports.push_back(exported);
        for (const IdsEntry& entry : newUi) {
            AppendPoMessage(pot, ContextOf(module, entry), entry.text, "");
        }
    }
    inputs.templatePot = folder / "po" / "new.pot";
    WriteFile(inputs.templatePot, pot);
    inputs.templateBytes = fs::file_size(inputs.templatePot);
    return inputs;
}

}  // namespace qarvel_bench
