// Where TinyXML's rows and columns stand in the text it parsed, counted as its parser counts
// them: a tab to the next multiple of four, one column per step over a UTF-8 sequence (by
// TinyXML's own table, which may step over a line break), none for a byte-order mark, and one
// column per byte where TinyXML counts byte by byte: up to the last attribute of the first
// declaration, from which it counts as it reads on, after it too where the declaration names
// another encoding than UTF-8, and in undeclared text that is no UTF-8.
#ifndef QARVEL_TOOL_TEXT_PLACES_H
#define QARVEL_TOOL_TEXT_PLACES_H

#include <tinyxml.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace qarvel::tool {

class TextPlaces {
public:
    // `text` is the parsed text of `document` and must outlive this.
    TextPlaces(const std::string& text, const TiXmlDocument& document);

    // The byte offset of TinyXML's 1-based row and column; nothing past the end of its row.
    // Asked in document order, all places of a file cost one pass over it; asked in any other
    // order, each costs a walk of at most kCheckpointBytes, however long its row.
    std::optional<std::size_t> OffsetOf(int row, int column);

    // Whether TinyXML steps over the text at `offset` as UTF-8 or byte by byte.
    bool ReadsUtf8At(std::size_t offset) const {
        return offset < settled_ ? utf8Before_ : utf8After_;
    }

    static constexpr std::size_t kCheckpointBytes = 4096;

private:
    struct Step {
        std::size_t bytes;
        int columns;  // 0 for a mark TinyXML skips, -1 for a line break
    };
    Step StepAt(std::size_t offset, int column) const;

    const std::string& text_;
    // TinyXML reads byte by byte before `settled_` unless `utf8Before_`, after it as
    // `utf8After_`; it counts columns so before and after `counted_`.
    std::size_t settled_ = 0;
    std::size_t counted_ = 0;
    bool utf8Before_ = true;
    bool utf8After_ = true;
    std::vector<std::size_t> rowStarts_;  // rowStarts_[0] is row 1
    // A place every kCheckpointBytes or so, in text order, from which a walk may start.
    struct Checkpoint {
        int row;
        int column;
        std::size_t offset;
    };
    std::vector<Checkpoint> checkpoints_;
    // The last place found, from which a later one on the same row is walked to.
    int row_ = 0;
    int column_ = 0;
    std::size_t offset_ = 0;
};

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_TEXT_PLACES_H
