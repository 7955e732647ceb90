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
    // All walkers write to the same stream, so the transcript also records the order of events
    // between objects. The stream must outlive them.
    Walker(int init_number, std::ostringstream& init_out) : number(init_number), out(init_out) {}
    int eventHandler(const qs::Event* p_event) override {
        out << number << ' ' << p_event->getType();
        if (auto p_c = dynamic_cast<const qs::EventCollision*>(p_event)) {
            // The casts to Walker hold because these worlds are filled with walkers only.
            out << ' ' << static_cast<Walker*>(p_c->getObject1())->number << ' '
                << static_cast<Walker*>(p_c->getObject2())->number << ' '
                << p_c->getPosition().toString();
            // Only some walkers turn back, and only as the first object of the event, so a swapped
            // pair or a missed collision changes later movement as well as the transcript.
            if (p_c->getObject1() == this && number % 3 == 0) {
                Vector v = getVelocity();
                v.scale(-1);
                setVelocity(v);
            }
        } else if (p_event->getType() == qs::OUT_EVENT) {
            qs::Vector p = getPosition();
            // fmod keeps the sign of its first argument, so the width is added first: x = -0.5
            // becomes 59.5, and x = 60.25 becomes 0.25.
            setPosition(Vector(std::fmod(p.getX() + 60, 60.0f), std::fmod(p.getY() + 20, 20.0f)));
        }
        out << '\n';
        return 1;
    }
    int number;
    std::ostringstream& out;
};

// Plays one fixed world and returns everything that happened as text, so two runs can be compared
// with ==. Only the index switch differs between them. It ends with the world shut down and the
// index on, so a caller that needs a world must start it again.
std::string run(bool indexed, int count = 400, int steps = 60) {
    qs::SpatialIndex::setEnabled(indexed);
    qs::WorldManager& world = qs::WorldManager::getInstance();
    world.shutDown();
    world.startUp();
    world.setBoundary(qs::Box(Vector(0, 0), 60, 20));
    std::ostringstream out;
    // A new generator with a fixed seed gives both runs the same draws. Any draw that depended on
    // the index would shift all later ones.
    std::mt19937 random(5);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    std::vector<Walker*> walkers;
    for (int i = 0; i < count; i++) {
        Walker* p_w = new Walker(i, out);
        p_w->setPosition(Vector(uniform(0, 60), uniform(0, 20)));
        // The first match wins: 21 fits both tests and becomes spectral, 5 becomes soft and 6
        // hard.
        p_w->setSolidness(i % 7 == 0 ? qs::SPECTRAL : i % 4 == 1 ? qs::SOFT : qs::HARD);
        if (i % 5 == 0) p_w->setBox(qs::Box(Vector(-1.5f, -1), 3, 2));
        // Comes after the smaller box and replaces it where both apply, as for 55. At 18 wide it
        // spans almost a third of the world.
        if (i % 11 == 0) p_w->setBox(qs::Box(Vector(-9, -0.5f), 18, 1));
        if (i % 2 == 0) p_w->setVelocity(Vector(uniform(-1, 1), uniform(-1, 1)));
        p_w->setAvoidCollisions(i % 6 == 0);
        p_w->setNoSoft(i % 9 == 0);
        walkers.push_back(p_w);
    }
    for (int step = 0; step < steps; step++) {
        out << "step " << step << '\n';
        world.update();
        // Marks walkers 9, 19, 29 and so on, each in the step of its own number, so count must be
        // greater than any such step.
        if (step % 10 == 9) world.markForDelete(walkers[static_cast<size_t>(step)]);
    }
    for (int i = 0; i < count; i++) {
        // Skips exactly the walkers marked above, whose pointers may no longer be valid. With 60
        // steps these are 9 to 59; walker 69 was never marked and is written.
        if (i % 10 == 9 && i < steps) continue;
        out << i << ' ' << walkers[static_cast<size_t>(i)]->getPosition().toString() << '\n';
    }
    world.shutDown();
    qs::SpatialIndex::setEnabled(true);
    return out.str();
}

// Writes the list in the order it was returned, so an index that finds the same objects in another
// order fails too.
void report(std::ostringstream& out, const char* what, const qs::ObjectList& list) {
    out << what;
    for (int i = 0; i < list.getCount(); i++) out << ' ' << static_cast<Walker*>(list[i])->number;
    out << '\n';
}

