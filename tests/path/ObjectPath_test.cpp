// Objects asking for paths and following them: the request, the default handler of the
// result, and the snapping steps along the nodes.
#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "WorldTest.h"
#include "core/Box.h"
#include "core/LogManager.h"
#include "core/utility.h"
#include "path/EventPath.h"
#include "path/Path.h"
#include "path/PathFind.h"
#include "path/PathManager.h"
#include "world/Object.h"
#include "world/WorldManager.h"

namespace {

// Drives a path request by hand, without the game loop: pathTo() registers a search,
// PathManager::cycle() runs it and hands the result to the object's handler, and world updates or
// followPathStep() then move the object. Each test starts with one fresh object.
class ObjectPathTest : public qstest::WorldTest {
protected:
    void SetUp() override {
        qstest::WorldTest::SetUp();
        qs::PathManager::getInstance().setMinCycleTime(0);
        p_o = new qs::Object();
    }

    // Builds a path without any search, so a test can choose the nodes itself.
    static qs::Path pathThrough(std::vector<qs::Vector> nodes) {
        qs::Path path;
        path.setNodes(nodes);
        return path;
    }

    qs::Object* p_o = nullptr;
};

TEST_F(ObjectPathTest, AFoundPathIsTakenAndFollowed) {
    p_o->setPosition(qs::Vector(2, 2));
    p_o->pathTo(qs::Vector(5, 2));
    qs::PathFind* p_search = p_o->getPathFind();
    ASSERT_NE(p_search, nullptr);
    EXPECT_EQ(p_search->getObject(), p_o);
    EXPECT_TRUE(p_o->getAvoidCollisions());
    // A second registration is refused, which shows that pathTo() had already registered the
    // search.
    EXPECT_EQ(qs::PathManager::getInstance().registerPath(p_search), -1) << "already registered";

    qs::PathManager::getInstance().cycle(100);
    EXPECT_EQ(p_o->getPathFind(), nullptr);
    ASSERT_TRUE(p_o->getFollowPath());
    qs::Path path = p_o->getPath();
    EXPECT_EQ(qs::toString(path), "2 2|3 2|4 2|5 2|");

    // Speed 1 reaches each node in one move; the update snaps onto it and aims at the next.
    p_o->setSpeed(1);
    qs::WorldManager& world = qs::WorldManager::getInstance();
    // Four nodes lie one cell apart, so five updates are enough; the bound keeps a follower that
    // does not finish from looping forever.
    for (int i = 0; i < 5 && p_o->getFollowPath(); ++i) world.update();
    EXPECT_FALSE(p_o->getFollowPath());
    EXPECT_EQ(p_o->getPosition(), qs::Vector(5, 2));
    // The object stops at the last node because its direction is cleared, not its speed.
    EXPECT_EQ(p_o->getDirection(), qs::Vector(0, 0));
    EXPECT_EQ(p_o->getSpeed(), 1) << "the speed stays";
}

TEST_F(ObjectPathTest, NoPathFreesTheSearchAndKeepsTheOldPath) {
    qs::Path old = pathThrough({qs::Vector(1, 1), qs::Vector(9, 9)});
    p_o->setPath(old);
    // The x of -5 is outside the world, yet a search is still created; the failure only shows once
    // the manager cycles it.
    p_o->pathTo(qs::Vector(-5, 3));
    ASSERT_NE(p_o->getPathFind(), nullptr);
    qs::PathManager::getInstance().cycle(100);
    EXPECT_EQ(p_o->getPathFind(), nullptr);
    EXPECT_FALSE(p_o->getFollowPath());
    EXPECT_EQ(qs::toString(p_o->getPath()), qs::toString(old));

    // Here the event arrives with no search pending, and the handler must still accept it.
    qs::EventPath no_path;
    no_path.setResult(qs::NO_PATH);
    EXPECT_EQ(p_o->eventHandler(&no_path), 1);
}

TEST_F(ObjectPathTest, ANewRequestStopsFollowingAndReplacesThePendingSearch) {
    p_o->setPath(pathThrough({qs::Vector(2, 1), qs::Vector(4, 1)}));
    p_o->setFollowPath(true);
    p_o->setSpeed(1);
    ASSERT_EQ(p_o->getDirection(), qs::Vector(1, 0));
    p_o->pathTo(qs::Vector(10, 10));
    EXPECT_FALSE(p_o->getFollowPath());
    EXPECT_EQ(p_o->getSpeed(), 1);
    EXPECT_EQ(p_o->getDirection(), qs::Vector(1, 0)) << "the object keeps going until the result";
    qs::WorldManager::getInstance().update();
    // One update carries the object from (1, 1) onto the first node, yet the index stays 0 because
    // following is off.
    EXPECT_EQ(p_o->getPosition(), qs::Vector(2, 1));
    EXPECT_EQ(p_o->getPath().getIndex(), 0) << "the old path is no longer followed";
    p_o->pathTo(qs::Vector(12, 10));
    EXPECT_NE(p_o->getPathFind(), nullptr);

    p_o->pathTo(nullptr);
    EXPECT_NE(p_o->getPathFind(), nullptr) << "a null target changes nothing";
    qs::PathManager::getInstance().cycle(100);
    // The path ends at (12, 10), not (10, 10), so the second request took the place of the first.
    EXPECT_EQ(p_o->getPath().getLast(), qs::Vector(12, 10));
}

TEST_F(ObjectPathTest, PathToAnObjectTracksIt) {
    qs::Object* p_target = new qs::Object();
    p_target->setPosition(qs::Vector(20, 3));
    p_target->setBox(qs::Box(qs::Vector(-1.5f, -1.5f), 3, 3));
    p_o->pathTo(p_target);
    ASSERT_NE(p_o->getPathFind(), nullptr);
    EXPECT_EQ(p_o->getPathFind()->getTarget(), p_target);
    qs::PathManager::getInstance().cycle(100);
    // The target's box spans x from 18.5 to 21.5. At cell 18 the object's box only shares the edge
    // at 18.5; at 19 they overlap.
    EXPECT_EQ(p_o->getPath().getLast(), qs::Vector(19, 3))
        << "the path ends where the object first touches the target";
}

TEST_F(ObjectPathTest, FollowingSnapsThroughNodesWithinReach) {
    p_o->setSolidness(qs::SPECTRAL);
    p_o->setPath(pathThrough({qs::Vector(2, 1), qs::Vector(3, 1), qs::Vector(10, 1)}));
    p_o->setFollowPath(true);
    p_o->setSpeed(4);
    // From (1, 1), the nodes at x = 2 and x = 3 lie within the speed of 4, so a single call passes
    // both. The node at x = 10 is 7 further on, so the object only aims at it.
    p_o->followPathStep();
    EXPECT_EQ(p_o->getPosition(), qs::Vector(3, 1));
    EXPECT_EQ(p_o->getPath().getIndex(), 2);
    EXPECT_EQ(p_o->getDirection(), qs::Vector(1, 0));
    EXPECT_TRUE(p_o->getFollowPath());
}

} // namespace
