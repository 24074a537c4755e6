// A test executable that waits to be ended: the run that ends it must not count as passed.
#include <gtest/gtest.h>
#include <win32_api.h>

TEST(WaitingTest, WaitsToBeEnded) {
    Sleep(60 * 1000);
    ADD_FAILURE() << "was not ended";
}
