/*
 * Checks the clock's interval readings, the platform's sleeps and the timer slack. The exact
 * figures come from simulated time, which the tests advance by hand or by sleeping; the real-time
 * cases check lower bounds and step size instead. Simulation is a process-wide switch, so each
 * test that turns it on turns it off at its end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <sys/prctl.h>

#include "core/Clock.h"
#include "core/Platform.h"

namespace {

TEST(Clock, SplitKeepsDeltaRestarts) {
    qs::platform::simulateTime(true, 5000);
    qs::Clock clock;
    qs::platform::advanceSimulatedTime(3000);
    // split() leaves the start alone and can be repeated; delta() returns the same 3000 but moves
    // the start, so the next split is 0.
    EXPECT_EQ(clock.split(), 3000);
    EXPECT_EQ(clock.split(), 3000);
    EXPECT_EQ(clock.delta(), 3000);
    EXPECT_EQ(clock.split(), 0);
    qs::platform::advanceSimulatedTime(1000);
    EXPECT_EQ(clock.delta(), 1000);
    qs::platform::simulateTime(false);
}

TEST(Clock, MeasuresAcrossTheWrap) {
    // The reading is 32 bits of microseconds; an interval across the wrap is its true length.
    qs::platform::simulateTime(true, 0xFFFFFFFFu - 1999);
    qs::Clock clock;
    // The clock starts 2000 microseconds before the reading wraps to 0, so this advance ends at
    // reading 3000.
    qs::platform::advanceSimulatedTime(5000);
    EXPECT_EQ(clock.split(), 5000);
    // The split above did not restart the clock, so the two advances add up to the largest 32-bit
    // int.
    qs::platform::advanceSimulatedTime(2147483647 - 5000);
    EXPECT_EQ(clock.delta(), 2147483647) << "the longest supported interval";
    qs::platform::simulateTime(false);
}

TEST(Clock, RealTimeHasMillisecondSteps) {
    qs::Clock clock;
    qs::platform::sleepMilliseconds(3);
    int elapsed = clock.split();
    EXPECT_GE(elapsed, 2000);
    EXPECT_EQ(elapsed % 1000, 0) << "readings are whole milliseconds, counted in microseconds";
}

TEST(Platform, SimulatedSleepsAdvanceTheClock) {
    qs::platform::simulateTime(true, 0);
    qs::platform::setSimulatedOversleep(250);
    qs::Clock clock;
    qs::platform::sleepMilliseconds(2);
    EXPECT_EQ(clock.split(), 2250);
    qs::platform::sleepMilliseconds(0);
    EXPECT_EQ(clock.split(), 2250) << "no sleep, no oversleep";
    qs::platform::simulateTime(false);
}

TEST(Platform, RealSleepsNeverEndEarly) {
    // The sleep wakes early by its learned latency and waits out the rest: never short.
    for (int ms : {1, 2, 5, 1, 3, 1, 1, 2}) {
        auto start = std::chrono::steady_clock::now();
        qs::platform::sleepMilliseconds(ms);
        auto slept = std::chrono::steady_clock::now() - start;
        EXPECT_GE(slept, std::chrono::milliseconds(ms));
    }
    auto start = std::chrono::steady_clock::now();
    qs::platform::sleepMicroseconds(300);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::microseconds(300));
}

TEST(Platform, TimerPeriodSetsTheLeastSlackAndRestoresIt) {
    long before = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    // With a slack of 1 already in place, the change made below could not be seen.
    ASSERT_GT(before, 1);
    ASSERT_TRUE(qs::platform::beginTimerPeriod(1));
    EXPECT_EQ(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0), 1);
    ASSERT_TRUE(qs::platform::endTimerPeriod(1));
    EXPECT_EQ(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0), before);
    EXPECT_TRUE(qs::platform::endTimerPeriod(1)) << "nothing left to return";
    EXPECT_EQ(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0), before);
}

} // namespace
