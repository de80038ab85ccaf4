/*
 * Checks that PosixSleeper::sleepFor returns true after a full wait, and false when a stop is
 * requested before or during the wait.
 */
#include "platform/Sleeper.h"

#include <gtest/gtest.h>
#include <thread>

using namespace platform;

TEST(PosixSleeper, StopRequestEndsTheWait)
{
    PosixSleeper sleeper;
    EXPECT_TRUE(sleeper.sleepFor(std::chrono::milliseconds(1), std::stop_token {}));

    std::stop_source already;
    already.request_stop();
    EXPECT_FALSE(sleeper.sleepFor(std::chrono::hours(1), already.get_token()));

    // A stop requested while the thread waits wakes it.
    std::jthread waiter([&](std::stop_token stop) { EXPECT_FALSE(sleeper.sleepFor(std::chrono::hours(1), stop)); });
    // The jthread joins on destruction, so a one-hour wait that ignored the stop would hang the
    // test.
    waiter.request_stop();
}
