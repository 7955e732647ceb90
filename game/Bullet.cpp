/*
 * Places a shot beside its origin and removes it when it leaves the world or meets a Vorrik or the
 * Boss. The shot marks only itself; the boss counts the hit in its own handler. Deletion follows
 * at the end of the world's update.
 */
#include "Bullet.h"

#include "setup.h"
#include "world/WorldManager.h"

Bullet::Bullet(qs::Vector origin) {
    setSprite("bullet");
    setSolidness(qs::SOFT);
    setType("Bullet");
    setPosition(qs::Vector(origin.getX() + 3.0f, origin.getY()));
    setSpeed(1.0f);
}

int Bullet::eventHandler(const qs::Event* p_event) {
    if (p_event->getType() == qs::OUT_EVENT) {
        onOut();
        return 1;
    }
    if (p_event->getType() == qs::COLLISION_EVENT) {
        onCollision(static_cast<const qs::EventCollision*>(p_event));
        return 1;
    }
    return 0;
}

void Bullet::onOut() {
    qs::WorldManager::getInstance().markForDelete(this);
}

void Bullet::onCollision(const qs::EventCollision* p_collision_event) {
    // The shot may be either object of the event, so both types are tested.
    const std::string type1 = p_collision_event->getObject1()->getType();
    const std::string type2 = p_collision_event->getObject2()->getType();
    if (type1 == "Vorrik" || type2 == "Vorrik") {
        playSound("enemyhit");
        qs::WorldManager::getInstance().markForDelete(this);
    }
    if (type1 == "Boss" || type2 == "Boss") {
        playSound("enemyhit");
        qs::WorldManager::getInstance().markForDelete(this);
    }
}
