/*
 * Reads the plural formula of a gettext header and compares it with a language's own plural rules.
 * Parsing picks the two fields out of the header and turns the formula into a flat list of nodes
 * that refer to each other by index; evaluation then walks that list from the root for a given
 * count. The comparison runs the formula over a fixed set of counts and reports the first one
 * where form and rule part. A missing optional stands for failure throughout: unreadable text when
 * parsing, a zero divisor when evaluating.
 */
#include "formats/plural_expression.h"

#include <algorithm>
#include <cctype>

namespace qarvel::tool {

namespace {

// Far beyond any language's formula, and short of what a hostile file could do to the stack:
// gettext's longest, Arabic's, is some 100 characters.
constexpr int kMaxDepth = 100;
// Bounds what the depth limit does not see: a chain such as n+n+n stays at one parser depth, yet
// its nodes nest to the left and evaluate recurses once for each operator. At this length that is
// under 1000 calls.
constexpr std::size_t kMaxFormula = 2000;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The value after "name=" in the header's fields apart by ';'; none when it has no such field.
std::optional<std::string_view> FieldValue(std::string_view header, std::string_view name) {
    // The bound includes the end of the text, so a last field without ';' is read as well; at end
    // + 1 the loop then stops.
    for (std::size_t at = 0; at <= header.size();) {
        std::size_t end = header.find(';', at);
        if (end == std::string_view::npos) {
            end = header.size();
        }
        std::string_view field = header.substr(at, end - at);
        while (!field.empty() && IsSpace(field.front())) {
            field.remove_prefix(1);
        }
        // The name must start the field and be followed by '=', spaces aside. A search for
        // "plural" thus passes over "nplurals=2", which begins with another letter.
        if (field.compare(0, name.size(), name) == 0) {
            field.remove_prefix(name.size());
            while (!field.empty() && IsSpace(field.front())) {
                field.remove_prefix(1);
            }
            if (!field.empty() && field.front() == '=') {
                return field.substr(1);
            }
        }
        at = end + 1;
    }
    return std::nullopt;
}

std::optional<unsigned long long> Decimal(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    // 18 digits stay below 10^18, so the sum cannot overflow 64 bits; longer numbers are refused,
    // leading zeros included.
    if (text.empty() || text.size() > 18 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return IsDigit(c); })) {
        return std::nullopt;
    }
    unsigned long long value = 0;
    for (const char c : text) {
        value = value * 10 + static_cast<unsigned long long>(c - '0');
    }
    return value;
}

// The counts the comparison looks at: all up to 1,000, then around each power of ten, where the
// rules' remainders by 10, 100 and 1,000,000 turn.
std::vector<unsigned long long> CountsCompared() {
    std::vector<unsigned long long> counts;
    for (unsigned long long n = 0; n <= 1000; ++n) {
        counts.push_back(n);
    }
    unsigned long long power = 1000;
    // The largest count is 2 * 10^18, and the last step leaves power at 10^19, which still fits an
    // unsigned 64-bit value.
    for (int exponent = 3; exponent <= 18; ++exponent, power *= 10) {
        for (const unsigned long long offset : {0ull, 1ull, 2ull, 5ull, 11ull, 21ull, 101ull}) {
            counts.push_back(power + offset);
        }
        counts.push_back(2 * power);
    }
    return counts;
}

}  // namespace

// Recursive descent in gettext's precedence: ?: below ||, &&, == !=, < > <= >=, + -, * / %, !.
class PluralParser {
public:
    // Holds a view of the text and a reference to the expression, so both must outlive the parser.
    // Nodes are appended to the expression as parsing goes, also when it fails later on.
    PluralParser(std::string_view text, PluralExpression& into) : text_(text), into_(into) {}

    std::optional<std::size_t> whole() {
        const std::optional<std::size_t> node = choice(0);
        skipSpace();
        // Text left over after a complete formula is an error: "n 1" parses n and is refused for
        // the 1.
        return node && at_ == text_.size() ? node : std::nullopt;
    }

private:
    void skipSpace() {
        while (at_ < text_.size() && IsSpace(text_[at_])) {
            ++at_;
        }
    }

    // Moves past the symbol if it comes next. On a mismatch just the spaces before it are
    // consumed, so the caller can try another symbol from the same place.
    bool take(std::string_view symbol) {
        skipSpace();
        if (text_.compare(at_, symbol.size(), symbol) != 0) {
            return false;
        }
        // "<" is not the start of "<=", nor "!" of "!=".
        const std::size_t next = at_ + symbol.size();
        if ((symbol == "<" || symbol == ">" || symbol == "!") && next < text_.size() &&
            text_[next] == '=') {
            return false;
        }
        at_ = next;
        return true;
    }