// Objects that come and go in every step, asked about before they are placed and after, made
// soft, spectral, inactive and wide and back again; deleted ones leave their addresses to new
// ones. The index files objects when a query comes, and must still answer as the scan does.
std::string churn(bool indexed) {
    qs::SpatialIndex::setEnabled(indexed);
    qs::WorldManager& world = qs::WorldManager::getInstance();
    world.shutDown();
    world.startUp();
    world.setBoundary(qs::Box(Vector(0, 0), 40, 15));
    std::ostringstream out;
    std::mt19937 random(9);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    std::vector<Walker*> staying;
    for (int i = 0; i < 150; i++) {
        Walker* p_w = new Walker(i, out);
        p_w->setPosition(Vector(uniform(0, 40), uniform(0, 15)));
        if (i % 4 == 1) p_w->setSolidness(qs::SOFT);
        if (i % 2 == 0) p_w->setVelocity(Vector(uniform(-1, 1), uniform(-1, 1)));
        staying.push_back(p_w);
    }
    // Walkers made with an odd k live through one update and are marked in the next step. The list
    // is cleared right after marking, before update() can leave its pointers dangling.
    std::vector<Walker*> next_step;
    for (int step = 0; step < 80; step++) {
        out << "step " << step << '\n';
        for (Walker* p_w : next_step) world.markForDelete(p_w);
        next_step.clear();
        for (int k = 0; k < 30; k++) {
            // Numbers run from 1000 to 8929, clear of the 150 staying walkers and of the burst
            // from 100000 on, so each number in the transcript names one object.
            Walker* p_w = new Walker(1000 + step * 100 + k, out);
            // Asks while the walker is still at its initial position, so the move that follows
            // must not leave a stale place in the index.
            if (k % 3 == 0) report(out, "made", world.getCollisions(p_w, p_w->getPosition()));
            p_w->setPosition(Vector(uniform(0, 40), uniform(0, 15)));
            if (k % 4 == 1) p_w->setSolidness(qs::SOFT);
            // Later settings override earlier ones: k = 17 is made soft and then spectral.
            if (k % 5 == 2) p_w->setSolidness(qs::SPECTRAL);
            if (k % 7 == 3) p_w->setBox(qs::Box(Vector(-4, -1.5f), 8, 3));
            if (k % 6 == 4) p_w->setActive(false);
            if (k % 8 == 5) p_w->setVelocity(Vector(uniform(-1, 1), uniform(-1, 1)));
            if (k % 3 == 0) report(out, "placed", world.getCollisions(p_w, p_w->getPosition()));
            if (k % 9 == 6) p_w->setActive(true);
            if (k % 2 == 0)
                world.markForDelete(p_w);
            else
                next_step.push_back(p_w);
        }
        // 7 and 150 share no factor, so the 80 steps pick 80 different walkers: step 1 takes 7,
        // step 22 takes 154 % 150 = 4.
        Walker* p_s = staying[static_cast<size_t>(step * 7 % 150)];
        switch (step % 4) {
        case 0:
            p_s->setSolidness(qs::SPECTRAL);
            break;
        case 1:
            p_s->setActive(false);
            break;
        case 2:
            p_s->setBox(qs::Box(Vector(-1, -1), 2.5f, 2));
            break;
        default:
            break;
        }
        if (step == 40) {
            // Many come and go with no query between them: those still waiting are kept.
            for (int k = 0; k < 600; k++) {
                // Only every fiftieth, 12 of the 600, gets a wide box and keeps its initial
                // solidness; the others turn spectral before any query. All are marked before the
                // update.
                Walker* p_w = new Walker(100000 + k, out);
                p_w->setPosition(Vector(uniform(0, 40), uniform(0, 15)));
                if (k % 50 == 0)
                    p_w->setBox(qs::Box(Vector(-3, -2), 6, 4));
                else
                    p_w->setSolidness(qs::SPECTRAL);
                world.markForDelete(p_w);
            }
        }
        world.update();
        // The walker was spectral or inactive for one update and returns just before the queries
        // below, which must find it again. The box set in case 2 stays.
        if (step % 4 == 0) p_s->setSolidness(qs::HARD);
        if (step % 4 == 1) p_s->setActive(true);
        // Asks for ten staying walkers at points unrelated to where they stand: walker 45 is tried
        // at (5.5, 0.25).
        for (int i = 0; i < 150; i += 15)
            report(out, "near",
                   world.getCollisions(staying[static_cast<size_t>(i)],
                                       Vector(i % 40 + 0.5f, i % 15 + 0.25f)));
    }
    // Staying walkers are never marked for deletion, so all these pointers are still valid.
    for (Walker* p_w : staying) out << p_w->number << ' ' << p_w->getPosition().toString() << '\n';
    world.shutDown();
    qs::SpatialIndex::setEnabled(true);
    return out.str();
}

using CollisionIndex = worldtest::WorldTest;

TEST_F(CollisionIndex, GivesTheSameWorldAsAScan) {
    std::string with_index = run(true);
    std::string with_scan = run(false);
    // Step and position lines make up only 60 + 394 of the count, so over 4,500 lines must be
    // events.
    EXPECT_GT(std::count(with_index.begin(), with_index.end(), '\n'), 5000)
        << "a busy world, with many events";
    // Two worlds in which nothing happened would also compare as equal, so both kinds of event
    // must occur.
    EXPECT_NE(with_index.find("qs-collision"), std::string::npos);
    EXPECT_NE(with_index.find("qs-out"), std::string::npos);
    EXPECT_TRUE(with_index == with_scan);
    // run() left the world shut down, so it is started again for the fixture.
    world().startUp();
}

TEST_F(CollisionIndex, AgreesWithAScanOnceItsTableHasGrown) {
    // Some 6,000 entries for 2,500 objects: the table grows twice while they are filed.
    std::string with_index = run(true, 2500, 4);
    // Four steps never reach a deletion, so all 2,500 final positions are compared.
    std::string with_scan = run(false, 2500, 4);
    EXPECT_NE(with_index.find("qs-collision"), std::string::npos);
    EXPECT_TRUE(with_index == with_scan);
    world().startUp();
}

TEST_F(CollisionIndex, AgreesWithAScanWhileObjectsComeAndGo) {
    std::string with_index = churn(true);
    std::string with_scan = churn(false);
    EXPECT_NE(with_index.find("qs-collision"), std::string::npos);
    // Matches a query whose first hit has a number beginning with 1, such as 17 or 1003.
    EXPECT_NE(with_index.find("placed 1"), std::string::npos) << "new objects meet others";
    EXPECT_TRUE(with_index == with_scan);
    world().startUp();
}

} // namespace
