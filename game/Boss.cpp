/*
 * Drives the boss from step and collision events. Each step puts it back in place, counts down
 * and, when a fan is due, fires thirteen EnemyBullet shots. A collision with a Bullet costs a hit
 * point or destroys the boss, and one with the Hero ends the game. Removal goes through
 * markForDelete and the 1000 points are sent from the destructor, so they arrive when the object
 * is deleted, not at the hit.
 */
#include "Boss.h"

#include "EnemyBullet.h"
#include "Explosion.h"
#include "GameOver.h"
#include "effects/EventView.h"
#include "setup.h"
#include "world/WorldManager.h"

Boss::Boss() : fire_countdown(25), fire_interval(25), hit_points(400) {
    setSprite("boss");
    setType("Boss");
    setVelocity(qs::Vector(0.0f, 0.0f));
    holdPosition();
    registerInterest(qs::STEP_EVENT);
    // Being placed can land the boss on a shot already in flight; that hit does not count.
    hit_points = 400;
}

Boss::~Boss() {
    qs::EventView points("Points", 1000, true);
    qs::WorldManager::getInstance().onEvent(&points);
}

int Boss::eventHandler(const qs::Event* p_event) {
    if (p_event->getType() == qs::STEP_EVENT) {
        onStep();
        return 1;
    }
    if (p_event->getType() == qs::COLLISION_EVENT) {
        onCollision(static_cast<const qs::EventCollision*>(p_event));
        return 1;
    }
    return 0;
}

void Boss::holdPosition() {
    auto& world = qs::WorldManager::getInstance();
    // Integer halves drop fractions: an 80 by 24 boundary gives (40, 5).
    const int x = static_cast<int>(world.getBoundary().getHorizontal()) / 2;
    const int y = static_cast<int>(world.getBoundary().getVertical()) / 2 - 7;
    world.moveObject(this, qs::Vector(static_cast<float>(x), static_cast<float>(y)));
}

void Boss::onStep() {
    holdPosition();
    // Counting comes before firing, so an interval of 25 gives fans on steps 25, 50 and so on.
    if (fire_countdown > 0) fire_countdown--;
    fireSpread();
}

void Boss::fireSpread() {
    if (fire_countdown > 0) return;
    fire_countdown = fire_interval;

    qs::randomDraw();
    qs::randomDraw();
    const float k[6] = {-10.0f, -5.0f, -1.0f, 1.0f, 5.0f, 10.0f};
    float o[6];
    for (int i = 0; i < 6; i++) {
        // A fraction of 0.5 with a k of -10 gives -4.95, and the mirrored shot gets 4.95.
        const float spread = randomFraction() * k[i];
        o[i] = static_cast<float>(static_cast<double>(spread) + 0.05);
    }

    // Pairs mirrored about the boss, with the middle shot between the second and third pair.
    const float dx[13] = {o[0], -o[0], o[1], -o[1], 0.0f, o[2], -o[2],
                          o[3], -o[3], o[4], -o[4], o[5], -o[5]};
    // EnemyBullet adds 3 to x, so the fan is centred 3 cells right of the boss's position.
    const qs::Vector here = getPosition();
    EnemyBullet* shot[13];
    for (int i = 0; i < 13; i++)
        shot[i] = new EnemyBullet(qs::Vector(here.getX() + dx[i], here.getY()));

    for (int i = 0; i < 13; i++) {
        if (i == 4) continue;
        const float vy = static_cast<float>(static_cast<double>(randomFraction()) * 0.2 + 0.1);
        // Shots 1, 3, 6, 8, 10 and 12 (the +o side) drift left, their mirrors right.
        const bool plus_side = i < 4 ? i % 2 == 0 : i % 2 == 1;
        const float u = randomFraction();
        const float signed_u = plus_side ? -u : u;
        // The 0.05 is added after the sign: a u of 0.5 gives -0.45 on the plus side and 0.55 on
        // the other.
        const float vx = static_cast<float>(static_cast<double>(signed_u) + 0.05);
        shot[i]->setVelocity(qs::Vector(vx, vy));
    }
    shot[4]->setVelocity(qs::Vector(0.0f, 0.2f));
}

void Boss::onCollision(const qs::EventCollision* p_collision_event) {
    qs::Object* p_obj1 = p_collision_event->getObject1();
    qs::Object* p_obj2 = p_collision_event->getObject2();
    const std::string type1 = p_obj1->getType();
    const std::string type2 = p_obj2->getType();
    auto& world = qs::WorldManager::getInstance();
    if (type1 == "Bullet" || type2 == "Bullet") {
        // Starting from 400, hits 1 to 400 end here; hit 401 finds zero and goes on to destroy the
        // boss.
        if (hit_points > 0) {
            hit_points--;
            return;
        }
        // Deletion waits for the end of the update, so getPosition below still reads a live
        // object.
        world.markForDelete(this);
        Explosion* p_explosion = new Explosion;
        p_explosion->setPosition(getPosition());
        playSound("explode");
        new GameOver(true);
    }
    if (type1 == "Hero" || type2 == "Hero") {
        playSound("game over");
        new GameOver(false);
        world.markForDelete(p_obj1);
        world.markForDelete(p_obj2);
    }
}
