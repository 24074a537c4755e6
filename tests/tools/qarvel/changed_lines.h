// What a translator's diff shows between two versions of a file.
#ifndef QARVEL_TESTS_CHANGED_LINES_H
#define QARVEL_TESTS_CHANGED_LINES_H

#include <string>
#include <vector>

namespace qarvel_test {

// The lines of `after` that are not in `before`, where `before` and `after` differ only by lines
// inserted, removed or changed in place: a longest common subsequence of whole lines. The lines
// of `before` that are gone go to `removed`.
std::vector<std::string> ChangedLines(const std::string& before, const std::string& after,
                                      std::vector<std::string>* removed = nullptr);

}  // namespace qarvel_test

#endif  // QARVEL_TESTS_CHANGED_LINES_H
