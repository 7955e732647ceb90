#ifndef QS_PLATFORM_H
#define QS_PLATFORM_H

#include <cstdint>
#include <string>

// The one place that talks to the operating system.
namespace qs {
namespace platform {

/// Asks for a timer resolution of `ms` milliseconds; false when refused.
bool beginTimerPeriod(int ms);
/// Returns a resolution asked for with beginTimerPeriod; false when refused.
bool endTimerPeriod(int ms);

/// Sleeps whole milliseconds, never less; nothing for 0 or less.
void sleepMilliseconds(int ms);
/// Sleeps microseconds, never less; nothing for 0 or less.
void sleepMicroseconds(long long us);

/// A monotonic reading in microseconds at millisecond resolution, wrapping at 2^32.
std::uint32_t clockMicroseconds();

/// Simulated time for tests of timing: while on, the clock reads a counter that only
/// advanceSimulatedTime and the sleeps move; each sleep takes `oversleep_us` longer than asked.
void simulateTime(bool on, std::uint32_t start_us = 0);
void advanceSimulatedTime(long long us);
void setSimulatedOversleep(long long oversleep_us);

/// The current working directory, or "" when it does not fit in `max_length` characters.
std::string workingDirectory(std::size_t max_length);

} // namespace platform
} // namespace qs

#endif
