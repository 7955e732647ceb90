// Moves: the outcome of every meeting by solidness, the avoiding slide, events to both
// objects in list order, leaving the world, and the collision query.
#include <gtest/gtest.h>

#include <random>

#include "WorldTestSupport.h"
#include "world/EventOut.h"
#include "world/geometry.h"

namespace {

using qs::Box;
using qs::Vector;
using worldtest::journal;
using worldtest::logNow;
using worldtest::names;
using worldtest::Probe;
using Names = std::vector<std::string>;

using Movement = worldtest::WorldTest;

// Runs one move per row in an otherwise empty world. A spectral object on either side means no
// events and a free move; two hard objects refuse; a soft one on either side lets the move
// through, unless the mover has no_soft set and the other is soft.
TEST_F(Movement, OutcomeOfAMeetingBySolidness) {
    struct Case {
        qs::Solidness mover;
        bool no_soft;
        qs::Solidness other;
        int result;
        bool events;
    } cases[] = {
        {qs::HARD, false, qs::HARD, -1, true},    {qs::HARD, false, qs::SOFT, 0, true},
        {qs::HARD, true, qs::SOFT, -1, true},     {qs::HARD, true, qs::HARD, -1, true},
        {qs::SOFT, false, qs::HARD, 0, true},     {qs::SOFT, false, qs::SOFT, 0, true},
        {qs::SOFT, true, qs::SOFT, -1, true},     {qs::SPECTRAL, false, qs::HARD, 0, false},
        {qs::SPECTRAL, true, qs::SOFT, 0, false}, {qs::HARD, false, qs::SPECTRAL, 0, false},
        {qs::SOFT, true, qs::SPECTRAL, 0, false},
    };
    for (const Case& c : cases) {
        journal().clear();
        Probe* p_m = new Probe("m", Vector(5, 5));
        Probe* p_o = new Probe("o", Vector(6, 5));
        p_m->setSolidness(c.mover);
        p_m->setNoSoft(c.no_soft);
        p_o->setSolidness(c.other);
        std::string what =
            std::to_string(c.mover) + (c.no_soft ? " no_soft " : " ") + std::to_string(c.other);
        EXPECT_EQ(world().moveObject(p_m, Vector(6, 5)), c.result) << what;
        EXPECT_EQ(p_m->getPosition(), c.result == 0 ? Vector(6, 5) : Vector(5, 5)) << what;
        Names expected;
        if (c.events) expected = {"m:collision:o", "o:collision:m"};
        EXPECT_EQ(journal(), expected) << what;
        world().markForDelete(p_m);
        world().markForDelete(p_o);
        // Deletion takes effect in update(); without it the old pair would still stand here and be
        // met by the next row's mover.
        world().update();
    }
}

// The hard object settles the result, yet the soft one found first still gets its pair of events,
// and the object at x 8 gets none.
TEST_F(Movement, EveryObjectMetGetsItsEventsInListOrder) {
    Probe* p_m = new Probe("m", Vector(5, 5));
    Probe* p_soft = new Probe("soft", Vector(6, 5.5f));
    new Probe("hard", Vector(6, 4.5f));
    new Probe("far", Vector(8, 5));
    p_soft->setSolidness(qs::SOFT);

    EXPECT_EQ(world().moveObject(p_m, Vector(6, 5)), -1);
    EXPECT_EQ(journal(), (Names{"m:collision:soft", "soft:collision:m", "m:collision:hard",
                                "hard:collision:m"}));
    EXPECT_EQ(p_m->getPosition(), Vector(5, 5));
}

TEST_F(Movement, CollisionEventsCarryTheMoveAndBothObjects) {
    struct Recorder : Probe {
        using Probe::Probe;
        int eventHandler(const qs::Event* p_e) override {
            if (auto p_c = dynamic_cast<const qs::EventCollision*>(p_e)) {
                seen.push_back(*p_c);
            }
            return Probe::eventHandler(p_e);
        }
        std::vector<qs::EventCollision> seen;
    };
    Recorder* p_m = new Recorder("m", Vector(5, 5));
    Recorder* p_o = new Recorder("o", Vector(7, 5));
    // The box starts half a cell to the left and is 0.99 wide, so its right edge comes to 6.01 -
    // 0.5 + 0.99 = 6.5, just on the left edge of the object at 7.
    world().moveObject(p_m, Vector(6.01f, 5));
    ASSERT_EQ(p_m->seen.size(), 1u);
    ASSERT_EQ(p_o->seen.size(), 1u);
    for (const qs::EventCollision& e : {p_m->seen[0], p_o->seen[0]}) {
        EXPECT_EQ(e.getType(), "qs-collision");
        EXPECT_EQ(e.getObject1(), p_m);
        EXPECT_EQ(e.getObject2(), p_o);
        EXPECT_EQ(e.getPosition(), Vector(6.01f, 5));
    }
    qs::EventCollision blank;
    EXPECT_EQ(blank.getObject1(), nullptr);
    EXPECT_EQ(blank.getObject2(), nullptr);
    EXPECT_EQ(blank.getPosition(), Vector(0, 0));
    EXPECT_EQ(qs::EventOut().getType(), "qs-out");
}

TEST_F(Movement, TouchingBoxesMeet) {
    Probe* p_m = new Probe("m", Vector(5, 5));
    Probe* p_o = new Probe("o", Vector(10, 5));
    p_m->setBox(Box(Vector(0, 0), 1, 1));
    p_o->setBox(Box(Vector(0, 0), 1, 1));
    // 9 + 1 = 10 touches the other's left edge and counts as a meeting; 8.99 + 1 = 9.99 does not,
    // so the journal holds just the first move's pair.
    EXPECT_EQ(world().moveObject(p_m, Vector(9, 5)), -1) << "right edge on left edge";
    EXPECT_EQ(world().moveObject(p_m, Vector(8.99f, 5)), 0);
    EXPECT_EQ(journal(), (Names{"m:collision:o", "o:collision:m"}));
}

// The outcome is decided after the events are sent: two hard objects would refuse, but the one met
// turns spectral in its handler and the mover passes.
TEST_F(Movement, AHandlerCanChangeTheOutcomeOfItsOwnMove) {
    struct Ghosting : Probe {
        using Probe::Probe;
        int eventHandler(const qs::Event* p_e) override {
            setSolidness(qs::SPECTRAL);
            return Probe::eventHandler(p_e);
        }
    };
    Probe* p_m = new Probe("m", Vector(5, 5));
    new Ghosting("g", Vector(6, 5));
    EXPECT_EQ(world().moveObject(p_m, Vector(6, 5)), 0);
    EXPECT_EQ(journal(), (Names{"m:collision:g", "g:collision:m"}));
}

TEST_F(Movement, AnAvoidingObjectSlidesAlongTheFaceItMeets) {
    Probe* p_m = new Probe("m", Vector(5, 9));
    Probe* p_o = new Probe("o", Vector(5, 10));
    p_m->setAvoidCollisions(true);
    p_m->setVelocity(Vector(0.75f, 1));
    EXPECT_EQ(qs::getNormal(p_m, p_o), Vector(0, -1));
    world().update();
    // The part of the velocity along the normal is dropped, leaving the x direction, and the full
    // speed goes into it: the length of (0.75, 1) is 1.25, so x goes from 5 to 6.25.
    EXPECT_EQ(p_m->getPosition(), Vector(6.25f, 9));
    EXPECT_TRUE(journal().empty()) << "the obstacle gets no event";

    // Straight down onto the top: the slide has no direction left and the object stays.
    p_m->setPosition(Vector(5, 9));
    p_m->setVelocity(Vector(0, 1));
    // The result is 0 although the object has not moved, so 0 does not prove that the target was
    // reached.
    EXPECT_EQ(world().moveObject(p_m, Vector(5, 10)), 0);
    EXPECT_EQ(p_m->getPosition(), Vector(5, 9));
    EXPECT_TRUE(journal().empty());
}

TEST_F(Movement, ASlideMeetsSoftObjectsButNotHardOnes) {
    Probe* p_m = new Probe("m", Vector(5, 9));
    new Probe("o", Vector(5, 10));
    // Stands where the slide will end, and clear of the first target: its lower edge is at 9.49,
    // while the mover's box at y 10 starts at 9.5.
    Probe* p_soft = new Probe("soft", Vector(6.25f, 9));
    p_soft->setSolidness(qs::SOFT);
    p_m->setAvoidCollisions(true);
    p_m->setVelocity(Vector(0.75f, 1));
    // The slide is worked out from the velocity, so the object ends at (6.25, 9), not at x 5.75 of
    // the target asked for.
    EXPECT_EQ(world().moveObject(p_m, Vector(5.75f, 10)), 0);
    EXPECT_EQ(p_m->getPosition(), Vector(6.25f, 9));
    EXPECT_EQ(journal(), (Names{"m:collision:soft", "soft:collision:m"}));

    journal().clear();
    qs::LogManager::getInstance().setLogLevel(5);
    p_m->setPosition(Vector(5, 9));
    p_soft->setSolidness(qs::HARD);
    // The end of the slide is checked in turn; a second hard object there gives -1 and puts
    // nothing in the journal, unlike an ordinary refusal.
    EXPECT_EQ(world().moveObject(p_m, Vector(5.75f, 10)), -1);
    EXPECT_EQ(p_m->getPosition(), Vector(5, 9));
    EXPECT_TRUE(journal().empty());
    EXPECT_TRUE(qstest::hasLine(logNow(), "WorldManager::moveObject(): Double collision. Object "
                                          "(avoid obstacles) cannot move."));
}

// Sliding needs a hard mover, a hard obstacle and the avoid flag together. Each row lacks one of
// the three, so it falls back on the ordinary outcome, with events for both objects.
TEST_F(Movement, OnlyHardAvoidingMoversSlide) {
    struct Case {
        qs::Solidness mover;
        qs::Solidness other;
        bool avoid;
        int result;
    } cases[] = {
        {qs::SOFT, qs::HARD, true, 0}, // soft movers go through
        {qs::HARD, qs::SOFT, true, 0}, // only hard obstacles are slid along
        {qs::HARD, qs::HARD, false, -1},
    };
    for (const Case& c : cases) {
        journal().clear();
        Probe* p_m = new Probe("m", Vector(5, 9));
        Probe* p_o = new Probe("o", Vector(5, 10));
        p_m->setSolidness(c.mover);
        p_o->setSolidness(c.other);
        p_m->setAvoidCollisions(c.avoid);
        p_m->setVelocity(Vector(0.75f, 1));
        EXPECT_EQ(world().moveObject(p_m, Vector(5.75f, 10)), c.result);
        EXPECT_EQ(journal(), (Names{"m:collision:o", "o:collision:m"}));
        world().markForDelete(p_m);
        world().markForDelete(p_o);
        world().update();
    }
}

// In each row the mover's position plus its velocity gives the other's position, as (3, 8) + (2,
// 2) = (5, 10), so only the side of approach differs. A corner gives both components, and that
// normal is not of unit length.
TEST_F(Movement, NormalsByTheSideMet) {
    struct Case {
        Vector mover, velocity, other, normal;
    } cases[] = {
        {Vector(5, 9), Vector(0, 1), Vector(5, 10), Vector(0, -1)},   // from above
        {Vector(5, 11), Vector(0, -1), Vector(5, 10), Vector(0, 1)},  // from below
        {Vector(4, 10), Vector(1, 0), Vector(5, 10), Vector(-1, 0)},  // from the left
        {Vector(6, 10), Vector(-1, 0), Vector(5, 10), Vector(1, 0)},  // from the right
        {Vector(3, 8), Vector(2, 2), Vector(5, 10), Vector(-1, -1)},  // a corner
        {Vector(7, 12), Vector(-2, -2), Vector(5, 10), Vector(1, 1)}, // the opposite corner
    };
    for (const Case& c : cases) {
        Probe* p_m = new Probe("m", c.mover);
        Probe* p_o = new Probe("o", c.other);
        p_m->setVelocity(c.velocity);
        EXPECT_EQ(qs::getNormal(p_m, p_o), c.normal) << c.mover.toString();
        world().markForDelete(p_m);
        world().markForDelete(p_o);
        world().update();
    }

    // Far apart: no side is found.
    Probe* p_m = new Probe("m", Vector(1, 1));
    Probe* p_o = new Probe("o", Vector(40, 10));
    EXPECT_EQ(qs::getNormal(p_m, p_o), Vector(0, 0));
    EXPECT_TRUE(qstest::hasLine(logNow(), "getNormal(): collision not detected. Returning (0,0)."));
}

// Only the step from inside to outside sends the event; moves that stay outside, or come back in,
// are silent. The object is spectral and alone, so nothing else reaches the journal.
TEST_F(Movement, LeavingTheWorldIsReportedOnceOnTheMoveThatLeaves) {
    Probe* p_o = new Probe("o", Vector(78, 5));
    p_o->setSolidness(qs::SPECTRAL);
    // Left edge 80.5 - 0.5 = 80 still counts as inside; at 80.51 it is 80.01 and the object is
    // out.
    EXPECT_EQ(world().moveObject(p_o, Vector(80.5f, 5)), 0);
    EXPECT_TRUE(journal().empty()) << "its box still touches the edge at 80";
    world().moveObject(p_o, Vector(80.51f, 5));
    EXPECT_EQ(journal(), Names{"o:qs-out"});
    world().moveObject(p_o, Vector(90, 5));
    world().moveObject(p_o, Vector(85, 5));
    EXPECT_EQ(journal(), Names{"o:qs-out"}) << "outside to outside sends nothing";
    world().moveObject(p_o, Vector(40, 5));
    world().moveObject(p_o, Vector(40, -3));
    EXPECT_EQ(journal(), (Names{"o:qs-out", "o:qs-out"}));
}

TEST_F(Movement, ARefusedMoveDoesNotLeaveTheWorld) {
    Probe* p_o = new Probe("o", Vector(79, 5));
    new Probe("wall", Vector(82, 5));
    p_o->setBox(Box(Vector(0, 0), 1, 1));
    // The target lies past the edge at 80, but the wall's box from 81.5 to 82.49 refuses it; the
    // object stays inside and no qs-out follows.
    EXPECT_EQ(world().moveObject(p_o, Vector(81.5f, 5)), -1);
    EXPECT_EQ(journal(), (Names{"o:collision:wall", "wall:collision:o"}));
}

TEST_F(Movement, TheCollisionQuery) {
    Probe* p_m = new Probe("m", Vector(5, 5));
    Probe* p_spectral = new Probe("spectral", Vector(5, 5));
    p_spectral->setSolidness(qs::SPECTRAL);
    Probe* p_off = new Probe("off", Vector(5, 5));
    p_off->setActive(false);
    new Probe("a", Vector(5, 5));
    Probe* p_soft = new Probe("soft", Vector(5.9f, 5));
    p_soft->setSolidness(qs::SOFT);
    p_m->setSolidness(qs::SPECTRAL);
    EXPECT_EQ(names(world().getCollisions(p_m, Vector(5, 5))), (Names{"a", "soft"}))
        << "never itself, inactive or spectral objects; its own solidness does not matter";
    // The query takes the place asked about, not the object's own: at 6.8 the left edge is 6.3,
    // which the soft object's right edge at 6.39 still reaches and a's at 5.49 does not.
    EXPECT_EQ(names(world().getCollisions(p_m, Vector(6.8f, 5))), Names{"soft"});
    EXPECT_TRUE(world().getCollisions(nullptr, Vector(5, 5)).isEmpty());
    EXPECT_EQ(world().moveObject(nullptr, Vector(5, 5)), -1);
}

// The collision query answers from a spatial index; this checks it against a plain scan of
// the solid list through every kind of change an object can go through.
TEST_F(Movement, TheCollisionQueryMatchesAScanOfTheSolidList) {
    std::mt19937 random(17);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    std::vector<qs::Object*> objects;
    for (int i = 0; i < 300; i++) {
        qs::Object* p_o = new qs::Object();
        p_o->setPosition(Vector(uniform(-5, 85), uniform(-5, 29)));
        objects.push_back(p_o);
    }
    // The reference answer: tests each solid object except the asker against the box at the given
    // place, in list order, without the index.
    auto scan = [&](qs::Object* p_o, Vector where) {
        qs::ObjectList solid = graph().solidObjects(), found;
        Box box = qs::getWorldBox(p_o, where);
        for (int i = 0; i < solid.getCount(); i++) {
            if (solid[i] != p_o && qs::boxIntersectsBox(qs::getWorldBox(solid[i]), box))
                found.insert(solid[i]);
        }
        return found;
    };
    // Besides the default box: a larger one, one half the world wide, an empty one, one with
    // negative width, and a full unit box that touches its neighbours' edges. The case below picks
    // by % 6, so the two must change together.
    const Box boxes[] = {
        Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f),
        Box(Vector(-2, -1), 4, 2),
        Box(Vector(-20, -1), 40, 3),
        Box(Vector(0, 0), 0, 0),
        Box(Vector(1, 1), -2, 0.5f),
        Box(Vector(-0.5f, -0.5f), 1, 1),
    };
    int compared = 0, met = 0;
    for (int round = 0; round < 4000; round++) {
        qs::Object* p_o = objects[random() % objects.size()];
        switch (random() % 9) {
        case 0:
        case 1:
        case 2:
            p_o->setPosition(p_o->getPosition() + Vector(uniform(-2, 2), uniform(-2, 2)));
            break;
        case 3:
            p_o->setBox(boxes[random() % 6]);
            break;
        case 4: {
            qs::Animation animation = p_o->getAnimation();
            p_o->setAnimation(animation, true);
            break;
        }
        case 5:
            p_o->setSolidness(static_cast<qs::Solidness>(random() % 3));
            break;
        case 6:
            p_o->setActive(random() % 4 != 0);
            break;
        case 7:
            world().moveObject(p_o, Vector(uniform(0, 80), uniform(0, 24)));
            break;
        default: {
            // Replace an object by a new one.
            auto it = std::find(objects.begin(), objects.end(), p_o);
            // The update deletes the old object, so its slot in the list must be filled again
            // before the list is used; the iterator was found while the pointer was still good.
            world().markForDelete(p_o);
            world().update();
            *it = new qs::Object();
            (*it)->setPosition(Vector(uniform(0, 80), uniform(0, 24)));
            break;
        }
        }
        qs::Object* p_asker = objects[random() % objects.size()];
        Vector where(uniform(-5, 85), uniform(-5, 29));
        // Odd rounds ask about the object's present place, even ones about a random place that may
        // lie outside the world.
        if (round % 2) where = p_asker->getPosition();
        qs::ObjectList expected = scan(p_asker, where);
        ASSERT_TRUE(world().getCollisions(p_asker, where) == expected) << "round " << round;
        compared++;
        met += expected.getCount();
    }
    EXPECT_EQ(compared, 4000);
    // Two empty answers also agree, so the number of objects met has to be checked too.
    EXPECT_GT(met, 1000) << "the worlds were crowded enough to meet often";
}

} // namespace
