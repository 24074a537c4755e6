// Two readings side by side tell what reading them in turn would have told.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "side_by_side.h"

namespace qarvel_test {
namespace {

using qarvel::tool::BothSideBySide;

TEST(SideBySideTest, BothGiveTheirResultsAndTheSecondRunsOnAThreadOfItsOwn) {
    const std::thread::id caller = std::this_thread::get_id();
    const auto [first, second] = BothSideBySide([] { return std::string("first"); },
                                                [] { return std::this_thread::get_id(); });
    EXPECT_EQ(first, "first");
    // The second callable returns the id of the thread that ran it. The caller is still alive at
    // this point, so its id can't have been handed to another thread, and a differing id means a
    // separate thread ran the second.
    EXPECT_NE(second, caller);
}

TEST(SideBySideTest, TheExceptionIsTheOneCallingThemInTurnWouldHaveThrown) {
    struct Case {
        bool firstThrows;
        bool secondThrows;
        const char* thrown;  // null: none
    };
    // With both throwing, "first" wins, since calls in turn would never have reached the second.
    // The second still has to have run in that case, as the check on secondDone at the end of the
    // loop shows.
    const Case cases[] = {
        {true, true, "first"},
        {true, false, "first"},
        {false, true, "second"},
        {false, false, nullptr},
    };
    for (const Case& test : cases) {
        // The trace reads as two digits: "10" is the case where the first throws and the second
        // doesn't.
        SCOPED_TRACE(std::to_string(test.firstThrows) + std::to_string(test.secondThrows));
        bool secondDone = false;
        std::string thrown;
        try {
            BothSideBySide(
                [&] {
                    if (test.firstThrows) {
                        throw std::runtime_error("first");
                    }
                    return 1;
                },
                [&] {
                    // Set ahead of the throw, so the flag also tells that the second ran in the
                    // cases where it fails.
                    secondDone = true;
                    if (test.secondThrows) {
                        throw std::runtime_error("second");
                    }
                    return 2;
                });
        } catch (const std::runtime_error& error) {
            thrown = error.what();
        }
        // A null must not reach the comparison with a std::string, so it is turned into an empty
        // text, which is what thrown still holds when nothing was caught.
        EXPECT_EQ(thrown, test.thrown != nullptr ? test.thrown : "");
        // Done before anything is thrown: nothing it uses has gone.
        EXPECT_TRUE(secondDone);
    }
}

}  // namespace
}  // namespace qarvel_test
