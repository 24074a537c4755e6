// A catalogue's File must be a plain file name in Language/ORVAN on every platform: nothing that
// Windows or POSIX reads as a folder, drive, device or another name than it shows.
#include "language_file_path.h"

#include <gtest/gtest.h>

#include <string>

namespace qarvel {
namespace {

struct NameCase {
    std::string file;    // a std::string, so that cases may hold any byte
    const char* reason;  // a part of the refusal; null where the name is accepted
};

const NameCase kNames[] = {
    // Plain names, whatever script or dots they hold.
    {"English.xml", nullptr},
    {"Deutsch", nullptr},
    {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.xml", nullptr},  // 日本語.xml
    {"Fran\xC3\xA7"
     "ais.xml",
     nullptr},
    {"a..b.xml", nullptr},
    {".hidden.xml", nullptr},
    {"My Language.xml", nullptr},
    {"CONSOLE.xml", nullptr},
    {"COM10.xml", nullptr},
    {"LPT.xml", nullptr},
    {"nul_file.xml", nullptr},
    {"x.con", nullptr},
    // Nothing to open.
    {"", "empty"},
    // Bytes that are no UTF-8: read and written as different names.
    {"Lat\x80.xml", "UTF-8"},
    {"Fran\xE7"
     "ais.xml",
     "UTF-8"},
    {"\xC0\xAF.xml", "UTF-8"},      // an overlong '/'
    {"\xED\xA0\x80.xml", "UTF-8"},  // a UTF-16 surrogate
    {"trunc\xE6\x97.xml", "UTF-8"},
    // Devices and network paths.
    {"\\\\.\\pipe\\x", "device or network"},
    {"\\\\?\\C:\\x.xml", "device or network"},
    {"\\\\server\\share\\x.xml", "device or network"},
    {"//server/share/x.xml", "device or network"},
    {"\\/x.xml", "device or network"},
    // Absolute paths and drives.
    {"/abs/secret.xml", "absolute"},
    {"\\Windows\\x.xml", "absolute"},
    {"C:\\victim\\x.xml", "drive"},
    {"Z:/tmp/drive.xml", "drive"},
    {"C:x.xml", "drive"},
    {"c:", "drive"},
    // Climbing out, and any folder part.
    {"..", ".."},
    {"../../../victim/settings.xml", ".."},
    {"..\\..\\..\\victim\\bs.xml", ".."},
    {"sub/../x.xml", ".."},
    {"sub\\..", ".."},
    {"sub/x.xml", "folder"},
    {"sub\\x.xml", "folder"},
    {"./x.xml", "folder"},
    {"x.xml/", "folder"},
    // Characters Windows forbids in names.
    {"English.xml:stream", "character"},
    {"Fr*.xml", "character"},
    {"what?.xml", "character"},
    {"a<b.xml", "character"},
    {"a>b.xml", "character"},
    {"a\"b.xml", "character"},
    {"a|b.xml", "character"},
    {"tab\t.xml", "character"},
    {"line\n.xml", "character"},
    {std::string("nul\0.xml", 8), "character"},
    // Device names in any folder, with any extension and case.
    {"CON", "device name"},
    {"con.xml", "device name"},
    {"Prn.xml", "device name"},
    {"aux", "device name"},
    {"NUL.tar.gz", "device name"},
    {"nul .xml", "device name"},
    {"COM1.xml", "device name"},
    {"com9", "device name"},
    {"LPT1.xml", "device name"},
    {"lpt9.xml", "device name"},
    {"COM0.xml", "device name"},
    {"COM\xC2\xB9.xml", "device name"},  // COM¹
    {"CONIN$.xml", "device name"},
    // Names Windows changes when it opens them.
    {".", "dot or space"},
    {"English.xml.", "dot or space"},
    {"English.xml ", "dot or space"},
    {"...", "dot or space"},
};

std::string Shown(const std::string& text) {
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
        } else {
            shown += c;
        }
    }
    return "\"" + shown + "\"";
}

TEST(LanguageFilePathTest, AcceptsPlainNamesAndSaysWhyItRefusesTheRest) {
    for (const NameCase& test : kNames) {
        SCOPED_TRACE(Shown(test.file));
        const char* refusal = LanguageFileNameRefusal(test.file);
        if (test.reason == nullptr) {
            EXPECT_EQ(refusal, nullptr) << refusal;
        } else {
            ASSERT_NE(refusal, nullptr);
            EXPECT_NE(std::string(refusal).find(test.reason), std::string::npos) << refusal;
        }
    }
}

}  // namespace
}  // namespace qarvel
