#ifndef QS_TRUNCATED_H
#define QS_TRUNCATED_H

#include <limits>

namespace qs {

/// f truncated toward zero, held within the int range (NaN gives 0).
inline int truncated(float f) {
    if (!(f == f)) return 0;
    if (f >= 2147483647.0f) return std::numeric_limits<int>::max();
    if (f <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(f);
}

} // namespace qs

#endif
