// Path finding inside the real game loop, headless: the loop gives the path manager its
// share of each step, and an object finds its way around hard walls to its goal.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/EventStep.h"
#include "core/GameManager.h"
#include "core/Platform.h"
#include "core/utility.h"
#include "path/EventPath.h"
#include "path/PathFind.h"
#include "path/PathManager.h"
#include "world/Object.h"
#include "world/WorldManager.h"
#include "world/geometry.h"

namespace {

/// Watches every step; ends the game once the check holds or the steps run out.
class Referee : public qs::Object {
public:
    Referee(std::function<bool(int)> done, int max_steps) : done(done), max_steps(max_steps) {
        setSolidness(qs::SPECTRAL);
        setPosition(qs::Vector(0, 23));
        registerInterest(qs::STEP_EVENT);
    }

    int eventHandler(const qs::Event* p_e) override {
        if (p_e->getType() != qs::STEP_EVENT) return qs::Object::eventHandler(p_e);
        int step = dynamic_cast<const qs::EventStep*>(p_e)->getStepCount();
        steps = step;
        if (done(step) || step >= max_steps) qs::GameManager::getInstance().setGameOver(true);
        return 1;
    }

    int steps = 0;

private:
    std::function<bool(int)> done;
    int max_steps;
};

class GameLoopPathTest : public ::testing::Test {
protected:
    void TearDown() override { qs::GameManager::getInstance().shutDown(); }

    static qs::Object* block(int x, int y) {
        qs::Object* p_o = new qs::Object();
        p_o->setPosition(qs::Vector(static_cast<float>(x), static_cast<float>(y)));
        return p_o;
    }
};

TEST_F(GameLoopPathTest, AnObjectWalksAroundWallsToItsGoal) {
    qstest::writeHeadlessConfig("frame_time:10,");
    ASSERT_EQ(qs::GameManager::getInstance().startUp(), 0);

    // Two walls: one from the top with a gap at the bottom, one from the bottom with a gap
    // at the top, so the way winds through the whole world.
    std::vector<qs::Object*> walls;
    for (int y = 0; y < 20; ++y) walls.push_back(block(25, y));
    for (int y = 5; y < 24; ++y) walls.push_back(block(50, y));

    qs::Object* p_walker = new qs::Object();
    p_walker->setPosition(qs::Vector(10, 10));
    p_walker->setSpeed(1);
    const qs::Vector goal(70, 12);
    p_walker->pathTo(goal);

    int touched_wall = 0;
    Referee* p_referee = new Referee(
        [&](int) {
            for (qs::Object* p_w : walls)
                if (qs::boxIntersectsBox(qs::getWorldBox(p_walker), qs::getWorldBox(p_w)))
                    ++touched_wall;
            return p_walker->getPosition() == goal && !p_walker->getFollowPath();
        },
        1000);
    qs::GameManager::getInstance().run();

    EXPECT_EQ(p_walker->getPosition(), goal) << "after " << p_referee->steps << " steps";
    EXPECT_LT(p_referee->steps, 1000);
    EXPECT_EQ(p_walker->getPathFind(), nullptr);
    EXPECT_EQ(touched_wall, 0);
    qs::Path path = p_walker->getPath();
    EXPECT_TRUE(path.atEnd());
    EXPECT_EQ(path.getLast(), goal);
    EXPECT_GT(path.getNodes().size(), 60u) << "the way goes round both walls";
}

TEST_F(GameLoopPathTest, SearchesGetTheLeastShareWhenTheStepHasNoTimeLeft) {
    qstest::writeHeadlessConfig("frame_time:33,");
    ASSERT_EQ(qs::GameManager::getInstance().startUp(), 0);
    ASSERT_EQ(qs::PathManager::getInstance().getMinCycleTime(), 3);
    qs::platform::simulateTime(true, 1000000);

    qs::Object* p_walker = new qs::Object();
    p_walker->setPosition(qs::Vector(4, 4));
    p_walker->pathTo(qs::Vector(6, 5));

    bool found_in_first_step = false;
    new Referee(
        [&](int step) {
            if (step == 0) {
                // Use up the whole step and more: only the minimum remains for the search.
                qs::platform::advanceSimulatedTime(40000);
                return false;
            }
            found_in_first_step = p_walker->getPathFind() == nullptr && p_walker->getFollowPath();
            return true;
        },
        5);
    qs::GameManager::getInstance().run();
    qs::platform::simulateTime(false);
    EXPECT_TRUE(found_in_first_step);
    EXPECT_EQ(qs::toString(p_walker->getPath()), "4 4|5 5|6 5|");
}

/// Takes every path result, keeps its search, and spends a simulated millisecond on each.
class Counter : public qs::Object {
public:
    int eventHandler(const qs::Event* p_e) override {
        if (p_e->getType() != qs::EVENT_TYPE_PATH) return 0;
        ++results;
        qs::platform::advanceSimulatedTime(1000);
        return 1;
    }
    int results = 0;
};

TEST_F(GameLoopPathTest, SearchesGetNineteenTwentiethsOfWhatTheStepLeaves) {
    qstest::writeHeadlessConfig();
    ASSERT_EQ(qs::GameManager::getInstance().startUp(), 0);
    qs::platform::simulateTime(true, 1000000);

    Counter* p_counter = new Counter();
    qs::PathFind search(p_counter, qs::Vector(3, 3), qs::Vector(3, 3));
    ASSERT_EQ(qs::PathManager::getInstance().registerPath(&search), 0);

    std::vector<int> per_step;
    int seen = 0;
    new Referee(
        [&](int step) {
            if (step > 0) per_step.push_back(p_counter->results - seen);
            seen = p_counter->results;
            // The world takes 5 ms in the first step and nothing in the second.
            if (step == 0) qs::platform::advanceSimulatedTime(5000);
            return step == 2;
        },
        5);
    qs::GameManager::getInstance().run();
    qs::platform::simulateTime(false);
    qs::PathManager::getInstance().unregisterPath(&search);

    // 0.95 x (33 - 5) ms = 26.6 ms, and 0.95 x 33 ms = 31.35 ms: one result per millisecond.
    EXPECT_EQ(per_step, (std::vector<int>{26, 31}));
}

} // namespace
