#ifndef QS_CLOCK_H
#define QS_CLOCK_H

#include <cstdint>

namespace qs {

/// A microsecond stopwatch at millisecond resolution: delta restarts it, split does not.
class Clock {
public:
    Clock();

    /// Microseconds since construction or the last delta; restarts the clock.
    int delta();
    /// Microseconds since construction or the last delta.
    int split() const;

private:
    std::uint32_t previous_time; ///< the reading at construction or the last delta
};

} // namespace qs

#endif
