#include "formats/text_places.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string_view>
#include <utility>

#include "tinyxml_steps.h"
#include "xml_prescan.h"

namespace qarvel::tool {

namespace {

constexpr int kTinyXmlTabSize = 4;  // TiXmlDocument's default; the loader keeps it

const TiXmlDeclaration* FirstDeclaration(const TiXmlDocument& document) {
    for (const TiXmlNode* node = document.FirstChild(); node != nullptr;
         node = node->NextSibling()) {
        if (const TiXmlDeclaration* declaration = node->ToDeclaration()) {
            return declaration;
        }
    }
    return nullptr;
}

// How TinyXML reads the first declaration, byte by byte: the place of its last stamp, at the name
// of the last of version, encoding and standalone it read (else at the declaration's '<'), and
// where it ends, after the '>' it stops at; the text's end where TinyXML reads nothing after it.
struct DeclarationReading {
    std::size_t lastStamp;
    std::size_t end;
};

bool StartsWithIgnoringCase(const std::string& text, std::size_t at, std::string_view word) {
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (at + i >= text.size() ||
            std::tolower(static_cast<unsigned char>(text[at + i])) != word[i]) {
            return false;
        }
    }
    return true;
}

bool IsTinyXmlNameChar(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 127 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' || c == ':';
}

DeclarationReading ReadDeclaration(const std::string& text, std::size_t start) {
    const auto at = [&text](std::size_t i) { return i < text.size() ? text[i] : '\0'; };
    const auto skipSpace = [&](std::size_t i) {
        while (at(i) != '\0' && IsTinyXmlWhiteSpace(text[i])) {
            ++i;
        }
        return i;
    };
    DeclarationReading reading{start, text.size()};
    for (std::size_t p = start + 5; at(p) != '\0';) {
        if (text[p] == '>') {
            reading.end = p + 1;
            return reading;
        }
        p = skipSpace(p);
        if (!StartsWithIgnoringCase(text, p, "version") &&
            !StartsWithIgnoringCase(text, p, "encoding") &&
            !StartsWithIgnoringCase(text, p, "standalone")) {
            while (at(p) != '\0' && text[p] != '>' && !IsTinyXmlWhiteSpace(text[p])) {
                ++p;
            }
            continue;
        }
        // An attribute, stamped at its name; where TinyXML fails to read it, it reads no more.
        reading.lastStamp = p;
        while (IsTinyXmlNameChar(at(p))) {
            ++p;
        }
        p = skipSpace(p);
        if (at(p) != '=') {
            return reading;
        }
        p = skipSpace(p + 1);
        const char quote = at(p);
        if (quote == '"' || quote == '\'') {
            for (++p; at(p) != '\0' && text[p] != quote;) {
                const char* end = text[p] == '&' ? TinyXmlEntityEnd(text.c_str() + p) : nullptr;
                if (text[p] == '&' && end == nullptr) {
                    return reading;
                }
                p = end != nullptr ? static_cast<std::size_t>(end - text.c_str()) : p + 1;
            }
            if (at(p) == '\0') {
                return reading;
            }
            ++p;
        } else {
            for (;
                 at(p) != '\0' && !IsTinyXmlWhiteSpace(text[p]) && text[p] != '/' && text[p] != '>';
                 ++p) {
                if (text[p] == '"' || text[p] == '\'') {
                    return reading;
                }
            }
        }
    }
    return reading;
}

}  // namespace

