/*
 * Keeps a stream of enemies coming. Each one flies left, fires on a countdown and is placed again
 * when it passes the left edge. A bullet hit deletes it and creates one replacement, while contact
 * with the ship ends the game through GameOver. The going flag links hits and sweeps, so an enemy
 * that is already leaving cannot be replaced twice.
 */
#include "Vorrik.h"

#include "EnemyBullet.h"
#include "EventNuke.h"
#include "Explosion.h"
#include "GameOver.h"
#include "effects/EventView.h"
#include "setup.h"
#include "world/WorldManager.h"

Vorrik::Vorrik() : fire_countdown(50), fire_interval(50), going(false) {
    setSprite("vorrik");
    setType("Vorrik");
    setVelocity(qs::Vector(-1.0f, 0.0f));
    placeAtStart();
    registerInterest(qs::STEP_EVENT);
    // A wipe leaves the enemies where they are: the interest is there, the handler ignores it.
    registerInterest(NUKE_EVENT);
}

Vorrik::~Vorrik() {
    // The label is the view string set by Points, which is how the event finds the score.
    qs::EventView points("Points", 10, true);
    qs::WorldManager::getInstance().onEvent(&points);
}

int Vorrik::eventHandler(const qs::Event* p_event) {
    const std::string type = p_event->getType();
    if (type == qs::OUT_EVENT) {
        onOut();
        return 1;
    }
    if (type == qs::STEP_EVENT) {
        onStep();
        return 1;
    }
    if (type == qs::COLLISION_EVENT) {
        onCollision(static_cast<const qs::EventCollision*>(p_event));
        return 1;
    }
    return 0;
}

void Vorrik::placeAtStart() {
    auto& world = qs::WorldManager::getInstance();
    const int w = static_cast<int>(world.getBoundary().getHorizontal());
    const int h = static_cast<int>(world.getBoundary().getVertical()) / 2;
    // For an 80 by 24 world x falls in 83 to 162 and y in 4 to 11, the upper half; x then moves
    // right by whole cells until the place is free.
    float x = static_cast<float>(w + qs::randomDraw() % w) + 3.0f;
    const float y = static_cast<float>(qs::randomDraw() % (h - 4)) + 4.0f;
    while (!world.getCollisions(this, qs::Vector(x, y)).isEmpty()) x += 1.0f;
    world.moveObject(this, qs::Vector(x, y));
}

void Vorrik::onOut() {
    // An enemy still waiting beyond the right edge is outside too, but must be left to fly in.
    if (getPosition().getX() < 0.0f) placeAtStart();
}

void Vorrik::onStep() {
    if (fire_countdown > 0) fire_countdown--;
    fire();
}

void Vorrik::fire() {
    if (fire_countdown > 0) return;
    fire_countdown = fire_interval;
    const qs::Vector here = getPosition();
    EnemyBullet* p_first = new EnemyBullet(qs::Vector(here.getX() + 2.5f, here.getY()));
    EnemyBullet* p_second = new EnemyBullet(qs::Vector(here.getX() + 3.5f, here.getY()));
    p_first->setVelocity(qs::Vector(0.05f, 0.1f));
    p_second->setVelocity(qs::Vector(-0.05f, 0.1f));
}

void Vorrik::sweep() {
    going = true;
    qs::WorldManager::getInstance().markForDelete(this);
}

void Vorrik::onCollision(const qs::EventCollision* p_collision_event) {
    qs::Object* p_obj1 = p_collision_event->getObject1();
    qs::Object* p_obj2 = p_collision_event->getObject2();
    const std::string type1 = p_obj1->getType();
    const std::string type2 = p_obj2->getType();
    if (type1 == "Vorrik" && type2 == "Vorrik") return;
    auto& world = qs::WorldManager::getInstance();
    if ((type1 == "Bullet" || type2 == "Bullet") && !going) {
        going = true;
        world.markForDelete(this);
        Explosion* p_explosion = new Explosion;
        p_explosion->setPosition(getPosition());
        playSound("enemydead");
        // Keeps the number of enemies constant during play.
        new Vorrik;
    }
    if (type1 == "Hero" || type2 == "Hero") {
        playSound("game over");
        new GameOver(false);
        // Either object may be the ship, so both are marked instead of testing which.
        world.markForDelete(p_obj1);
        world.markForDelete(p_obj2);
    }
}
