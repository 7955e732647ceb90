#include "core/random.h"

#include <cstdlib>

namespace qs {

int randomDraw() {
    // RAND_MAX + 1 is a power of two here, so every draw is equally likely.
    return std::rand() % (RANDOM_DRAW_MAX + 1);
}

} // namespace qs