TextPlaces::TextPlaces(const std::string& text, const TiXmlDocument& document) : text_(text) {
    // As the loader hands the text to TinyXML: a byte-order mark makes it UTF-8 throughout, a
    // text without a declaration is read as UTF-8 when it is valid UTF-8, and otherwise the
    // first declaration settles it: TinyXML reads on in the settled reading from the
    // declaration's end, and counts on in it from the declaration's last stamp.
    const TiXmlDeclaration* declaration = FirstDeclaration(document);
    const bool byteOrderMark = text.rfind("\xEF\xBB\xBF", 0) == 0;
    if (declaration == nullptr && !byteOrderMark) {
        utf8Before_ = utf8After_ = UndeclaredTextIsUtf8(text.c_str());
    }
    if (declaration != nullptr && !byteOrderMark) {
        utf8Before_ = false;
        utf8After_ = TinyXmlReadsUtf8After(declaration->Encoding());
        // The declaration's place is counted byte by byte, one column per byte.
        std::size_t at = 0;
        for (int row = 1; row < declaration->Row() && at != std::string::npos; ++row) {
            at = text.find('\n', at);
            at = at == std::string::npos ? at : at + 1;
        }
        const std::size_t start = at == std::string::npos
                                      ? text.size()
                                      : at + static_cast<std::size_t>(declaration->Column() - 1);
        const DeclarationReading reading = ReadDeclaration(text, start);
        counted_ = std::min(reading.lastStamp, text.size());
        settled_ = reading.end;
    }
    rowStarts_.push_back(0);
    int column = 0;
    std::size_t nextCheckpoint = kCheckpointBytes;
    for (std::size_t offset = 0; offset < text.size();) {
        if (offset >= nextCheckpoint) {
            checkpoints_.push_back({static_cast<int>(rowStarts_.size()), column, offset});
            nextCheckpoint = offset + kCheckpointBytes;
        }
        // Printable ASCII, most of any file, is one step in either reading.
        const auto byte = static_cast<unsigned char>(text[offset]);
        if (byte >= ' ' && byte < 0x80) {
            ++offset;
            ++column;
            continue;
        }
        const Step step = StepAt(offset, column);
        offset += step.bytes;
        if (step.columns < 0) {
            rowStarts_.push_back(offset);
            column = 0;
        } else {
            column += step.columns;
        }
    }
}

TextPlaces::Step TextPlaces::StepAt(std::size_t offset, int column) const {
    const char* p = text_.c_str() + offset;
    const auto byte = static_cast<unsigned char>(*p);
    if (byte == '\n') {
        return {1, -1};
    }
    if (byte == '\t') {
        return {1, (column / kTinyXmlTabSize + 1) * kTinyXmlTabSize - column};
    }
    if (!(offset < counted_ ? utf8Before_ : utf8After_)) {
        return {1, 1};
    }
    if (byte == 0xEF) {
        // Three bytes unless the text ends within them; then TinyXML steps one, uncounted.
        if (p[1] == '\0' || p[2] == '\0') {
            return {1, 0};
        }
        return {3, IsTinyXmlZeroWidth(p) ? 0 : 1};
    }
    return {static_cast<std::size_t>(TinyXmlUtf8Step(byte)), 1};
}

std::optional<std::size_t> TextPlaces::OffsetOf(int row, int column) {
    if (row < 1 || static_cast<std::size_t>(row) > rowStarts_.size()) {
        return std::nullopt;
    }
    const int target = column - 1;
    if (row != row_ || target < column_) {
        row_ = row;
        column_ = 0;
        offset_ = rowStarts_[static_cast<std::size_t>(row - 1)];
    }
    // The last checkpoint before the column on its row, when it is nearer than the walk so far.
    const auto after = std::upper_bound(
        checkpoints_.begin(), checkpoints_.end(), std::make_pair(row, target),
        [](const std::pair<int, int>& place, const Checkpoint& checkpoint) {
            return place.first < checkpoint.row ||
                   (place.first == checkpoint.row && place.second <= checkpoint.column);
        });
    if (after != checkpoints_.begin()) {
        const Checkpoint& nearest = *std::prev(after);
        if (nearest.row == row && nearest.offset > offset_) {
            column_ = nearest.column;
            offset_ = nearest.offset;
        }
    }
    while (column_ < target) {
        if (offset_ >= text_.size()) {
            return std::nullopt;
        }
        const Step step = StepAt(offset_, column_);
        if (step.columns < 0) {
            return std::nullopt;
        }
        offset_ += step.bytes;
        column_ += step.columns;
    }
    return offset_;
}

}  // namespace qarvel::tool