    // Returns an index, not a pointer, because the vector may move its nodes as it grows. Operands
    // are added before the node that uses them, so a node refers only to earlier ones.
    std::size_t add(PluralExpression::Node node) {
        into_.nodes_.push_back(std::move(node));
        return into_.nodes_.size() - 1;
    }

    // Takes the right side as parsed, failed or not, which lets level hand it over unchecked; a
    // missing one passes the failure on.
    std::optional<std::size_t> binary(std::size_t left, const std::string& symbol,
                                      std::optional<std::size_t> right) {
        if (!right) {
            return std::nullopt;
        }
        PluralExpression::Node node;
        node.op = PluralExpression::Op::kBinary;
        node.symbol = symbol;
        node.first = left;
        node.second = *right;
        return add(node);
    }

    // Without a '?' the condition itself is the result. Both branches are parsed as choices again,
    // so "a ? 0 : b ? 1 : 2" groups to the right, the form formulas with three or more plurals
    // use.
    std::optional<std::size_t> choice(int depth) {
        if (depth > kMaxDepth) {
            return std::nullopt;
        }
        const std::optional<std::size_t> condition = level(0, depth);
        if (!condition || !take("?")) {
            return condition;
        }
        const std::optional<std::size_t> yes = choice(depth + 1);
        if (!yes || !take(":")) {
            return std::nullopt;
        }
        const std::optional<std::size_t> no = choice(depth + 1);
        if (!no) {
            return std::nullopt;
        }
        PluralExpression::Node node;
        node.op = PluralExpression::Op::kChoice;
        node.first = *condition;
        node.second = *yes;
        node.third = *no;
        return add(node);
    }

    // The binary operators, loosest first; each level is left-associative.
    std::optional<std::size_t> level(std::size_t index, int depth) {
        // The position in this table is the precedence: each level asks the next for its operands,
        // and past the last row come the unary terms.
        static const std::vector<std::vector<std::string>> kLevels = {
            {"||"}, {"&&"}, {"==", "!="}, {"<=", ">=", "<", ">"}, {"+", "-"}, {"*", "/", "%"}};
        if (index == kLevels.size()) {
            return unary(depth);
        }
        std::optional<std::size_t> left = level(index + 1, depth);
        while (left) {
            // The search has a side effect: the candidate for which take returns true is already
            // consumed when find_if stops.
            const auto symbol =
                std::find_if(kLevels[index].begin(), kLevels[index].end(),
                             [&](const std::string& candidate) { return take(candidate); });
            if (symbol == kLevels[index].end()) {
                break;
            }
            // The node built so far becomes the left operand of the next one, so n-2-1 means
            // (n-2)-1. A failed right side empties left and ends the loop.
            left = binary(*left, *symbol, level(index + 1, depth));
        }
        return left;
    }

    std::optional<std::size_t> unary(int depth) {
        // Needed beside the check in choice, since a run of '!' recurses here without passing
        // through it.
        if (depth > kMaxDepth) {
            return std::nullopt;
        }
        if (take("!")) {
            // The operand is a unary term, so "!n%10" means (!n)%10, as in C.
            const std::optional<std::size_t> operand = unary(depth + 1);
            if (!operand) {
                return std::nullopt;
            }
            PluralExpression::Node node;
            node.op = PluralExpression::Op::kNot;
            node.first = *operand;
            return add(node);
        }
        if (take("(")) {
            const std::optional<std::size_t> inner = choice(depth + 1);
            return inner && take(")") ? inner : std::nullopt;
        }
        skipSpace();
        if (at_ < text_.size() && text_[at_] == 'n') {
            ++at_;
            PluralExpression::Node node;
            node.op = PluralExpression::Op::kCount;
            return add(node);
        }
        const std::size_t digits = at_;
        while (at_ < text_.size() && IsDigit(text_[at_])) {
            ++at_;
        }
        // With no digit at this place the text is empty and Decimal refuses it. Unexpected
        // characters and a formula that breaks off, as in "n +", fail here.
        const std::optional<unsigned long long> value = Decimal(text_.substr(digits, at_ - digits));
        if (!value) {
            return std::nullopt;
        }
        PluralExpression::Node node;
        node.value = *value;
        return add(node);
    }

    std::string_view text_;
    PluralExpression& into_;
    // The next character to read; it never goes beyond the end of the text, which the compare in
    // take relies on.
    std::size_t at_ = 0;
};

