/*
 * Decides whether a language file name is a plain name that can be used inside its own folder, on
 * Windows as well as elsewhere. LanguageFileNameRefusal runs its tests in order and returns the
 * reason of the first that fails, or null when the name is accepted. The checks look only at the
 * text and never touch the disk, so the same name gets the same answer on each platform.
 */
#include "language_file_path.h"

#include <utf8.h>

#include <array>

namespace qarvel {

namespace {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The second argument must already be in upper case, as only the first is folded.
bool EqualsIgnoringCase(std::string_view text, std::string_view upper) {
    if (text.size() != upper.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (AsciiUpper(text[i]) != upper[i]) {
            return false;
        }
    }
    return true;
}

bool HasParentComponent(std::string_view file) {
    std::size_t start = 0;
    // Runs one step past the end so that the last component is tested too: in "a/..", the slash
    // sets start to 2, and i = 4 compares the final "..". A name like "a..b" passes, since only
    // whole components count.
    for (std::size_t i = 0; i <= file.size(); ++i) {
        if (i == file.size() || IsSeparator(file[i])) {
            if (file.substr(start, i - start) == "..") {
                return true;
            }
            start = i + 1;
        }
    }
    return false;
}

// Windows opens these as devices in every folder, with any extension: "nul.xml" is NUL.
bool IsReservedDeviceName(std::string_view file) {
    // Cuts at the first dot, then drops trailing spaces, so "nul .tar.xml" is tested as "nul".
    std::string_view stem = file.substr(0, file.find('.'));
    while (!stem.empty() && stem.back() == ' ') {
        stem.remove_suffix(1);
    }
    static constexpr std::array<std::string_view, 6> kNames = {"CON", "PRN",    "AUX",
                                                               "NUL", "CONIN$", "CONOUT$"};
    for (std::string_view name : kNames) {
        if (EqualsIgnoringCase(stem, name)) {
            return true;
        }
    }
    if (stem.size() < 4 || !(EqualsIgnoringCase(stem.substr(0, 3), "COM") ||
                             EqualsIgnoringCase(stem.substr(0, 3), "LPT"))) {
        return false;
    }
    // A digit, or the superscripts one to three that Windows takes for digits here.
    const std::string_view number = stem.substr(3);
    // Exactly one digit is matched, so "COM1" is reserved and "COM10" is not. The superscripts are
    // two bytes each in UTF-8.
    return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "\xC2\xB9" ||
           number == "\xC2\xB2" || number == "\xC2\xB3";
}

bool HasForbiddenCharacter(std::string_view file) {
    for (char c : file) {
        const auto byte = static_cast<unsigned char>(c);
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
        // characters without the unsigned copy.
        if (byte < 0x20 || std::string_view("<>:\"|?*").find(c) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

const char* LanguageFileNameRefusal(std::string_view file) {
    if (file.empty()) {
        return "empty file name";
    }
    if (!utf8::is_valid(file.begin(), file.end())) {
        return "not valid UTF-8";
    }
    if (file.size() >= 2 && IsSeparator(file[0]) && IsSeparator(file[1])) {
        return "a device or network path";
    }
    if (IsSeparator(file[0])) {
        return "an absolute path";
    }
    // Comes before the forbidden character test, whose list includes the colon, so "C:x" gets the
    // more exact reason.
    if (file.size() >= 2 && IsAsciiLetter(file[0]) && file[1] == ':') {
        return "names a drive";
    }
    if (HasParentComponent(file)) {
        return "climbs out of its folder with ..";
    }
    // Past this point the name is a single component, which the device name test relies on.
    if (file.find_first_of("/\\") != std::string_view::npos) {
        return "has a folder part";
    }
    if (HasForbiddenCharacter(file)) {
        return "holds a character Windows forbids in file names";
    }
    if (IsReservedDeviceName(file)) {
        return "a Windows device name";
    }
    if (file.back() == '.' || file.back() == ' ') {
        return "ends with a dot or space, which Windows drops";
    }
    return nullptr;
}

}  // namespace qarvel
