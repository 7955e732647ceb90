#include "core/Platform.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <sys/prctl.h>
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

const long long NS_PER_S = 1000000000LL;

// The timer slack in force before beginTimerPeriod, -1 while none is saved.
long saved_slack = -1;

// How late the kernel wakes a sleeper, learned from past sleeps. The loop's clock counts whole
// milliseconds, so it cannot see this lateness and cannot take it off the next step: it would
// lengthen every step. A sleep therefore wakes this much early and waits out the rest itself.
long long wake_latency_ns = 100000;
// Waiting a little longer than the latency keeps the wake before the deadline most of the time.
const long long WAKE_GUARD_NS = 20000;
// One stall must not make every later sleep wait long.
const long long MAX_WAKE_LATENCY_NS = 1000000;

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * NS_PER_S + now.tv_nsec;
}

void sleepUntil(long long deadline_ns) {
    timespec at{static_cast<time_t>(deadline_ns / NS_PER_S),
                static_cast<long>(deadline_ns % NS_PER_S)};
    // An absolute deadline: a signal that cuts the sleep short just means sleeping again.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

void sleepFor(long long ns) {
    if (ns <= 0) return;
    if (simulation.on) {
        advanceSimulatedTime(ns / 1000 + simulation.oversleep_us);
        return;
    }
    const long long deadline = monotonicNs() + ns;
    const long long early = wake_latency_ns + WAKE_GUARD_NS;
    if (ns > early) {
        const long long wake_at = deadline - early;
        sleepUntil(wake_at);
        long long late = std::min(std::max(monotonicNs() - wake_at, 0LL), MAX_WAKE_LATENCY_NS);
        wake_latency_ns += (late - wake_latency_ns) / 8;
    }
    while (monotonicNs() < deadline) {
    }
}

} // namespace

// Linux timers are finer than a millisecond already, but the kernel lets a sleep run on by the
// thread's timer slack (50 us by default) to batch wake-ups. Asking for a resolution sets the
// slack to its least; returning it restores the slack there was.
bool beginTimerPeriod(int ms) {
    if (ms < 1) return false;
    long slack = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    if (slack < 0 || prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0) != 0) return false;
    if (saved_slack < 0) saved_slack = slack;
    return true;
}

bool endTimerPeriod(int ms) {
    if (ms < 1) return false;
    if (saved_slack < 0) return true;
    // A slack of 0 would ask the kernel for its default instead.
    if (prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(std::max(saved_slack, 1L)), 0, 0, 0) !=
        0)
        return false;
    saved_slack = -1;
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
    std::uint64_t ms = static_cast<std::uint64_t>(monotonicNs()) / 1000000u;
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
