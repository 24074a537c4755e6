#include "core/language_state.h"

#include <tinyxml.h>

#include <algorithm>
#include <type_traits>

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

}  // namespace

void WriteTextBuffer(TextBuffer& buffer, std::wstring_view text) {
    // Positions after the old text are zero already, so clearing the old text and copying the new
    // one without a terminator leaves the buffer terminated.
    std::fill(buffer, std::find(buffer, buffer + kTextBufferSize, L'\0'), L'\0');
    std::copy_n(text.data(), FittingLength(text), buffer);
}

const wchar_t* SaveToResultSlot(std::wstring_view text) {
    const std::uint8_t slot = g_languageState.slotCounter % kResultSlotCount;
    WriteTextBuffer(g_languageState.resultSlots[slot], text);
    g_languageState.slotCounter = static_cast<std::uint8_t>(slot + 1);
    return g_languageState.resultSlots[slot];
}

TiXmlDocument& ReplaceLoadedDocument() {
    DestroyLoadedDocument();
    g_languageState.loadedDocument = new TiXmlDocument();
    return *g_languageState.loadedDocument;
}

void DestroyLoadedDocument() {
    delete g_languageState.loadedDocument;
    g_languageState.loadedDocument = nullptr;
}

}  // namespace qarvel
