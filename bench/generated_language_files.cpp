/*
 * Builds a language model in memory from seeded random numbers and writes it out as XML.
 * GenerateLanguageModel fills modules, Subs and entries, AppendEntries can extend a Sub
 * afterwards, and ToXml or ToExportXml turns the result into file contents. The model holds plain
 * text and escaping happens only on writing, so its texts can be compared directly with what a
 * parser returns. One generator serves a whole call, so adding, dropping or reordering a draw
 * changes the texts that follow.
 */
#include "generated_language_files.h"

#include <cstddef>
#include <random>
#include <utility>

namespace qarvel_bench {

namespace {

// Module names as a real product has them, some of them not ASCII so that the name conversion
// of every lookup does real work.
const char* const kModuleNames[kModuleCount] = {
    "MainFrame",     "Options", "FileDialog", "Toolbar", "StatusBar",        "Drucken",
    "Einstellungen", "Ansicht", "Export",     "Import",  u8"\u00DCbersicht", u8"\u00C9diteur",
    u8"Aper\u00E7u", "Palette", "Layers",     "History", "Plugins",          u8"\u30D8\u30EB\u30D7",
    "About",         "Updates"};

// About a third not ASCII: Latin with diacritics, Greek, Japanese; "&" and "<" need escaping.
const char kWordList[] =
    "Open Save the document could not be saved options new language restart to apply file "
    "Ctrl+S & <none> 100% "
    u8"Gr\u00F6\u00DFe \u00E4ndern Schlie\u00DFen \u00F6ffnen na\u00EFve caf\u00E9 a\u00F1adir "
    u8"\u8A2D\u5B9A \u4FDD\u5B58 \u30D5\u30A1\u30A4\u30EB "
    u8"\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC";

// Splits at every single space, starting from one empty word. A doubled or trailing space in the
// list would add an empty word to the choice.
std::vector<std::string> Words() {
    std::vector<std::string> words(1);
    for (const char byte : std::string(kWordList)) {
        if (byte == ' ') {
            words.emplace_back();
        } else {
            words.back() += byte;
        }
    }
    return words;
}

// In UTF-8 the bytes after the first of a character have the form 10xxxxxx. For the bytes C3 B6,
// C3 masks to C0 and counts as a character, while B6 masks to 80 and does not.
bool IsContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Exactly `length` code points of words separated by spaces, never ending in a space.
std::string RandomText(std::mt19937& generator, const std::vector<std::string>& words,
                       std::size_t length) {
    // The word list must not be empty, or the upper bound would wrap round to a huge index.
    std::uniform_int_distribution<std::size_t> pickWord(0, words.size() - 1);
    std::string text;
    std::size_t codePoints = 0;
    while (codePoints < length) {
        // The separator counts towards the length like any other character.
        if (!text.empty()) {
            text += ' ';
            ++codePoints;
        }
        for (const char byte : words[pickWord(generator)]) {
            if (!IsContinuationByte(byte)) {
                // The length is tested only where a new character starts, so a multi-byte
                // character already begun is always completed and the text stays valid UTF-8, even
                // when a word is cut short.
                if (codePoints == length) {
                    break;
                }
                ++codePoints;
            }
            text += byte;
        }
    }
    // A separator may take up the last place, after which the next word is cut before its first
    // character. With a length of 5, "Open" and a space become "Open." and the count still holds.
    // The length must be above zero, since back() needs a character.
    if (text.back() == ' ') {
        text.back() = '.';
    }
    return text;
}

// Going byte by byte is enough, because UTF-8 never uses ASCII values inside a multi-byte
// character. Single quotes may pass as they are, since the values are written between double
// quotes.
void AppendEscaped(std::string& out, const std::string& text) {
    for (const char byte : text) {
        switch (byte) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += byte;
        }
    }
}

}  // namespace

