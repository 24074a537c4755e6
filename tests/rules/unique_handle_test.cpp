// The one owner of handles: it closes each handle once, never its kind's invalid value, and
// gives a handle up or takes another as asked.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "unique_handle.h"

namespace qarvel_test {
namespace {

// A kind of handle whose invalid value is -1, as a descriptor's, and whose closes are recorded.
struct RecordedClose {
    static std::vector<int>& closed() {
        static std::vector<int> values;
        return values;
    }
    static int invalid() { return -1; }
    static void close(int value) { closed().push_back(value); }
};
using Recorded = qarvel::UniqueHandle<int, RecordedClose>;

class UniqueHandleTest : public ::testing::Test {
protected:
    void SetUp() override { RecordedClose::closed().clear(); }
    static std::vector<int> closed() { return RecordedClose::closed(); }
};

TEST_F(UniqueHandleTest, TheInvalidValueIsNeitherHeldNorClosedAndZeroIsAHandle) {
    {
        const Recorded none;
        const Recorded failed(-1);
        const Recorded zero(0);
        EXPECT_FALSE(none);
        EXPECT_FALSE(failed);
        EXPECT_TRUE(zero);
        EXPECT_EQ(failed.get(), -1);
    }
    EXPECT_EQ(closed(), std::vector<int>{0});
}

TEST_F(UniqueHandleTest, EachHandleIsClosedOnceWhereverItIsMoved) {
    {
        Recorded first(3);
        Recorded second(std::move(first));
        EXPECT_FALSE(first);
        EXPECT_EQ(second.get(), 3);
        Recorded third(5);
        third = std::move(second);
        EXPECT_EQ(closed(), std::vector<int>{5});
        EXPECT_EQ(third.get(), 3);
    }
    EXPECT_EQ(closed(), (std::vector<int>{5, 3}));
}

TEST_F(UniqueHandleTest, ReleaseGivesTheHandleUpAndResetClosesTheOldOne) {
    {
        Recorded handle(7);
        EXPECT_EQ(handle.release(), 7);
        EXPECT_FALSE(handle);
        handle.reset(8);
        handle.reset(9);
        EXPECT_EQ(closed(), std::vector<int>{8});
        handle.reset();
        EXPECT_FALSE(handle);
    }
    EXPECT_EQ(closed(), (std::vector<int>{8, 9}));
}

}  // namespace
}  // namespace qarvel_test
