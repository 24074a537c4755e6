/*
 * Turns key and value names into paths under one root directory and carries out each registry
 * operation as plain file calls on them. Callers start from a hive key, walk to a subkey by
 * opening or creating it, then read, write or delete values through the key they got back. Names
 * pass through case folding, percent-encoding and, when too long, hashing before they touch the
 * disk. Writes go through a temporary sibling and a rename, so separate processes need no common
 * lock. The root setting is the one piece of shared memory, and a mutex guards it.
 */
#include "registry_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utf8.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <mutex>
#include <string>

#include "store_temporaries.h"
#include "unique_fd.h"

namespace win32_standin {

namespace fs = std::filesystem;

namespace {

// The prefixes keep a subkey and a value of the same name apart, and both apart from the plain
// "name" file. Deletion also tells subkeys from values by this prefix.
const char kKeyPrefix[] = "k-";
const char kValuePrefix[] = "v-";
const char kNameFile[] = "name";

struct RootSetting {
    std::mutex mutex;
    std::string directory;
};

RootSetting& Root() {
    // Built on first use, so the setting is ready even for a caller that runs during static
    // initialization.
    static RootSetting setting;
    return setting;
}

fs::path DefaultRoot() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return fs::path(home) / ".win32-standin" / "registry";
    }
    // Without a usable HOME the user id keeps users apart: user 1000 gets
    // /tmp/win32-standin-registry-1000.
    return fs::path("/tmp") / ("win32-standin-registry-" + std::to_string(getuid()));
}

fs::path CurrentRoot() {
    RootSetting& root = Root();
    std::lock_guard<std::mutex> lock(root.mutex);
    return root.directory.empty() ? DefaultRoot() : fs::path(root.directory);
}

std::string ToUtf8(std::wstring_view text) {
    std::string out;
    for (wchar_t c : text) {
        // A negative wchar_t turns into a huge unsigned value here, so the range check below
        // catches it as well. Without the replacement, utf8::append would throw on such a code.
        auto code = static_cast<std::uint32_t>(c);
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            code =
                0xFFFD;  // names are compared, not shown: a lone surrogate only needs a stable form
        }
        utf8::append(static_cast<char32_t>(code), std::back_inserter(out));
    }
    return out;
}

