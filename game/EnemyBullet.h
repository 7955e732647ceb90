#ifndef GAME_ENEMY_BULLET_H
#define GAME_ENEMY_BULLET_H

#include "core/Vector.h"
#include "world/EventCollision.h"
#include "world/Object.h"

/// A shot of an enemy or of the boss: ends the game when it touches the ship, and goes at a
/// wipe or when it leaves the world.
class EnemyBullet : public qs::Object {
public:
    /// Stands 3 cells right of the origin, still until its creator sets its velocity.
    explicit EnemyBullet(qs::Vector origin);
    int eventHandler(const qs::Event* p_event) override;

    void onOut();
    void onCollision(const qs::EventCollision* p_collision_event);
};

#endif
