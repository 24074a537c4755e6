/*
 * Compares two texts by whole lines: both are split at newlines, a table of common subsequence
 * lengths is filled from the end, and a walk from the start uses it to tell kept, added and
 * removed lines apart.
 */
#include "changed_lines.h"

#include <algorithm>
#include <sstream>

namespace qarvel_test {

namespace {

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

std::vector<std::string> ChangedLines(const std::string& before, const std::string& after,
                                      std::vector<std::string>* removed) {
    const std::vector<std::string> a = LinesOf(before);
    const std::vector<std::string> b = LinesOf(after);
    // common[i][j] counts the lines shared by a from i on and b from j on; the extra row and
    // column of zeros keep i + 1 and j + 1 in range.
    std::vector<std::vector<int>> common(a.size() + 1, std::vector<int>(b.size() + 1, 0));
    for (std::size_t i = a.size(); i-- > 0;) {
        for (std::size_t j = b.size(); j-- > 0;) {
            common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1
                                        : std::max(common[i + 1][j], common[i][j + 1]);
        }
    }
    std::vector<std::string> added;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && a[i] == b[j]) {
            ++i;
            ++j;
        } else if (j < b.size() && (i == a.size() || common[i][j + 1] >= common[i + 1][j])) {
            // On a tie b advances first: with x replaced by y, y is added, then x removed.
            added.push_back(b[j++]);
        } else {
            if (removed != nullptr) {
                removed->push_back(a[i]);
            }
            ++i;
        }
    }
    return added;
}

}  // namespace qarvel_test
