#ifndef GAME_BULLET_H
#define GAME_BULLET_H

#include "core/Vector.h"
#include "world/EventCollision.h"
#include "world/Object.h"

/// The ship's shot: flies until it leaves the world or hits an enemy or the boss.
class Bullet : public qs::Object {
public:
    /// Stands 3 cells right of the origin, still until its creator sets its velocity.
    explicit Bullet(qs::Vector origin);
    int eventHandler(const qs::Event* p_event) override;

    void onOut();
    void onCollision(const qs::EventCollision* p_collision_event);
};

#endif
