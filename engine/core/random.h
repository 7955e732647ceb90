#ifndef QS_RANDOM_H
#define QS_RANDOM_H

namespace qs {

const int RANDOM_DRAW_MAX = 32767;

/// The next pseudo-random draw, 0 to RANDOM_DRAW_MAX, from the generator the game manager
/// seeds at start-up.
int randomDraw();

} // namespace qs

#endif
