// Independent pieces of work, such as reading one file each, done a few at a time on threads.
#ifndef QARVEL_TOOL_SIDE_BY_SIDE_H
#define QARVEL_TOOL_SIDE_BY_SIDE_H

#include <cstddef>
#include <functional>

namespace qarvel::tool {

// Calls work(i) for every i below count, on up to as many threads as the machine has cores.
// When some throw, the exception of the lowest i is rethrown once all are done, as a loop in
// order would have thrown it.
void SideBySide(std::size_t count, const std::function<void(std::size_t)>& work);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_SIDE_BY_SIDE_H