// Registry names compare without regard to case, so files are named after the upper-cased name;
// bytes that a file name cannot safely hold are percent-encoded.
std::string EncodeName(std::wstring_view name) {
    std::wstring upper(name);
    for (wchar_t& c : upper) {
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    }
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    // Works on UTF-8 bytes, not characters: "my.app" becomes "MY%2EAPP". '%' is itself encoded as
    // "%25", so different upper-cased texts cannot meet in one encoding, and '/' becomes "%2F", so
    // a name stays a single path component.
    for (unsigned char byte : ToUtf8(upper)) {
        if ((byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte == '_' ||
            byte == '-') {
            encoded.push_back(static_cast<char>(byte));
        } else {
            encoded.push_back('%');
            encoded.push_back(kHex[byte >> 4]);
            encoded.push_back(kHex[byte & 0xF]);
        }
    }
    return encoded;
}

bool IsDirectory(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsWritable(const fs::path& directory) {
    return ::access(directory.c_str(), W_OK) == 0;
}

LSTATUS FromErrno(int error) {
    switch (error) {
        // The directory was there when the key was checked and has vanished since, which to the
        // caller is a key deleted by someone else.
        case ENOENT:
        case ENOTDIR:
            return ERROR_KEY_DELETED;
        default:
            // Whatever keeps the store from being written is the refusal an unprivileged user
            // meets at the machine-wide hive.
            return ERROR_ACCESS_DENIED;
    }
}

LSTATUS CheckKey(const StoreKey& key) {
    // A hive passes even without a directory, so reading from one never written to reports a
    // missing value, not a deleted key.
    if (key.isHive || IsDirectory(key.directory)) {
        return ERROR_SUCCESS;
    }
    return ERROR_KEY_DELETED;
}

// A hive's directory appears with the first thing written into it.
LSTATUS PrepareForWriting(const StoreKey& key) {
    const LSTATUS status = CheckKey(key);
    // A plain key is never recreated here: if its directory is gone, the deletion stands and the
    // write fails.
    if (status != ERROR_SUCCESS || !key.isHive || IsDirectory(key.directory)) {
        return status;
    }
    std::error_code error;
    // Makes the root as well when it is missing. The error code decides, not the return value,
    // which is also false when another process made the directory first.
    fs::create_directories(key.directory, error);
    return error ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
}

bool WriteAll(int fd, const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // write may take fewer bytes than asked, so the loop advances by what was taken until
        // nothing is left.
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Writes `contents` next to `target` and renames it into place, so a reader sees either the old
// file or the new one, never a part.
LSTATUS WriteFileWhole(const fs::path& target, const std::string& contents) {
    RemoveStaleTemporaries(target.parent_path());
    // The temporary file sits in the target's own directory because rename replaces atomically
    // only within one file system. mkstemp overwrites the X's in place, so from then on the string
    // holds the real file name.
    std::string pattern = TemporaryTemplate(target.parent_path());
    const UniqueFd fd(::mkstemp(pattern.data()));
    if (!fd) {
        return FromErrno(errno);
    }
    // Locked until renamed or removed, so that no cleanup takes a change on its way in.
    while (::flock(fd.get(), LOCK_EX) != 0 && errno == EINTR) {
    }
    // Readable by every user, like the machine-wide hive; who may write is the directories' say.
    ::fchmod(fd.get(), 0644);
    // The order matters: the data is forced to disk before the rename, so the final name does not
    // lead to contents that a system crash could still lose. The chain stops at the first failure.
    const bool written = WriteAll(fd.get(), contents.data(), contents.size()) &&
                         ::fsync(fd.get()) == 0 && ::rename(pattern.c_str(), target.c_str()) == 0;
    // Saved at once, since unlink may overwrite errno.
    const int error = errno;
    if (!written) {
        ::unlink(pattern.c_str());
    }
    return written ? ERROR_SUCCESS : FromErrno(error);
}

void AppendDword(std::string& out, DWORD value) {
    // Lowest byte first, whatever the machine's own order: 0x00000102 is stored as 02 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

bool ReadDword(const std::string& in, std::size_t& offset, DWORD& value) {
    // The offset must not exceed the size, or the unsigned subtraction would wrap. It holds
    // because the offset advances only over bytes already found present.
    if (in.size() - offset < 4) {
        return false;
    }
    value = 0;
    for (int i = 0; i < 4; ++i) {
        // The step through unsigned char stops a byte such as 0xFF from being sign-extended into
        // the higher bytes.
        value |= static_cast<DWORD>(static_cast<unsigned char>(in[offset + i])) << (8 * i);
    }
    offset += 4;
    return true;
}

bool ReadFileWhole(const fs::path& path, std::string& contents) {
    // Needs no lock: a writer swaps in a new file by rename, so this descriptor keeps reading the
    // version it opened. On failure the contents may be partial and must not be used.
    const UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file) {
        return false;
    }
    contents.clear();
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
        if (got == 0) {
            return true;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        contents.append(chunk, static_cast<std::size_t>(got));
    }
}

// A key name's length as Win32 counts it, in UTF-16 units.
std::size_t Utf16Length(std::wstring_view name) {
    std::size_t length = name.size();
    if constexpr (sizeof(wchar_t) > 2) {
        for (const wchar_t c : name) {
            // With a 32-bit wchar_t a character above 0xFFFF is one element but two UTF-16 units,
            // so U+1F600 counts as 2.
            length += static_cast<std::uint32_t>(c) > 0xFFFF ? 1 : 0;
        }
    }
    return length;
}

// Splits a backslash-separated key path; empty parts (a trailing backslash) are skipped. A part
// longer than Win32 takes is refused as Win32 refuses it: documented are 255 characters, taken
// under Wine are 256.
LSTATUS SplitKeyPath(std::wstring_view path, std::vector<std::wstring_view>& parts) {
    constexpr std::size_t kMostKeyNameLength = 256;
    if (!path.empty() && path.front() == L'\\') {
        return ERROR_BAD_PATHNAME;
    }
    while (!path.empty()) {
        const std::size_t cut = path.find(L'\\');
        // The parts are views into the caller's path and live no longer than it does. "A\\B\" with
        // a doubled inner backslash gives just A and B.
        const std::wstring_view part = path.substr(0, cut);
        if (Utf16Length(part) > kMostKeyNameLength) {
            return ERROR_INVALID_PARAMETER;
        }
        if (!part.empty()) {
            parts.push_back(part);
        }
        if (cut == std::wstring_view::npos) {
            break;
        }
        path.remove_prefix(cut + 1);
    }
    return ERROR_SUCCESS;
}

std::uint64_t Fnv1a(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char byte : bytes) {
        // The multiplication wraps by design. File names on disk depend on this result, so a
        // changed hash would leave existing long-named entries unfindable.
        hash = (hash ^ byte) * 1099511628211ull;
    }
    return hash;
}

// A file name holds at most 255 bytes, fewer than a name of 255 characters may take encoded: a
// longer one keeps its start and ends in '~' and a hash of the whole encoded name. No encoded
// name holds a '~', so the two forms never meet.
std::string FileName(const char* prefix, std::wstring_view name) {
    constexpr std::size_t kMostBytes = 255;
    constexpr std::size_t kHashDigits = 16;
    const std::string encoded = EncodeName(name);
    std::string fileName = prefix + encoded;
    if (fileName.size() <= kMostBytes) {
        return fileName;
    }
    // Keeps 255 - 16 - 1 = 238 bytes, prefix included, then '~' and 16 digits make exactly 255. A
    // name of 200 spaces, 602 bytes with prefix and encoding, is shortened this way. The cut may
    // split a percent escape, which does no harm because file names are not decoded.
    fileName.resize(kMostBytes - kHashDigits - 1);
    fileName.push_back('~');
    static const char kHex[] = "0123456789abcdef";
    const std::uint64_t hash = Fnv1a(encoded);
    for (std::size_t digit = kHashDigits; digit-- > 0;) {
        fileName.push_back(kHex[(hash >> (4 * digit)) & 0xF]);
    }
    return fileName;
}

fs::path ChildDirectory(const fs::path& parent, std::wstring_view name) {
    return parent / FileName(kKeyPrefix, name);
}

fs::path ValueFile(const StoreKey& key, std::wstring_view name) {
    return key.directory / FileName(kValuePrefix, name);
}

// Makes one key: a temporary directory holding its name, renamed into place whole.
LSTATUS MakeKeyDirectory(const fs::path& parent, std::wstring_view name, const fs::path& target,
                         bool& created) {
    created = false;
    RemoveStaleTemporaries(parent);
    std::string pattern = TemporaryTemplate(parent);
    if (::mkdtemp(pattern.data()) == nullptr) {
        return FromErrno(errno);
    }
    ::chmod(pattern.c_str(), 0755);
    // mkdtemp makes the directory accessible to its owner alone, so its mode is widened before it
    // takes its final name.
    const fs::path temporary(pattern);
    // Stores the spelling of whoever creates the key. Creating an existing key again in other case
    // leaves this file as it is.
    LSTATUS status = WriteFileWhole(temporary / kNameFile, ToUtf8(name));
    // A finished key holds its name file, so its directory is not empty and rename refuses to
    // replace it. Of two processes making one key, the second therefore fails here, and it reports
    // success with created still false.
    if (status == ERROR_SUCCESS && ::rename(temporary.c_str(), target.c_str()) == 0) {
        created = true;
        return ERROR_SUCCESS;
    }
    const int error = errno;
    std::error_code ignored;
    fs::remove_all(temporary, ignored);
    if (status != ERROR_SUCCESS) {
        return status;
    }
    // Another process made the same key first.
    return IsDirectory(target) ? ERROR_SUCCESS : FromErrno(error);
}

}  // namespace

void SetStoreRoot(const char* directory) {
    RootSetting& root = Root();
    std::lock_guard<std::mutex> lock(root.mutex);
    // Affects only hive keys made afterwards: a StoreKey carries its full path and keeps the old
    // root.
    root.directory = directory == nullptr ? "" : directory;
}

StoreKey HiveKey(Hive hive) {
    // Indexed by the Hive enumerators, so both lists must stay in the same order.
    static const char* const kHiveNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                             "HKEY_LOCAL_MACHINE", "HKEY_USERS"};
    return StoreKey{CurrentRoot() / kHiveNames[static_cast<int>(hive)], true};
}

