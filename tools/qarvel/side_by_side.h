// Independent pieces of work, such as reading one file each, done a few at a time on threads.
#ifndef QARVEL_TOOL_SIDE_BY_SIDE_H
#define QARVEL_TOOL_SIDE_BY_SIDE_H

#include <cstddef>
#include <functional>
#include <future>
#include <type_traits>
#include <utility>

namespace qarvel::tool {

// Calls work(i) for every i below count, on up to as many threads as the machine has cores.
// When some throw, the exception of the lowest i is rethrown once all are done, as a loop in
// order would have thrown it.
void SideBySide(std::size_t count, const std::function<void(std::size_t)>& work);

// Both results of first() and second(), the second called on a thread of its own. When either
// throws, what calling them in turn would have thrown is thrown once both are done: the first's
// exception, else the second's.
template <typename First, typename Second>
std::pair<std::invoke_result_t<First>, std::invoke_result_t<Second>> BothSideBySide(First first,
                                                                                    Second second) {
    // Should first() throw, the future waits for the second in its destructor.
    std::future<std::invoke_result_t<Second>> beside =
        std::async(std::launch::async, std::move(second));
    std::invoke_result_t<First> firstResult = first();
    return {std::move(firstResult), beside.get()};
}

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_SIDE_BY_SIDE_H
