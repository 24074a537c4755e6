// The export file: one Module element holding a flat list of IDS elements, each the caption of
// one window or menu item under the identifier or menu key that applying a language looks up.
#ifndef QARVEL_UI_EXPORT_DOCUMENT_H
#define QARVEL_UI_EXPORT_DOCUMENT_H

#include <tinyxml.h>

#include <string>

namespace qarvel {

constexpr int kCaptionBufferSize = 1024;
using CaptionBuffer = wchar_t[kCaptionBufferSize];

// A caption read into a full buffer may end in the first half of a UTF-16 surrogate pair whose
// second half was cut off; that half is dropped rather than exported as a broken character.
void DropCutSurrogate(CaptionBuffer& caption);

class ExportDocument {
public:
    // The module name must be exportable (IsExportableModuleName) and outlive the document.
    explicit ExportDocument(const wchar_t* moduleName);
    ExportDocument(const ExportDocument&) = delete;
    ExportDocument& operator=(const ExportDocument&) = delete;

    void addCaption(int id, const wchar_t* caption);
    void addCaption(const wchar_t* key, const wchar_t* caption);

    // Writes "<application>\Language\<module><kind>_<id>.xml" whole or not at all. False when
    // nothing was written: a path too long, or a failed write.
    bool save(const wchar_t* kind, unsigned int id) const;

private:
    TiXmlElement& addIds();

    const wchar_t* moduleName_;
    TiXmlDocument document_;
    TiXmlElement* module_;  // owned by document_
};

// Module names reach a file name: a null one, or one holding a path separator, is refused.
bool IsExportableModuleName(const wchar_t* moduleName);

}  // namespace qarvel

#endif  // QARVEL_UI_EXPORT_DOCUMENT_H
