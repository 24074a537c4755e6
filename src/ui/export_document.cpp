/*
 * Builds the export as a TinyXML tree in memory and writes it out in one go at the end. The
 * constructor lays down the declaration and the Language and Module elements and keeps a pointer
 * to the latter; each addCaption hangs one more IDS element under it. Nothing reaches the disk
 * until save puts the path together and passes the tree to SaveXmlFileReplacing.
 */
#include "ui/export_document.h"

#include <win32_api.h>

#include <cwchar>
#include <memory>

#include "bromix.h"
#include "native_path.h"
#include "xml_file.h"

namespace qarvel {

namespace {

constexpr int kPathBufferSize = 1024;

// TinyXML owns what is linked into it; until then the element is ours.
TiXmlElement& LinkNewElement(TiXmlNode& parent, const char* name) {
    auto element = std::make_unique<TiXmlElement>(name);
    TiXmlElement& linked = *element;
    parent.LinkEndChild(element.release());
    return linked;
}

}  // namespace

void DropCutSurrogate(CaptionBuffer& caption) {
    if constexpr (sizeof(wchar_t) == 2) {
        const std::size_t length = std::wcslen(caption);
        // Only a text that fills the buffer, 1023 characters and the NUL, can have been cut; a
        // shorter one stays as it came.
        if (length == kCaptionBufferSize - 1) {
            wchar_t& last = caption[length - 1];
            if (last >= 0xD800 && last <= 0xDBFF) {
                last = L'\0';
            }
        }
    }
}

bool IsExportableModuleName(const wchar_t* moduleName) {
    if (moduleName == nullptr) {
        return false;
    }
#if defined(_WIN32)
    const wchar_t* const separators = L"\\/:";
#else
    const wchar_t* const separators = L"\\/";
#endif
    return std::wcspbrk(moduleName, separators) == nullptr;
}

ExportDocument::ExportDocument(const wchar_t* moduleName) : moduleName_(moduleName) {
    document_.LinkEndChild(std::make_unique<TiXmlDeclaration>("1.0", "UTF-8", "").release());
    TiXmlElement& language = LinkNewElement(document_, "Language");
    module_ = &LinkNewElement(language, "Module");
    module_->SetAttribute("Module", BX_Unicode2Utf8(moduleName));
}

TiXmlElement& ExportDocument::addIds() {
    return LinkNewElement(*module_, "IDS");
}

void ExportDocument::addCaption(int id, const wchar_t* caption) {
    TiXmlElement& ids = addIds();
    ids.SetAttribute("ID", id);
    ids.SetAttribute("String", BX_Unicode2Utf8(caption));
}

void ExportDocument::addCaption(const wchar_t* key, const wchar_t* caption) {
    TiXmlElement& ids = addIds();
    ids.SetAttribute("ID", BX_Unicode2Utf8(key));
    ids.SetAttribute("String", BX_Unicode2Utf8(caption));
}

bool ExportDocument::save(const wchar_t* kind, unsigned int id) const {
    const std::wstring prefix = BX_GetAppPath() + L"Language\\" + moduleName_ + kind;
    // The cast matches the one in the format below, so a negative number's sign is counted too.
    // Identifier 42 adds 2 + 5 = 7 characters: a prefix of 1016 just fits with its NUL, one of
    // 1017 is refused.
    const std::size_t suffixLength = std::to_wstring(static_cast<int>(id)).size() + 5;  // _ .xml
    if (prefix.size() + suffixLength >= static_cast<std::size_t>(kPathBufferSize)) {
        return false;  // swprintf_s would end the process rather than cut the path
    }
    wchar_t path[kPathBufferSize] = {};
    swprintf_s(path, kPathBufferSize, L"%ls_%d.xml", prefix.c_str(), static_cast<int>(id));
    return SaveXmlFileReplacing(document_, NativePath(path));
}

}  // namespace qarvel
