#ifndef GAME_EXPLOSION_H
#define GAME_EXPLOSION_H

#include "world/Object.h"

/// A one-shot animation where an enemy or the boss was destroyed; lives one step per frame
/// of its sprite.
class Explosion : public qs::Object {
public:
    Explosion();
    int eventHandler(const qs::Event* p_event) override;

    int getStepsLeft() const { return steps_left; }
    void onStep();

private:
    int steps_left; ///< steps until the explosion removes itself
};

#endif
