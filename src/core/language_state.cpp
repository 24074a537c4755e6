#include "core/language_state.h"

#include <tinyxml.h>

#include <utf8.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <type_traits>

#include "core/lookup_index.h"
#include "wide_utf8.h"
#include "xml_deferred_content.h"

namespace qarvel {

static_assert(std::is_trivially_destructible_v<LanguageState>,
              "the language state must not run code when the library is unloaded");

LanguageState g_languageState;

const wchar_t kEmptyString[] = L"";

namespace {

bool IsLeadSurrogate(wchar_t unit) {
    return sizeof(wchar_t) == 2 && unit >= 0xD800 && unit <= 0xDBFF;
}

std::size_t FittingLength(std::wstring_view text) {
    if (text.size() < kTextBufferSize) {
        return text.size();
    }
    std::size_t length = kTextBufferSize - 1;
    if (IsLeadSurrogate(text[length - 1])) {
        --length;  // its trail would be cut off
    }
    return length;
}

std::uint8_t NextSlot() {
    return static_cast<std::uint8_t>(g_languageState.slotCounter % kResultSlotCount);
}

void ClearText(TextBuffer& buffer) {
    std::fill(buffer, std::find(buffer, buffer + kTextBufferSize, L'\0'), L'\0');
}

void DestroyLookupIndex(LoadedFile& file) {
    delete file.lookupIndex;
    file.lookupIndex = nullptr;
}

}  // namespace

void WriteTextBuffer(TextBuffer& buffer, std::wstring_view text) {
    // Positions after the old text are zero already, so clearing the old text and copying the new
    // one without a terminator leaves the buffer terminated.
    ClearText(buffer);
    std::copy_n(text.data(), FittingLength(text), buffer);
}

void WritePathBuffer(TextBuffer& buffer, std::wstring_view path) {
    WriteTextBuffer(buffer, path.size() < kTextBufferSize ? path : std::wstring_view());
}

const wchar_t* SaveToResultSlot(std::wstring_view text) {
    const std::uint8_t slot = NextSlot();
    WriteTextBuffer(g_languageState.resultSlots[slot], text);
    g_languageState.slotCounter = static_cast<std::uint8_t>(slot + 1);
    return g_languageState.resultSlots[slot];
}

const wchar_t* SaveUtf8ToResultSlot(const char* utf8) {
    // Decoded straight into the slot: a lookup's hit allocates nothing.
    const std::uint8_t slot = NextSlot();
    TextBuffer& buffer = g_languageState.resultSlots[slot];
    ClearText(buffer);
    std::size_t length = 0;
    const char* it = utf8;
    // Most texts are mostly ASCII, which is copied as it stands; the rest goes through utfcpp.
    while (static_cast<unsigned char>(*it) - 1u < 0x7Fu && length < kTextBufferSize - 1) {
        buffer[length++] = static_cast<wchar_t>(*it++);
    }
    if (*it != '\0' && length < kTextBufferSize - 1) {
        const char* const end = it + std::strlen(it);
        if (!utf8::is_valid(it, end)) {
            // Rare: damage becomes U+FFFD; the slot is the same one, not yet handed out.
            return SaveToResultSlot(wide_utf8::WideFromUtf8(utf8));
        }
        while (it != end) {
            const char32_t codePoint = utf8::unchecked::next(it);
            const std::size_t units = wide_utf8::WideLength(codePoint);
            if (length + units > kTextBufferSize - 1) {
                break;  // cut at 1023 units, never inside a surrogate pair
            }
            wide_utf8::AppendWide(codePoint, buffer + length);
            length += units;
        }
    }
    g_languageState.slotCounter = static_cast<std::uint8_t>(slot + 1);
    return buffer;
}

TiXmlDocument& ReplaceDocument(LoadedFile& file) {
    DestroyDocument(file);
    file.document = new TiXmlDocument();
    return *file.document;
}

void DestroyDocument(LoadedFile& file) {
    DestroyLookupIndex(file);
    delete file.document;
    file.document = nullptr;
    delete file.deferredContent;
    file.deferredContent = nullptr;
    file.pluralRules = nullptr;
}

void KeepDeferredContent(LoadedFile& file, std::unique_ptr<DeferredXmlContent> content) {
    delete file.deferredContent;
    file.deferredContent = content.release();
}

const TiXmlElement& ParsedModule(const TiXmlElement& module) {
    // Each file's content parses only the modules it marked, so asking both is safe.
    for (LoadedFile* file : {&g_languageState.current, &g_languageState.fallback}) {
        if (DeferredXmlContent* content = file->deferredContent) {
            content->Complete(module);
        }
    }
    return module;
}

void EnableLookupIndex(bool enable) {
    g_languageState.lookupIndexEnabled = enable;
    if (!enable) {
        DestroyLookupIndex(g_languageState.current);
        DestroyLookupIndex(g_languageState.fallback);
    }
}

LookupIndex* LookupIndexOf(LoadedFile& file) {
    if (file.lookupIndex == nullptr && g_languageState.lookupIndexEnabled &&
        file.document != nullptr) {
        if (const TiXmlElement* root = file.document->RootElement()) {
            file.lookupIndex = new LookupIndex(*root);
        }
    }
    return file.lookupIndex;
}

}  // namespace qarvel
