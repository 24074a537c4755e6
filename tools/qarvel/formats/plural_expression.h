// gettext's Plural-Forms header ("nplurals=3; plural=(n==1 ? 0 : ...);") as another tool wrote it
// into a PO file: msginit and editors spell the formula of a language otherwise than the tool
// does, so the import compares what the formula gives, never how it is written.
#ifndef QARVEL_TOOL_PLURAL_EXPRESSION_H
#define QARVEL_TOOL_PLURAL_EXPRESSION_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plural_forms.h"

namespace qarvel::tool {

// A header read: its number of forms and its formula, which gives a count's form. The formula
// is C's subset that gettext reads: n, decimal numbers, ! * / % + - < > <= >= == != && || ?: and
// parentheses, in unsigned 64-bit arithmetic.
class PluralExpression {
public:
    // None for a header that gettext would not read either, or one nested deeper than any
    // language needs.
    static std::optional<PluralExpression> Parse(std::string_view header);

    unsigned long long forms() const { return forms_; }

    // None where the formula divides by zero.
    std::optional<unsigned long long> formOf(unsigned long long count) const;

private:
    enum class Op { kCount, kNumber, kNot, kBinary, kChoice };
    struct Node {
        Op op = Op::kNumber;
        std::string symbol;  // of a binary operator
        unsigned long long value = 0;
        std::size_t first = 0, second = 0, third = 0;  // operands, by index into nodes_
    };
    friend class PluralParser;

    std::optional<unsigned long long> evaluate(std::size_t node, unsigned long long count) const;

    unsigned long long forms_ = 0;
    std::vector<Node> nodes_;
    std::size_t root_ = 0;
};

// Why the header does not give each whole number the form whose category the language's rules
// give it ("has 2 forms", "gives 5 form 1, which is one"), or none when it gives every count from
// 0 to 1,000 and a spread of larger ones the same form; a header that does not read says so.
std::optional<std::string> PluralFormsDifference(std::string_view header,
                                                 const LanguagePlurals& plurals);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_PLURAL_EXPRESSION_H
