#include "other_lookups.h"

#include <libintl.h>
#include <utf8.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace qarvel_bench {

namespace {

std::wstring Wide(const std::string& utf8) {
    std::wstring wide;
    utf8::utf8to32(utf8.begin(), utf8.end(), std::back_inserter(wide));
    return wide;
}

}  // namespace

bool GettextLookup::bind(int idsCount) {
    // In the C locale gettext translates nothing, and LANGUAGE would send it to other folders.
    if (std::setlocale(LC_MESSAGES, "C.UTF-8") == nullptr) {
        return false;
    }
    unsetenv("LANGUAGE");
    domain_ = "qarvel_bench_" + std::to_string(idsCount);
    // No conversion to the locale's character set: the catalogue and the caller are UTF-8.
    return bindtextdomain(domain_.c_str(), QARVEL_BENCH_LOCALE_DIR) != nullptr &&
           bind_textdomain_codeset(domain_.c_str(), "UTF-8") != nullptr;
}

const wchar_t* GettextLookup::byId(const std::string& moduleUtf8, unsigned int id) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, id).ptr;
    return find(moduleUtf8, std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

const wchar_t* GettextLookup::byKey(const std::string& moduleUtf8, const std::string& key) {
    return find(moduleUtf8, key);
}

const wchar_t* GettextLookup::find(const std::string& moduleUtf8, std::string_view message) {
    // A message with a context is the context, EOT and the message, as msgfmt stores it.
    if (moduleUtf8.size() + 1 + message.size() >= sizeof message_) {
        return nullptr;
    }
    char* out = message_;
    out = std::copy(moduleUtf8.begin(), moduleUtf8.end(), out);
    *out++ = '\004';
    out = std::copy(message.begin(), message.end(), out);
    *out = '\0';
    const char* translated = dgettext(domain_.c_str(), message_);
    if (translated == message_) {
        return nullptr;  // gettext's answer for a message it does not have
    }
    const char* const textEnd = translated + std::strlen(translated);
    // Wide characters are never more than the UTF-8 bytes they come from.
    if (static_cast<std::size_t>(textEnd - translated) >= std::size(text_) ||
        !utf8::is_valid(translated, textEnd)) {
        return nullptr;
    }
    wchar_t* const written = utf8::unchecked::utf8to32(translated, textEnd, text_);
    *written = L'\0';
    return text_;
}

MapLookup::MapLookup(const LanguageModel& model) {
    for (const ModuleModel& module : model.modules) {
        ModuleTexts& texts = modules_[names_.emplace_back(Wide(module.name))];
        for (const SubModel& sub : module.subs) {
            for (const IdsEntry& entry : sub.entries) {
                if (sub.name == "Num") {
                    texts.byId.emplace(
                        static_cast<unsigned int>(std::strtoul(entry.id.c_str(), nullptr, 10)),
                        Wide(entry.text));
                }
                texts.byKey.emplace(names_.emplace_back(Wide(entry.id)), Wide(entry.text));
            }
        }
    }
}

const wchar_t* MapLookup::byId(const wchar_t* module, unsigned int id) const {
    const auto texts = modules_.find(module);
    if (texts == modules_.end()) {
        return nullptr;
    }
    const auto text = texts->second.byId.find(id);
    return text == texts->second.byId.end() ? nullptr : text->second.c_str();
}

const wchar_t* MapLookup::byKey(const wchar_t* module, const wchar_t* key) const {
    const auto texts = modules_.find(module);
    if (texts == modules_.end()) {
        return nullptr;
    }
    const auto text = texts->second.byKey.find(key);
    return text == texts->second.byKey.end() ? nullptr : text->second.c_str();
}

}  // namespace qarvel_bench
