#include "core/Clock.h"

#include "core/Platform.h"

namespace qs {

namespace {

// Wrap-around difference read as signed: true elapsed time for intervals below 2^31 us.
int elapsed(std::uint32_t from, std::uint32_t to) {
    return static_cast<std::int32_t>(to - from);
}

} // namespace

Clock::Clock() : previous_time(platform::clockMicroseconds()) {}

int Clock::delta() {
    std::uint32_t now = platform::clockMicroseconds();
    int result = elapsed(previous_time, now);
    previous_time = now;
    return result;
}

int Clock::split() const {
    return elapsed(previous_time, platform::clockMicroseconds());
}

} // namespace qs
