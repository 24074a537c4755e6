#include <tinyxml.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

#include "unique_handle.h"
#include "xml_deferred_content.h"
#include "xml_file.h"
#include "xml_prescan.h"

namespace qarvel {

namespace {

// TinyXML may step up to three bytes past the end of the text on a truncated UTF-8 sequence;
// it finds zeros there.
constexpr std::size_t kZeroPadding = 8;

// Whatever the path names, if anything, is not a regular file.
XmlLoadStatus WhyNotOpened(const NativeString& path) {
    if (errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG) {
        return XmlLoadStatus::kNotFound;
    }
    // Windows refuses to open a folder with EACCES, so the path is looked at once more.
#if defined(_WIN32)
    struct _stat64 status {};
    if (_wstat64(path.c_str(), &status) == 0 && (status.st_mode & _S_IFMT) != _S_IFREG) {
        return XmlLoadStatus::kNotRegularFile;
    }
#else
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        return XmlLoadStatus::kNotRegularFile;
    }
#endif
    return XmlLoadStatus::kUnreadable;
}

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const NativeString& path) {
#if defined(_WIN32)
        descriptor_.reset(_wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT));
#else
        // A FIFO would block the opening thread for ever; O_NONBLOCK opens it at once, and it
        // is refused below as anything but a regular file is.
        descriptor_.reset(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
#endif
        if (!descriptor_) {
            openFailure_ = WhyNotOpened(path);
        }
    }

    bool isOpen() const {
        return static_cast<bool>(descriptor_);
    }
    XmlLoadStatus openFailure() const {
        return openFailure_;
    }

    // The size of a regular file; nothing for a directory, device, FIFO or socket.
    std::optional<std::size_t> RegularFileSize() const {
        if (!descriptor_) {
            return std::nullopt;
        }
#if defined(_WIN32)
        struct _stat64 status {};
        if (_fstat64(descriptor_.get(), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) {
            return std::nullopt;
        }
#else
        struct stat status {};
        if (::fstat(descriptor_.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
            return std::nullopt;
        }
#endif
        if (status.st_size < 0 || static_cast<unsigned long long>(status.st_size) >
                                      std::numeric_limits<std::size_t>::max() - kZeroPadding) {
            return std::nullopt;
        }
        return static_cast<std::size_t>(status.st_size);
    }

    // Fills the buffer whole, or fails: a file cut short while being read is not loaded.
    bool ReadExactly(char* buffer, std::size_t size) const {
        while (size > 0) {
            const auto chunk =
                static_cast<unsigned>(std::min<std::size_t>(size, std::size_t{1} << 30));
#if defined(_WIN32)
            const int count = _read(descriptor_.get(), buffer, chunk);
#else
            const ssize_t count = ::read(descriptor_.get(), buffer, chunk);
#endif
            if (count <= 0) {
                return false;
            }
            buffer += count;
            size -= static_cast<std::size_t>(count);
        }
        return true;
    }

private:
    UniqueDescriptor descriptor_;
    XmlLoadStatus openFailure_ = XmlLoadStatus::kLoaded;
};

bool StartsWithUtf16Mark(std::string_view bytes) {
    return bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') ||
                                 (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
}

// `text` holds the file's bytes followed by kZeroPadding zeros.
// Nothing after the first NUL is file data any more: TinyXML steps past the NUL on a truncated
// sequence and would read it.
void MakeXmlText(std::string& text) {
    const std::size_t length = std::char_traits<char>::length(text.c_str());
    const auto* firstCarriageReturn =
        static_cast<const char*>(std::memchr(text.data(), '\r', length));
    std::size_t out = length;
    if (firstCarriageReturn != nullptr) {
        out = static_cast<std::size_t>(firstCarriageReturn - text.data());
        for (std::size_t in = out; in < length; ++in) {
            if (text[in] == '\r') {
                text[out++] = '\n';
                if (in + 1 < length && text[in + 1] == '\n') {
                    ++in;
                }
            } else {
                text[out++] = text[in];
            }
        }
    }
    text.resize(out + kZeroPadding);
    std::fill(text.begin() + static_cast<std::ptrdiff_t>(out), text.end(), '\0');
}

// The text as TinyXML's own file loading hands it to its parser (MakeXmlText).
// Fills `text`, and `bytes` when given, or returns why it could not.
XmlLoadStatus ReadXmlText(const NativeString& path, std::string& text, std::string* bytes) {
    const ReadOnlyFile file(path);
    if (!file.isOpen()) {
        return file.openFailure();
    }
    const std::optional<std::size_t> size = file.RegularFileSize();
    if (!size) {
        return XmlLoadStatus::kNotRegularFile;
    }
    // One allocation, padding included: the file's bytes are the larger part of the peak.
    text.assign(*size + kZeroPadding, '\0');
    if (!file.ReadExactly(text.data(), *size)) {
        return XmlLoadStatus::kUnreadable;
    }
    // TinyXML would take it for an empty document.
    if (StartsWithUtf16Mark(std::string_view(text.data(), *size))) {
        return XmlLoadStatus::kUtf16;
    }
    if (bytes != nullptr) {
        bytes->assign(text, 0, *size);
    }
    MakeXmlText(text);
    return XmlLoadStatus::kLoaded;
}

}  // namespace

std::string XmlTextOf(std::string_view fileBytes) {
    std::string text(fileBytes.size() + kZeroPadding, '\0');
    std::copy(fileBytes.begin(), fileBytes.end(), text.begin());
    MakeXmlText(text);
    return text;
}

std::string XmlLoadFailureReason(const XmlLoadResult& result) {
    switch (result.status) {
        case XmlLoadStatus::kLoaded:
            break;
        case XmlLoadStatus::kNotFound:
            return "not found";
        case XmlLoadStatus::kNotRegularFile:
            return "not a regular file";
        case XmlLoadStatus::kUnreadable:
            return "could not be read";
        case XmlLoadStatus::kUtf16:
            return "UTF-16: save the file as UTF-8";
        case XmlLoadStatus::kMalformed:
            return result.description;
        case XmlLoadStatus::kTooDeep:
            return "nested deeper than " + std::to_string(kMaxXmlNesting) + " elements";
        case XmlLoadStatus::kTooManyAttributes:
            return "more than " + std::to_string(kMaxXmlAttributes) + " attributes on one element";
    }
    return std::string();
}

namespace {

// TinyXML skips the recording of positions for a tab size below 1.
constexpr int kNoPositions = 0;

// The text with each of the root's child elements cut down to its start tag, made an empty
// element: TinyXML reads it to the same root with the same elements, names and attributes, each
// without its content. Zeros follow it, as they follow the text.
std::string SkeletonOf(const std::string& text, const XmlOutline& outline) {
    std::string skeleton;
    std::size_t copied = 0;
    for (const XmlElementSpan& child : outline.rootChildren) {
        if (child.contentStart < child.end) {
            // contentStart - 1 is the start tag's '>'.
            skeleton.append(text, copied, child.contentStart - 1 - copied);
            skeleton += "/>";
            copied = child.end;
        }
    }
    skeleton.append(text, copied, std::char_traits<char>::length(text.c_str() + copied));
    skeleton.append(kZeroPadding, '\0');
    return skeleton;
}

// Parses the skeleton of a text the prescan outlined, and hands the text to `deferred` for the
// rest. False, with the document empty, where TinyXML makes of it anything but the outline.
bool ParseDeferring(TiXmlDocument& document, std::string& text, const XmlOutline& outline,
                    TiXmlEncoding encoding, std::unique_ptr<DeferredXmlContent>& deferred) {
    const std::string skeleton = SkeletonOf(text, outline);
    const int tabSize = document.TabSize();
    document.SetTabSize(kNoPositions);
    document.Parse(skeleton.c_str(), nullptr, encoding);
    document.SetTabSize(tabSize);
    std::vector<TiXmlElement*> elements;
    elements.reserve(outline.rootChildren.size());
    if (!document.Error() && document.RootElement() != nullptr) {
        for (TiXmlElement* child = document.RootElement()->FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            elements.push_back(child);
        }
    }
    if (document.Error() || document.RootElement() == nullptr ||
        elements.size() != outline.rootChildren.size()) {
        document.Clear();
        document.ClearError();
        return false;
    }
    deferred = std::make_unique<DeferredXmlContent>(std::move(text), outline, elements);
    return true;
}

// Parses the text ReadXmlText or XmlTextOf made, within the limits. With `deferred`, an outlined
// text is parsed a root child at a time.
XmlLoadResult ParseXmlText(TiXmlDocument& document, std::string& text, std::string* parsedText,
                           XmlPositions positions, std::unique_ptr<DeferredXmlContent>* deferred) {
    XmlLoadResult result;
    // Text beyond the limits fails as malformed text does, before TinyXML recurses through it or
    // compares attributes for minutes.
    const XmlPrescan scan = PrescanXml(text.c_str());
    if (scan.depth > kMaxXmlNesting) {
        result.status = XmlLoadStatus::kTooDeep;
    } else if (scan.attributes > kMaxXmlAttributes) {
        result.status = XmlLoadStatus::kTooManyAttributes;
    } else if (deferred != nullptr && scan.outline &&
               ParseDeferring(document, text, *scan.outline, scan.encoding, *deferred)) {
        return result;
    } else {
        const int tabSize = document.TabSize();
        if (positions == XmlPositions::kErrorOnly) {
            document.SetTabSize(kNoPositions);
        }
        document.Parse(text.c_str(), nullptr, scan.encoding);
        document.SetTabSize(tabSize);
        if (!document.Error()) {
            if (parsedText != nullptr) {
                text.resize(std::char_traits<char>::length(text.c_str()));
                *parsedText = std::move(text);
            }
            return result;
        }
        result.status = XmlLoadStatus::kMalformed;
        result.description = document.ErrorDesc();
        result.row = document.ErrorRow();
        result.column = document.ErrorCol();
        if (positions == XmlPositions::kErrorOnly) {
            // The same parse, recording positions, stops at the same error.
            TiXmlDocument positioned;
            positioned.SetTabSize(tabSize);
            positioned.Parse(text.c_str(), nullptr, scan.encoding);
            result.row = positioned.ErrorRow();
            result.column = positioned.ErrorCol();
        }
    }
    document.Clear();
    return result;
}

// The loads of the interface, through ParseXmlText.
XmlLoadResult LoadFile(TiXmlDocument& document, const NativeString& path, std::string* parsedText,
                       std::string* fileBytes, XmlPositions positions,
                       std::unique_ptr<DeferredXmlContent>* deferred) {
    document.Clear();
    XmlLoadResult result;
    std::string text;
    result.status = ReadXmlText(path, text, fileBytes);
    return result.loaded() ? ParseXmlText(document, text, parsedText, positions, deferred) : result;
}

XmlLoadResult LoadBytes(TiXmlDocument& document, std::string_view fileBytes,
                        std::string* parsedText, XmlPositions positions,
                        std::unique_ptr<DeferredXmlContent>* deferred) {
    document.Clear();
    XmlLoadResult result;
    if (StartsWithUtf16Mark(fileBytes)) {
        result.status = XmlLoadStatus::kUtf16;
        return result;
    }
    std::string text = XmlTextOf(fileBytes);
    return ParseXmlText(document, text, parsedText, positions, deferred);
}

}  // namespace

XmlLoadResult LoadXmlFile(TiXmlDocument& document, const NativeString& path,
                          std::string* parsedText, std::string* fileBytes, XmlPositions positions) {
    return LoadFile(document, path, parsedText, fileBytes, positions, nullptr);
}

XmlLoadResult LoadXmlBytes(TiXmlDocument& document, std::string_view fileBytes,
                           std::string* parsedText, XmlPositions positions) {
    return LoadBytes(document, fileBytes, parsedText, positions, nullptr);
}

XmlLoadResult LoadXmlFileDeferring(TiXmlDocument& document, const NativeString& path,
                                   std::unique_ptr<DeferredXmlContent>& deferred) {
    deferred.reset();
    return LoadFile(document, path, nullptr, nullptr, XmlPositions::kErrorOnly, &deferred);
}

XmlLoadResult LoadXmlBytesDeferring(TiXmlDocument& document, std::string_view fileBytes,
                                    std::unique_ptr<DeferredXmlContent>& deferred) {
    deferred.reset();
    return LoadBytes(document, fileBytes, nullptr, XmlPositions::kErrorOnly, &deferred);
}

}  // namespace qarvel
