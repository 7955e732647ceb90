#ifndef GAME_BOSS_H
#define GAME_BOSS_H

#include "world/EventCollision.h"
#include "world/Object.h"

/// The boss: holds its place above the middle of the world, fires fans of thirteen shots,
/// absorbs 400 hits and is destroyed by the next.
class Boss : public qs::Object {
public:
    Boss();
    /// Worth 1000 points.
    ~Boss() override;
    int eventHandler(const qs::Event* p_event) override;

    int getHitPoints() const { return hit_points; }

    void holdPosition();
    void onStep();
    void fireSpread();
    void onCollision(const qs::EventCollision* p_collision_event);

private:
    int fire_countdown; ///< steps until the next fan may be fired
    int fire_interval;  ///< steps between fans
    int hit_points;     ///< hits still absorbed before a hit destroys the boss
};

#endif
