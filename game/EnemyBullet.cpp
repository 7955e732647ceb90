/*
 * Places an enemy shot and removes it when it leaves the world, at a nuke event or on touching the
 * Hero. Touching the Hero also plays a sound, creates a GameOver and marks the Hero. Each removal
 * is a mark that the world acts on at the end of its update.
 */
#include "EnemyBullet.h"

#include "EventNuke.h"
#include "GameOver.h"
#include "setup.h"
#include "world/WorldManager.h"

EnemyBullet::EnemyBullet(qs::Vector origin) {
    setSprite("enemy-bullet");
    setSolidness(qs::SOFT);
    setType("EnemyBullet");
    setPosition(qs::Vector(origin.getX() + 3.0f, origin.getY()));
    setSpeed(0.25f);
    // Nuke events need this registration; out-of-bounds and collision events arrive without one.
    registerInterest(NUKE_EVENT);
}

int EnemyBullet::eventHandler(const qs::Event* p_event) {
    const std::string type = p_event->getType();
    if (type == qs::OUT_EVENT) {
        onOut();
        return 1;
    }
    if (type == NUKE_EVENT) {
        qs::WorldManager::getInstance().markForDelete(this);
        return 1;
    }
    if (type == qs::COLLISION_EVENT) {
        onCollision(static_cast<const qs::EventCollision*>(p_event));
        return 1;
    }
    return 0;
}

void EnemyBullet::onOut() {
    qs::WorldManager::getInstance().markForDelete(this);
}

void EnemyBullet::onCollision(const qs::EventCollision* p_collision_event) {
    qs::Object* p_obj1 = p_collision_event->getObject1();
    qs::Object* p_obj2 = p_collision_event->getObject2();
    if (p_obj1->getType() != "Hero" && p_obj2->getType() != "Hero") return;
    playSound("game over");
    new GameOver(false);
    auto& world = qs::WorldManager::getInstance();
    world.markForDelete(p_obj1);
    world.markForDelete(p_obj2);
}
