// The collision index must not change anything that can be observed: the same world run
// with the index and with the plain scan of the solid list gives the same events, in the
// same order, and the same positions.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

#include "WorldTestSupport.h"
#include "world/EventCollision.h"
#include "world/SpatialIndex.h"

namespace {

using qs::Vector;

/// Turns back when refused, wraps round when it leaves, and writes every event it gets.
class Walker : public qs::Object {
public:
    // The stream is held by reference, so it must outlive the walker; run() shuts the world down
    // before its own stream goes out of scope.
    Walker(int init_number, std::ostringstream& init_out) : number(init_number), out(init_out) {}
    int eventHandler(const qs::Event* p_event) override {
        out << number << ' ' << p_event->getType();
        if (auto p_c = dynamic_cast<const qs::EventCollision*>(p_event)) {
            // The unchecked casts hold because run() fills the world with Walkers only.
            out << ' ' << static_cast<Walker*>(p_c->getObject1())->number << ' '
                << static_cast<Walker*>(p_c->getObject2())->number << ' '
                << p_c->getPosition().toString();
            // Both objects get the event, but only the mover turns back, and only when its number
            // divides by three; other movers keep pressing on and go on making events.
            if (p_c->getObject1() == this && number % 3 == 0) {
                Vector v = getVelocity();
                v.scale(-1);
                setVelocity(v);
            }
        } else if (p_event->getType() == qs::OUT_EVENT) {
            qs::Vector p = getPosition();
            // One world size is added first because fmod keeps the sign of its argument: x -0.5
            // becomes 59.5, and 60.5 becomes 0.5.
            setPosition(Vector(std::fmod(p.getX() + 60, 60.0f), std::fmod(p.getY() + 20, 20.0f)));
        }
        out << '\n';
        return 1;
    }
    int number;
    std::ostringstream& out;
};

std::string run(bool indexed) {
    qs::SpatialIndex::setEnabled(indexed);
    qs::WorldManager& world = qs::WorldManager::getInstance();
    world.shutDown();
    world.startUp();
    world.setBoundary(qs::Box(Vector(0, 0), 60, 20));
    std::ostringstream out;
    // A fixed seed, created anew in each run, so both runs draw the same numbers in the same
    // order.
    std::mt19937 random(5);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    std::vector<Walker*> walkers;
    for (int i = 0; i < 400; i++) {
        Walker* p_w = new Walker(i, out);
        p_w->setPosition(Vector(uniform(0, 60), uniform(0, 20)));
        p_w->setSolidness(i % 7 == 0 ? qs::SPECTRAL : i % 4 == 1 ? qs::SOFT : qs::HARD);
        if (i % 5 == 0) p_w->setBox(qs::Box(Vector(-1.5f, -1), 3, 2));
        // Replaces the box set above when both tests hold, as for walker 55, which ends 18 wide.
        if (i % 11 == 0) p_w->setBox(qs::Box(Vector(-9, -0.5f), 18, 1));
        if (i % 2 == 0) p_w->setVelocity(Vector(uniform(-1, 1), uniform(-1, 1)));
        p_w->setAvoidCollisions(i % 6 == 0);
        p_w->setNoSoft(i % 9 == 0);
        walkers.push_back(p_w);
    }
    for (int step = 0; step < 60; step++) {
        out << "step " << step << '\n';
        world.update();
        if (step % 10 == 9) world.markForDelete(walkers[static_cast<size_t>(step)]);
    }
    for (int i = 0; i < 400; i++) {
        // These walkers, 9, 19 and so on to 59, were marked for deletion in the loop, so their
        // pointers must not be followed.
        if (i % 10 == 9 && i < 60) continue;
        out << i << ' ' << walkers[static_cast<size_t>(i)]->getPosition().toString() << '\n';
    }
    world.shutDown();
    qs::SpatialIndex::setEnabled(true);
    return out.str();
}

using CollisionIndex = worldtest::WorldTest;

TEST_F(CollisionIndex, GivesTheSameWorldAsAScan) {
    std::string with_index = run(true);
    std::string with_scan = run(false);
    // Steps and final positions alone give 60 + 394 = 454 lines, so the rest must be events;
    // without them two runs could agree by doing nothing.
    EXPECT_GT(std::count(with_index.begin(), with_index.end(), '\n'), 5000)
        << "a busy world, with many events";
    EXPECT_NE(with_index.find("qs-collision"), std::string::npos);
    EXPECT_NE(with_index.find("qs-out"), std::string::npos);
    EXPECT_TRUE(with_index == with_scan);
    world().startUp();
}

} // namespace
