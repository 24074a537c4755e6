// Reading and writing an XML file whose path is a wide string in the library's backslash form.
#ifndef QARVEL_CORE_XML_FILE_H
#define QARVEL_CORE_XML_FILE_H

class TiXmlDocument;

namespace qarvel {

// Loads a regular file into the document. TinyXML detects the encoding from a byte-order mark
// or a declaration; a file with neither is read as UTF-8. A file that is missing, not a regular
// file, not well-formed or beyond the limits of xml_prescan.h leaves the document empty, never
// holding the part parsed before an error.
bool LoadXmlFile(TiXmlDocument& document, const wchar_t* path);

// Writes the document to a temporary file beside the path and renames it over the path, so an
// existing file is replaced whole or not at all. False when nothing was written.
bool SaveXmlFileReplacing(const TiXmlDocument& document, const wchar_t* path);

}  // namespace qarvel

#endif  // QARVEL_CORE_XML_FILE_H