LSTATUS OpenStoreKey(const StoreKey& parent, std::wstring_view path, bool forWriting,
                     StoreKey& opened) {
    std::vector<std::wstring_view> parts;
    // Checked before any disk access, so a malformed path fails without leaving part of itself
    // created.
    LSTATUS status = SplitKeyPath(path, parts);
    if (status != ERROR_SUCCESS) {
        return status;
    }
    status = CheckKey(parent);
    if (status != ERROR_SUCCESS) {
        return status;
    }
    // An empty path skips the loop and yields a copy of the parent, hive flag included.
    StoreKey key = parent;
    for (std::wstring_view part : parts) {
        key = StoreKey{ChildDirectory(key.directory, part), false};
        if (!IsDirectory(key.directory)) {
            return ERROR_FILE_NOT_FOUND;
        }
    }
    // A hive with no directory yet is let through, since the write test would fail on a missing
    // path. The first write creates it.
    if (forWriting && IsDirectory(key.directory) && !IsWritable(key.directory)) {
        return ERROR_ACCESS_DENIED;
    }
    opened = key;
    return ERROR_SUCCESS;
}

LSTATUS CreateStoreKey(const StoreKey& parent, std::wstring_view path, bool forWriting,
                       StoreKey& opened, bool& createdNew) {
    std::vector<std::wstring_view> parts;
    LSTATUS status = SplitKeyPath(path, parts);
    if (status != ERROR_SUCCESS) {
        return status;
    }
    status = PrepareForWriting(parent);
    if (status != ERROR_SUCCESS) {
        return status;
    }
    StoreKey key = parent;
    bool created = false;
    for (std::wstring_view part : parts) {
        const fs::path child = ChildDirectory(key.directory, part);
        // Reset for each part, so the caller learns about the last key alone. If a later part
        // fails, the keys made before it stay.
        created = false;
        if (!IsDirectory(child)) {
            status = MakeKeyDirectory(key.directory, part, child, created);
            if (status != ERROR_SUCCESS) {
                return status;
            }
        }
        key = StoreKey{child, false};
    }
    if (forWriting && !IsWritable(key.directory)) {
        return ERROR_ACCESS_DENIED;
    }
    opened = key;
    createdNew = created;
    return ERROR_SUCCESS;
}

