// Held folders on Windows: every folder from the base down opened without sharing deletion, so
// that it cannot be renamed or removed while held, those below the base as themselves
// (FILE_FLAG_OPEN_REPARSE_POINT) and refused when they are reparse points.
#include "held_folder.h"

namespace qarvel {

namespace {

// Read access, so that the share mode is recorded: an open for attributes alone is not.
constexpr DWORD kFolderAccess = FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE;

bool IsReparsePoint(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

}  // namespace

std::unique_ptr<HeldFolder> HeldFolder::Open(const std::wstring& base,
                                             const std::vector<std::wstring>& below,
                                             Failure* failure) {
    const auto fail = [failure](Failure::Kind kind, std::size_t at) {
        if (failure != nullptr) {
            *failure = {kind, at};
        }
        return nullptr;
    };
    auto held = std::make_unique<HeldFolder>(Key{});
    for (std::size_t i = 0; i <= below.size(); ++i) {
        // Named without a separator at its end, which would have the name of a link followed.
        const std::wstring folder = i > 0          ? held->path_ + below[i - 1]
                                    : base.empty() ? std::wstring(L".")
                                                   : base;
        UniqueWin32Handle handle(CreateFileW(
            folder.c_str(), kFolderAccess, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | (i > 0 ? FILE_FLAG_OPEN_REPARSE_POINT : 0),
            nullptr));
        BY_HANDLE_FILE_INFORMATION info{};
        if (!handle || !GetFileInformationByHandle(handle.get(), &info)) {
            const DWORD attributes = GetFileAttributesW(folder.c_str());
            return fail(attributes == INVALID_FILE_ATTRIBUTES ? Failure::kMissing
                        : IsReparsePoint(attributes)          ? Failure::kLink
                                                              : Failure::kNotAFolder,
                        i);
        }
        // Wine shows a POSIX link to a folder as a reparse point by its name only, not by its
        // handle; asked once held, the name cannot be given to another folder any more.
        if (i > 0 && ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
                      IsReparsePoint(GetFileAttributesW(folder.c_str())))) {
            return fail(Failure::kLink, i);
        }
        if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            return fail(Failure::kNotAFolder, i);
        }
        held->chain_.push_back(std::move(handle));
        if (i > 0 || !base.empty()) {
            held->path_ = folder;
            if (held->path_.back() != L'\\' && held->path_.back() != L'/') {
                held->path_ += L'\\';
            }
        }
    }
    return held;
}

bool HeldFolder::isLink(const std::wstring& name) const {
    return IsReparsePoint(GetFileAttributesW((path_ + name).c_str()));
}

bool HeldFolder::exists(const std::wstring& name) const {
    return GetFileAttributesW((path_ + name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool HeldFolder::rename(const std::wstring& from, const std::wstring& to) const {
    return MoveFileExW((path_ + from).c_str(), (path_ + to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool HeldFolder::remove(const std::wstring& name) const {
    return DeleteFileW((path_ + name).c_str()) != 0;
}

bool HeldFolder::sync() const {
    return true;
}

bool HeldFolder::read(const std::wstring& name, std::string& bytes, std::size_t limit) const {
    const UniqueWin32Handle file(CreateFileW((path_ + name).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                             nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                                             nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file || !GetFileInformationByHandle(file.get(), &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0 ||
        info.nFileSizeHigh != 0 || info.nFileSizeLow > limit) {
        return false;
    }
    bytes.assign(info.nFileSizeLow, '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD count = 0;
        if (!ReadFile(file.get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done),
                      &count, nullptr) ||
            count == 0) {
            return false;
        }
        done += count;
    }
    return true;
}

UniqueWin32Handle HeldFolder::createNew(const std::wstring& name) const {
    return UniqueWin32Handle(CreateFileW((path_ + name).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                         nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
}

}  // namespace qarvel
