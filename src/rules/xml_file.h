// Reading and writing an XML file by its file-system path (native_path.h).
#ifndef QARVEL_RULES_XML_FILE_H
#define QARVEL_RULES_XML_FILE_H

#include <memory>
#include <string>
#include <string_view>

#include "native_path.h"

class TiXmlDocument;

namespace qarvel {

class DeferredXmlContent;

enum class XmlLoadStatus {
    kLoaded,
    kNotFound,
    kNotRegularFile,
    kUnreadable,
    kUtf16,  // a UTF-16 byte-order mark: the parser reads UTF-8 and single bytes only
    kMalformed,
    kTooDeep,
    kTooManyAttributes,
};

// Why a file did not load; for malformed text, TinyXML's description and position.
struct XmlLoadResult {
    XmlLoadStatus status = XmlLoadStatus::kLoaded;
    std::string description;
    int row = 0;
    int column = 0;

    bool loaded() const { return status == XmlLoadStatus::kLoaded; }
};

// Whether TinyXML records where each node stands. A reader that needs positions only to name
// where a file is malformed skips the recording, a sixth of the parse; a malformed file is
// parsed once more with it for the error's row and column, and loads and fails just the same.
// Without it every node's Row() and Column() read 1.
enum class XmlPositions { kEveryNode, kErrorOnly };

// Loads a regular file into the document. TinyXML detects the encoding from a byte-order mark
// or a declaration; a file with neither is read as UTF-8 when it is valid UTF-8, otherwise byte
// by byte as TinyXML reads it by itself (xml_prescan.h). A file that is missing, not a regular
// file, not well-formed or beyond the limits of xml_prescan.h leaves the document empty, never
// holding the part parsed before an error. With `parsedText`, a file that loads leaves there the
// text as TinyXML parsed it (line breaks as LF), for a reader of the file's own spelling; with
// `fileBytes`, the file's bytes as they were read, for a writer that keeps them.
XmlLoadResult LoadXmlFile(TiXmlDocument& document, const NativeString& path,
                          std::string* parsedText = nullptr, std::string* fileBytes = nullptr,
                          XmlPositions positions = XmlPositions::kEveryNode);

// The same for bytes already read, such as a file just written, read back through its folder.
XmlLoadResult LoadXmlBytes(TiXmlDocument& document, std::string_view fileBytes,
                           std::string* parsedText = nullptr,
                           XmlPositions positions = XmlPositions::kEveryNode);

// As LoadXmlFile without positions, for a reader that needs few of a file's root child elements
// whole: where the prescan proves the whole file well-formed as TinyXML reads it (XmlOutline),
// TinyXML parses the root with each child element's name and attributes only, and `deferred`
// keeps the file's text to parse the rest of each on first use (xml_deferred_content.h). Any
// other file loads, or fails, exactly as LoadXmlFile loads or fails it, and `deferred` is left
// null. Nodes parsed on first use read 0 for Row() and Column(). The document must go before
// `deferred` does, or neither be used after.
XmlLoadResult LoadXmlFileDeferring(TiXmlDocument& document, const NativeString& path,
                                   std::unique_ptr<DeferredXmlContent>& deferred);

// The same for bytes already read.
XmlLoadResult LoadXmlBytesDeferring(TiXmlDocument& document, std::string_view fileBytes,
                                    std::unique_ptr<DeferredXmlContent>& deferred);

// The text TinyXML's parser is handed for a file's bytes, as TinyXML's own file loading makes
// it: CR LF and lone CR become LF, the text ends at the first NUL, and zeros follow it, enough
// for every step TinyXML may take past its end.
std::string XmlTextOf(std::string_view fileBytes);

// Why a file did not load, in a few words; for malformed text, TinyXML's description.
std::string XmlLoadFailureReason(const XmlLoadResult& result);

// Writes the document as TinyXML's SaveFile writes it (four spaces a level, the platform's line
// breaks) to a temporary file beside the path, flushed and read back byte for byte, and renames
// it over the path, so an existing file is replaced whole or not at all. The new file has the
// mode of any new file. False when nothing was written.
bool SaveXmlFileReplacing(const TiXmlDocument& document, const NativeString& path);

}  // namespace qarvel

#endif  // QARVEL_RULES_XML_FILE_H
