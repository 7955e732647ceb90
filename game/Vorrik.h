#ifndef GAME_VORRIK_H
#define GAME_VORRIK_H

#include "world/EventCollision.h"
#include "world/Object.h"

/// An enemy: crosses the world leftward from beyond the right edge, drops a pair of shots
/// every 50 steps and comes back in from the right when it leaves on the left.
class Vorrik : public qs::Object {
public:
    Vorrik();
    /// Worth 10 points, however it goes.
    ~Vorrik() override;
    int eventHandler(const qs::Event* p_event) override;

    void placeAtStart();
    void onOut();
    void onStep();
    void fire();
    void onCollision(const qs::EventCollision* p_collision_event);
    /// Marks it for deletion with the rest of the play: shots that still meet it before it
    /// goes bring no replacement, which would outlive the sweep.
    void sweep();

private:
    int fire_countdown; ///< steps until the next pair may be fired
    int fire_interval;  ///< steps between pairs
    // Once shot down or swept it waits for deletion at the end of the update, still meeting
    // the shots that fly on through it; without this each of those meetings would make another
    // enemy.
    bool going;
};

#endif
