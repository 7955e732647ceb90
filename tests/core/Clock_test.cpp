#include <gtest/gtest.h>

#include "core/Clock.h"
#include "core/Platform.h"

namespace {

TEST(Clock, SplitKeepsDeltaRestarts) {
    qs::platform::simulateTime(true, 5000);
    qs::Clock clock;
    qs::platform::advanceSimulatedTime(3000);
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
    qs::platform::advanceSimulatedTime(5000);
    EXPECT_EQ(clock.split(), 5000);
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

} // namespace
