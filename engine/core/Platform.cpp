#include "core/Platform.h"

#include <cerrno>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace qs {
namespace platform {

namespace {

struct Simulation {
    bool on = false;
    std::uint32_t now_us = 0;
    long long oversleep_us = 0;
};

Simulation simulation;

void sleepFor(long long ns) {
    if (ns <= 0) return;
    if (simulation.on) {
        advanceSimulatedTime(ns / 1000 + simulation.oversleep_us);
        return;
    }
    timespec wanted{static_cast<time_t>(ns / 1000000000LL), static_cast<long>(ns % 1000000000LL)};
    timespec left{};
    // Signals cut a sleep short; sleep the rest.
    while (nanosleep(&wanted, &left) == -1 && errno == EINTR) wanted = left;
}

} // namespace

// Linux timers already have (much better than) millisecond resolution: nothing to ask for.
bool beginTimerPeriod(int) {
    return true;
}

bool endTimerPeriod(int) {
    return true;
}

void sleepMilliseconds(int ms) {
    sleepFor(static_cast<long long>(ms) * 1000000LL);
}

void sleepMicroseconds(long long us) {
    sleepFor(us * 1000LL);
}

std::uint32_t clockMicroseconds() {
    if (simulation.on) return simulation.now_us;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::uint64_t ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                       static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<std::uint32_t>(ms * 1000u);
}

void simulateTime(bool on, std::uint32_t start_us) {
    simulation.on = on;
    simulation.now_us = start_us;
    simulation.oversleep_us = 0;
}

void advanceSimulatedTime(long long us) {
    simulation.now_us += static_cast<std::uint32_t>(us);
}

void setSimulatedOversleep(long long oversleep_us) {
    simulation.oversleep_us = oversleep_us;
}

std::string workingDirectory(std::size_t max_length) {
    std::vector<char> buffer(max_length + 1);
    if (!getcwd(buffer.data(), buffer.size())) return "";
    return buffer.data();
}

} // namespace platform
} // namespace qs
