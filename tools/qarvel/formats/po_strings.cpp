/*
 * Scans the bytes of a PO file once, front to back, and hands each decoded string literal to a
 * callback. A reader gives out single bytes and counts lines; the outer loop skips whatever lies
 * outside quotes, and on a backslash within them passes the same reader to the escape decoder. The
 * reader's position is shared, so each step must consume just the bytes it has interpreted.
 */
#include "formats/po_strings.h"

namespace qarvel::tool {

namespace {

// Lies outside the 0 to 255 that next() gives for bytes, so neither a NUL nor a 0xFF byte ends the
// scan.
constexpr int kEnd = -1;

// gettext's lexer reads a backslash before a line break as no character at all, anywhere.
class PoReader {
public:
    explicit PoReader(std::string_view bytes) : bytes_(bytes) {}

    int line() const { return line_; }

    int next() {
        while (at_ + 1 < bytes_.size() && bytes_[at_] == '\\' && bytes_[at_ + 1] == '\n') {
            at_ += 2;
            ++line_;
        }
        if (at_ == bytes_.size()) {
            return kEnd;
        }
        const auto c = static_cast<unsigned char>(bytes_[at_++]);
        if (c == '\n') {
            ++line_;
        }
        return c;
    }

    // Puts back the line as well as the position: next() may have skipped line continuations,
    // which would otherwise be counted twice.
    int peek() {
        const std::size_t at = at_;
        const int line = line_;
        const int c = next();
        at_ = at;
        line_ = line;
        return c;
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    int line_ = 1;
};

bool IsOctal(int c) {
    return c >= '0' && c <= '7';
}

int HexValue(int c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
}

// The byte an escape stands for, as gettext stores it: the low byte of its value. One it does
// not know reads as a space, with the error libgettextpo has already reported.
char Escaped(PoReader& reader) {
    const int c = reader.next();
    switch (c) {
        case 'n':
            return '\n';
        case 't':
            return '\t';
        case 'b':
            return '\b';
        case 'r':
            return '\r';
        case 'f':
            return '\f';
        case 'v':
            return '\v';
        case 'a':
            return '\a';
        case '\\':
        case '"':
            return static_cast<char>(c);
        default:
            break;
    }
    if (IsOctal(c)) {
        unsigned value = static_cast<unsigned>(c - '0');
        // At most three digits belong to the escape: \101 gives 1, 8, then 65, an 'A'.
        for (int digits = 1; digits < 3 && IsOctal(reader.peek()); ++digits) {
            value = value * 8 + static_cast<unsigned>(reader.next() - '0');
        }
        return static_cast<char>(value & 0xFF);
    }
    if (c == 'x' && HexValue(reader.peek()) >= 0) {
        unsigned value = 0;
        while (HexValue(reader.peek()) >= 0) {
            // Masking at each digit keeps a run of any length from overflowing: \x141 ends as
            // 0x41.
            value = (value * 16 + static_cast<unsigned>(HexValue(reader.next()))) & 0xFF;
        }
        return static_cast<char>(value);
    }
    return ' ';
}

}  // namespace

void ForEachPoString(std::string_view bytes,
                     const std::function<void(int line, const std::string& text)>& visit) {
    PoReader reader(bytes);
    for (int c = reader.next(); c != kEnd; c = reader.next()) {
        if (c == '#') {
            // "#~" and "#|" lead entries that are read on; any other "#" a comment.
            const int kind = reader.peek();
            // Only the '#' is consumed here, so the outer loop still finds the quotes of such an
            // entry.
            if (kind != '~' && kind != '|') {
                while (reader.peek() != kEnd && reader.peek() != '\n') {
                    reader.next();
                }
            }
            continue;
        }
        if (c != '"') {
            continue;
        }
        // Taken before the text is read, since continuations inside it move the reader's line on.
        const int line = reader.line();
        std::string text;
        // A line break or the end of the bytes also closes a string, and what was read is still
        // visited.
        for (int in = reader.next(); in != kEnd && in != '\n' && in != '"'; in = reader.next()) {
            text += in == '\\' ? Escaped(reader) : static_cast<char>(in);
        }
        visit(line, text);
    }
}

}  // namespace qarvel::tool