LanguageModel GenerateLanguageModel(int idsCount, std::uint32_t seed) {
    std::mt19937 generator(seed);
    const std::vector<std::string> words = Words();
    std::uniform_int_distribution<std::size_t> pickLength(20, 40);
    // Integer division drops the remainder, so 1010 asks for no more than 1000 does: 50 per
    // module, split into 40 Num, 5 Menu and 5 Msg. When the rest is odd, Msg gets the extra entry:
    // 53 splits into 42, 5 and 6.
    const int perModule = idsCount / kModuleCount;
    const int numCount = perModule * 8 / 10;
    const int menuCount = (perModule - numCount) / 2;
    const int msgCount = perModule - numCount - menuCount;

    LanguageModel model;
    for (int m = 0; m < kModuleCount; ++m) {
        ModuleModel module;
        module.name = kModuleNames[m];
        // Four digits at least, so that keys at the start and the end of a walk are equally long
        // and any difference in allocations comes from the walk.
        module.min = 1000 + m * perModule;
        // Ranges adjoin without overlapping: at 50 per module the first is 1000 to 1049 and the
        // second starts at 1050. A number therefore belongs to one module at most.
        module.max = module.min + perModule - 1;
        // Text keys carry numbers of their own module's range, so a composite key finds it.
        const std::pair<const char*, int> shape[] = {
            {"Num", numCount}, {"Menu", menuCount}, {"Msg", msgCount}};
        for (const auto& [subName, count] : shape) {
            SubModel sub;
            sub.name = subName;
            const std::string prefix = sub.name == "Num" ? "" : sub.name + "_";
            for (int i = 0; i < count; ++i) {
                // Numbering restarts at the module's minimum in each Sub, so "1000", "Menu_1000"
                // and "Msg_1000" can stand side by side and only the prefix keeps them distinct.
                sub.entries.push_back({prefix + std::to_string(module.min + i),
                                       RandomText(generator, words, pickLength(generator))});
            }
            module.subs.push_back(std::move(sub));
        }
        model.modules.push_back(std::move(module));
    }
    return model;
}

// A generator of its own makes the new texts depend on this seed and the number of ids, not on how
// the model was made. Growing the entries may move them, so pointers to entries taken earlier must
// not be used afterwards. The module's range is left as it is.
void AppendEntries(SubModel& sub, const std::vector<std::string>& ids, std::uint32_t seed) {
    std::mt19937 generator(seed);
    const std::vector<std::string> words = Words();
    std::uniform_int_distribution<std::size_t> pickLength(20, 40);
    for (const std::string& id : ids) {
        sub.entries.push_back({id, RandomText(generator, words, pickLength(generator))});
    }
}

// Elements are written in model order, so an entry's place in its vector is also its place in a
// walk over the parsed file.
std::string ToXml(const LanguageModel& model) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language>\n";
    for (const ModuleModel& module : model.modules) {
        xml += "    <Module Module=\"";
        AppendEscaped(xml, module.name);
        xml += "\" Min=\"" + std::to_string(module.min) + "\" Max=\"" + std::to_string(module.max) +
               "\">\n";
        for (const SubModel& sub : module.subs) {
            xml += "        <Sub Sub=\"";
            AppendEscaped(xml, sub.name);
            xml += "\">\n";
            for (const IdsEntry& entry : sub.entries) {
                xml += "            <IDS ID=\"";
                AppendEscaped(xml, entry.id);
                xml += "\" String=\"";
                AppendEscaped(xml, entry.text);
                xml += "\"/>\n";
            }
            xml += "        </Sub>\n";
        }
        xml += "    </Module>\n";
    }
    xml += "</Language>\n";
    return xml;
}

// The entries sit directly under the Module, which has no Min or Max here, so a walk that looks
// for a Sub finds nothing in such a file.
std::string ToExportXml(const std::string& module, const std::vector<IdsEntry>& entries) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Language>\n";
    xml += "    <Module Module=\"";
    AppendEscaped(xml, module);
    xml += "\">\n";
    for (const IdsEntry& entry : entries) {
        xml += "        <IDS ID=\"";
        AppendEscaped(xml, entry.id);
        xml += "\" String=\"";
        AppendEscaped(xml, entry.text);
        xml += "\" />\n";
    }
    return xml + "    </Module>\n</Language>\n";
}

}  // namespace qarvel_bench