LSTATUS DeleteStoreKey(const StoreKey& key) {
    if (key.isHive) {
        return ERROR_ACCESS_DENIED;
    }
    std::error_code error;
    fs::directory_iterator entries(key.directory, error);
    if (error) {
        return ERROR_FILE_NOT_FOUND;
    }
    for (const fs::directory_entry& entry : entries) {
        // rfind at position 0 is a prefix test. Values, the name file and temporaries do not block
        // deletion.
        if (entry.path().filename().string().rfind(kKeyPrefix, 0) == 0) {
            return ERROR_ACCESS_DENIED;  // a key with subkeys is refused, as by Win32
        }
    }
    // Renamed away first, so no reader ever meets a half-removed key.
    std::string pattern = TemporaryTemplate(key.directory.parent_path());
    // Reserves a unique name as an empty directory, which the rename below may replace.
    if (::mkdtemp(pattern.data()) == nullptr) {
        return FromErrno(errno);
    }
    if (::rename(key.directory.c_str(), pattern.c_str()) != 0) {
        const int renameError = errno;
        ::rmdir(pattern.c_str());
        return renameError == ENOENT ? ERROR_FILE_NOT_FOUND : FromErrno(renameError);
    }
    // The key is already gone under its own name, so a failure here is not reported. The remains
    // carry a temporary name that a later write into the parent sweeps up once old enough.
    fs::remove_all(pattern, error);
    return ERROR_SUCCESS;
}

LSTATUS ReadStoreValue(const StoreKey& key, std::wstring_view name, StoredValue& value) {
    const LSTATUS status = CheckKey(key);
    if (status != ERROR_SUCCESS) {
        return status;
    }
    std::string contents;
    if (!ReadFileWhole(ValueFile(key, name), contents)) {
        return ERROR_FILE_NOT_FOUND;
    }
    std::size_t offset = 0;
    DWORD type = 0;
    DWORD nameSize = 0;
    // A file too short for its header or its stated name counts as no value, and the output is
    // left untouched.
    if (!ReadDword(contents, offset, type) || !ReadDword(contents, offset, nameSize) ||
        contents.size() - offset < nameSize) {
        return ERROR_FILE_NOT_FOUND;
    }
    // Skips the stored name, so the rest is data. For a name "Ab" the data starts at offset 4 + 4
    // + 2 = 10.
    offset += nameSize;
    value.type = type;
    value.data.assign(contents.begin() + static_cast<std::ptrdiff_t>(offset), contents.end());
    return ERROR_SUCCESS;
}

LSTATUS WriteStoreValue(const StoreKey& key, std::wstring_view name, DWORD type, const BYTE* data,
                        std::size_t size) {
    const LSTATUS status = PrepareForWriting(key);
    if (status != ERROR_SUCCESS) {
        return status;
    }
    const std::string ownName = ToUtf8(name);
    std::string contents;
    AppendDword(contents, type);
    // The length is in UTF-8 bytes, not characters, to match what the reader skips.
    AppendDword(contents, static_cast<DWORD>(ownName.size()));
    contents += ownName;
    // The data pointer is not touched when the size is 0, so it may be null then.
    if (size > 0) {
        contents.append(reinterpret_cast<const char*>(data), size);
    }
    return WriteFileWhole(ValueFile(key, name), contents);
}

LSTATUS DeleteStoreValue(const StoreKey& key, std::wstring_view name) {
    const LSTATUS status = CheckKey(key);
    if (status != ERROR_SUCCESS) {
        return status;
    }
    if (::unlink(ValueFile(key, name).c_str()) != 0) {
        // The key itself was found above, so ENOENT normally means the value is missing. For a
        // hive without a directory it means the same.
        return errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED;
    }
    return ERROR_SUCCESS;
}

}  // namespace win32_standin