// From "nplurals=2; plural=n != 1;" it takes the count 2 and the formula "n != 1". Whether the
// formula stays below that count is not checked here; PluralFormsDifference compares its results.
std::optional<PluralExpression> PluralExpression::Parse(std::string_view header) {
    const std::optional<std::string_view> forms = FieldValue(header, "nplurals");
    const std::optional<std::string_view> plural = FieldValue(header, "plural");
    PluralExpression expression;
    const std::optional<unsigned long long> count = forms ? Decimal(*forms) : std::nullopt;
    if (!count || *count == 0 || !plural || plural->size() > kMaxFormula) {
        return std::nullopt;
    }
    expression.forms_ = *count;
    PluralParser parser(*plural, expression);
    const std::optional<std::size_t> root = parser.whole();
    if (!root) {
        return std::nullopt;
    }
    expression.root_ = *root;
    return expression;
}

std::optional<unsigned long long> PluralExpression::formOf(unsigned long long count) const {
    return evaluate(root_, count);
}

// Computes a node from its operands by recursion, with comparisons and '!' yielding 0 or 1. That
// makes "n != 1" a form number by itself: 0 for a count of 1, and 1 for other counts.
std::optional<unsigned long long> PluralExpression::evaluate(std::size_t index,
                                                             unsigned long long count) const {
    const Node& node = nodes_[index];
    switch (node.op) {
        case Op::kCount:
            return count;
        case Op::kNumber:
            return node.value;
        case Op::kNot: {
            const std::optional<unsigned long long> operand = evaluate(node.first, count);
            return operand ? std::optional<unsigned long long>(*operand == 0) : std::nullopt;
        }
        case Op::kChoice: {
            const std::optional<unsigned long long> condition = evaluate(node.first, count);
            // Evaluates just the branch chosen, so a division by zero in the other one does no
            // harm.
            return condition ? evaluate(*condition != 0 ? node.second : node.third, count)
                             : std::nullopt;
        }
        case Op::kBinary:
            break;
    }
    const std::optional<unsigned long long> left = evaluate(node.first, count);
    const std::optional<unsigned long long> right = evaluate(node.second, count);
    if (!left || !right) {
        return std::nullopt;
    }
    // Unsigned arithmetic wraps as in C: n-1 for a count of 0 is the largest value, not -1.
    const unsigned long long a = *left;
    const unsigned long long b = *right;
    const std::string& op = node.symbol;
    if (op == "/" || op == "%") {
        if (b == 0) {
            return std::nullopt;
        }
        return op == "/" ? a / b : a % b;
    }
    return op == "*"    ? a * b
           : op == "+"  ? a + b
           : op == "-"  ? a - b
           : op == "<"  ? a < b
           : op == ">"  ? a > b
           : op == "<=" ? a <= b
           : op == ">=" ? a >= b
           : op == "==" ? a == b
           : op == "!=" ? a != b
           : op == "&&" ? (a != 0 && b != 0)
                        : (a != 0 || b != 0);
}

// Returns the rest of a sentence about the header, or none when nothing differs. The number of
// forms is compared before the counts, as form numbers mean little between lists of different
// length.
std::optional<std::string> PluralFormsDifference(std::string_view header,
                                                 const LanguagePlurals& plurals) {
    const std::optional<PluralExpression> expression = PluralExpression::Parse(header);
    if (!expression) {
        return std::string("does not read as gettext's \"nplurals=N; plural=EXPRESSION;\"");
    }
    const std::vector<PluralCategory>& categories = plurals.categories();
    if (expression->forms() != categories.size()) {
        return "has " + std::to_string(expression->forms()) + " forms";
    }
    for (const unsigned long long count : CountsCompared()) {
        // A language without rules puts each count into the category "other".
        const PluralCategory category = plurals.rules() != nullptr
                                            ? IntegerCategory(*plurals.rules(), count)
                                            : PluralCategory::kOther;
        // The expected form is the category's position in the language's list. With one and other
        // listed, a count of 1 wants form 0 and a count of 5 wants form 1.
        const auto wanted = static_cast<unsigned long long>(
            std::find(categories.begin(), categories.end(), category) - categories.begin());
        const std::optional<unsigned long long> form = expression->formOf(count);
        if (!form) {
            return "divides by zero for " + std::to_string(count);
        }
        if (*form != wanted) {
            return "gives " + std::to_string(count) + " form " + std::to_string(*form) +
                   ", where the language's rules give form " + std::to_string(wanted) + " (" +
                   PluralCategoryName(category) + ")";
        }
    }
    // Agreement is established for the counts compared, not proved for those in between.
    return std::nullopt;
}

}  // namespace qarvel::tool
