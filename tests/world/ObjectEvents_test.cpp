// Objects and events: interest routed by type, its limit, the default handler of path
// results, and the motion steps of the world update.
#include <gtest/gtest.h>

#include <cmath>

#include "WorldTestSupport.h"
#include "core/EventStep.h"
#include "core/GameManager.h"
#include "core/utility.h"
#include "media/EventKeyboard.h"
#include "media/InputManager.h"
#include "net/NetworkManager.h"
#include "path/EventPath.h"
#include "path/PathFind.h"
#include "path/PathManager.h"

namespace {

using qs::Vector;
using worldtest::journal;
using worldtest::logNow;
using worldtest::Probe;

using ObjectEvents = worldtest::WorldTest;

// The index stays as a new Path has it, which the speed 0 case further down shows to be 0, so
// following begins at the first node.
qs::Path pathThrough(std::vector<Vector> nodes) {
    qs::Path path;
    path.setNodes(nodes);
    return path;
}

TEST_F(ObjectEvents, RegistrationsGoToTheManagerOfTheirType) {
    // Objects made while the world is running insert themselves into it and are deleted by it, so
    // the tests create them with plain new and keep no owner.
    Probe* p_o = new Probe("a");
    EXPECT_EQ(p_o->registerInterest("qs-step"), 0);
    EXPECT_EQ(p_o->registerInterest("qs-keyboard"), 0);
    EXPECT_EQ(p_o->registerInterest("nuke"), 0);
    EXPECT_EQ(p_o->registerInterest("qs-view"), 0);

    qs::EventStep step(3);
    // onEvent returns the number of handler calls it made, so 1 means that this manager holds
    // exactly one registration for the type.
    EXPECT_EQ(qs::GameManager::getInstance().onEvent(&step), 1);
    qs::EventKeyboard key;
    EXPECT_EQ(qs::InputManager::getInstance().onEvent(&key), 1);
    qs::Event nuke;
    nuke.setType("nuke");
    EXPECT_EQ(world().onEvent(&nuke), 1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"a:qs-step", "a:qs-keyboard", "a:nuke"}));
    EXPECT_EQ(world().onEvent(&step), 0) << "the world manager does not deliver steps";

    EXPECT_EQ(p_o->serialize("EVENTS,"), "event_count:4,event_name[0]:qs-step,event_name[1]:"
                                         "qs-keyboard,event_name[2]:nuke,event_name[3]:qs-view,");
}

TEST_F(ObjectEvents, NetworkTypesGoToTheNetworkManager) {
    Probe* p_o = new Probe("a");
    for (const char* type :
         {"qs-network", "qs-keyboard-network", "qs-mouse-network", "qs-custom-network"})
        EXPECT_EQ(p_o->registerInterest(type), 0) << type;
    qs::Event network;
    network.setType("qs-network");
    EXPECT_EQ(qs::NetworkManager::getInstance().onEvent(&network), 1);
    EXPECT_EQ(world().onEvent(&network), 0) << "registered with the network manager only";
    EXPECT_EQ(p_o->unregisterInterest("qs-custom-network"), 0);
    EXPECT_EQ(p_o->unregisterInterest("qs-custom-network"), -1);
    EXPECT_EQ(p_o->serialize("EVENTS,"), "event_count:3,event_name[0]:qs-network,event_name[1]:"
                                         "qs-keyboard-network,event_name[2]:qs-mouse-network,");
    EXPECT_FALSE(qs::NetworkManager::getInstance().isValid("nuke"));
    EXPECT_TRUE(qstest::hasLine(
        logNow(), "NetworkManager::isValid(): Error! NetworkManager does not handle nuke."));
}

TEST_F(ObjectEvents, RefusedTypesAreNotRecorded) {
    qs::Object* p_o = new qs::Object();
    EXPECT_EQ(p_o->registerInterest("qs-collision"), -1);
    EXPECT_EQ(p_o->registerInterest("qs-out"), -1);
    EXPECT_EQ(p_o->serialize("EVENTS,"), "event_count:0,");
    EXPECT_TRUE(qstest::hasLine(
        logNow(), "WorldManager::isValid(): Event qs-collision handled automatically."));
}

TEST_F(ObjectEvents, AtMostOneHundredInterests) {
    qs::Object* p_o = new qs::Object();
    for (int i = 0; i < qs::MAX_OBJ_EVENTS; i++) ASSERT_EQ(p_o->registerInterest("nuke"), 0) << i;
    // The extra request names a type not used so far, so the delivery count of 0 for it below
    // shows that the manager was not given the interest either.
    EXPECT_EQ(p_o->registerInterest("phase"), -1);
    EXPECT_TRUE(qstest::hasLine(
        logNow(), "Object::registerInterest(): maximum (100) reached, cannot register for event "
                  "'phase'"));
    // rfind with position 0 tests for a prefix, which spares spelling out the hundred names that
    // follow the count.
    EXPECT_EQ(p_o->serialize("EVENTS,").rfind("event_count:100,", 0), 0u);
    qs::Event phase;
    phase.setType("phase");
    EXPECT_EQ(world().onEvent(&phase), 0);
    qs::Event nuke;
    nuke.setType("nuke");
    EXPECT_EQ(world().onEvent(&nuke), 100) << "registered a hundred times, called a hundred times";
}

TEST_F(ObjectEvents, WithdrawingTakesOneRegistrationAtATime) {
    Probe* p_o = new Probe("a");
    p_o->registerInterest("qs-step");
    p_o->registerInterest("nuke");
    p_o->registerInterest("qs-step");
    qs::EventStep step;
    EXPECT_EQ(qs::GameManager::getInstance().onEvent(&step), 2);

    EXPECT_EQ(p_o->unregisterInterest("qs-step"), 0);
    // The earliest match goes and the later entries move up: step, nuke, step becomes nuke, step.
    // Taking the last match would have left step, nuke.
    EXPECT_EQ(p_o->serialize("EVENTS,"), "event_count:2,event_name[0]:nuke,event_name[1]:qs-step,");
    EXPECT_EQ(qs::GameManager::getInstance().onEvent(&step), 1);

    EXPECT_EQ(p_o->unregisterInterest("phase"), -1);
    EXPECT_TRUE(qstest::hasLine(
        logNow(), "Object::unregisterInterest(): event 'phase' not previously registered"));
    EXPECT_EQ(p_o->serialize("EVENTS,"), "event_count:2,event_name[0]:nuke,event_name[1]:qs-step,");
}

TEST_F(ObjectEvents, TheDestructorWithdrawsEveryInterest) {
    Probe* p_a = new Probe("a");
    Probe* p_b = new Probe("b");
    p_a->registerInterest("qs-step");
    p_a->registerInterest("nuke");
    // Registered twice, so that a destructor withdrawing each type just once would leave an entry
    // pointing to a deleted object.
    p_a->registerInterest("nuke");
    p_b->registerInterest("nuke");
    // Marking only queues the object; the update that follows deletes it and so runs the
    // destructor. The journal is emptied afterwards so that it holds just the deliveries made
    // below.
    world().markForDelete(p_a);
    world().update();
    journal().clear();

    qs::EventStep step;
    EXPECT_EQ(qs::GameManager::getInstance().onEvent(&step), 0);
    qs::Event nuke;
    nuke.setType("nuke");
    EXPECT_EQ(world().onEvent(&nuke), 1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"b:nuke"}));
}

TEST_F(ObjectEvents, TheDefaultHandlerTakesPathResults) {
    qs::PathManager::getInstance().setMinCycleTime(0);
    qs::Object* p_o = new qs::Object();
    qs::Path old = pathThrough({Vector(1, 1), Vector(2, 1)});
    p_o->setPath(old);

    qs::Event other;
    other.setType("nuke");
    EXPECT_EQ(p_o->eventHandler(&other), 0);

    // A path event of the wrong class leaves the search pending.
    p_o->pathTo(Vector(5, 1));
    ASSERT_NE(p_o->getPathFind(), nullptr);
    // The type string alone claims a path result. The handler casts to EventPath before reading
    // one, and on failure returns 0, as for an event it does not handle.
    qs::Event fake;
    fake.setType("qs-path");
    EXPECT_EQ(p_o->eventHandler(&fake), 0);
    EXPECT_TRUE(qstest::hasLine(
        logNow(), "Object::eventHandler(): Error! Dynamic cast to EventPath failed."));
    EXPECT_NE(p_o->getPathFind(), nullptr);

    // A failed search counts as handled: it returns 1 and clears the pending search, but neither
    // replaces the path nor starts following.
    qs::EventPath no_path;
    no_path.setResult(qs::NO_PATH);
    EXPECT_EQ(p_o->eventHandler(&no_path), 1);
    EXPECT_EQ(p_o->getPathFind(), nullptr);
    EXPECT_EQ(qs::toString(p_o->getPath()), qs::toString(old));
    EXPECT_FALSE(p_o->getFollowPath());

    // The pending search is already gone here, yet a found path is still taken and followed. Its
    // first node is (1,1), the default position, so the direction is the zero vector.
    qs::EventPath found(pathThrough({Vector(1, 1), Vector(1, 3)}));
    found.setResult(qs::PATH_FOUND);
    EXPECT_EQ(p_o->eventHandler(&found), 1);
    EXPECT_TRUE(p_o->getFollowPath());
    EXPECT_EQ(qs::toString(p_o->getPath()), "1 1|1 3|");
    EXPECT_EQ(p_o->getDirection(), Vector(0, 0)) << "aimed at the first node, where it stands";
}

TEST_F(ObjectEvents, PathRequestsReplaceThePendingSearch) {
    qs::Object* p_o = new qs::Object();
    p_o->setPath(pathThrough({Vector(4, 1), Vector(9, 1)}));
    // Aims from the default position (1,1) at the node (4,1): (3,0) normalized is the (1,0)
    // expected after the request.
    p_o->setFollowPath(true);
    p_o->setSpeed(0.5f);
    p_o->pathTo(Vector(10, 10));
    ASSERT_NE(p_o->getPathFind(), nullptr);
    EXPECT_FALSE(p_o->getFollowPath()) << "following stops at once";
    EXPECT_EQ(p_o->getDirection(), Vector(1, 0)) << "direction and speed stay";
    EXPECT_EQ(p_o->getSpeed(), 0.5f);
    // The flag is false on a new object, so it was pathTo that turned it on.
    EXPECT_TRUE(p_o->getAvoidCollisions());

    p_o->pathTo(Vector(12, 10));
    EXPECT_NE(p_o->getPathFind(), nullptr);
    p_o->pathTo(static_cast<qs::Object*>(nullptr));
    EXPECT_NE(p_o->getPathFind(), nullptr);
    // The destructor drops the pending search (the sanitizer build checks that nothing leaks).
}

TEST_F(ObjectEvents, FollowingSnapsThroughNodesWithinReach) {
    struct Case {
        float speed;
        Vector end_position;
        Vector end_direction;
        int index;
    } cases[] = {
        {4, Vector(3, 1), Vector(1, 0), 2}, // 1 cell steps are within 3, 7 cells are not
        {1, Vector(2, 1), Vector(1, 0), 1}, // one cell is beyond 0.75
        {0, Vector(1, 1), Vector(1, 0), 0}, // only a node at the very position would be taken
    };
    // The reach is 0.75 of the speed. At speed 4 it is 3: from (1,1) the nodes (2,1) and (3,1) are
    // each one step of 1 away and are taken, while (10,1) is 7 away and becomes the target at
    // index 2. At speed 1 the start at 1.5 is 0.5 from (2,1), within 0.75, but the next node is 1
    // further.
    for (const Case& c : cases) {
        qs::Object* p_o = new qs::Object();
        p_o->setSolidness(qs::SPECTRAL);
        p_o->setPath(pathThrough({Vector(2, 1), Vector(3, 1), Vector(10, 1)}));
        p_o->setFollowPath(true);
        p_o->setSpeed(c.speed);
        if (c.speed == 1) p_o->setPosition(Vector(1.5f, 1));
        p_o->followPathStep();
        EXPECT_EQ(p_o->getPosition(), c.end_position) << c.speed;
        EXPECT_EQ(p_o->getDirection(), c.end_direction) << c.speed;
        EXPECT_EQ(p_o->getPath().getIndex(), c.index) << c.speed;
        EXPECT_TRUE(p_o->getFollowPath());
        world().markForDelete(p_o);
    }
}

TEST_F(ObjectEvents, TheEndOfThePathStopsTheObject) {
    qs::Object* p_o = new qs::Object();
    p_o->setPath(pathThrough({Vector(1, 2)}));
    p_o->setFollowPath(true);
    p_o->setSpeed(2);
    // The single node is 1 away and the reach is 0.75 * 2 = 1.5, so the object lands on it and
    // runs out of nodes. The zero direction is what halts it, since the speed is kept.
    p_o->followPathStep();
    EXPECT_EQ(p_o->getPosition(), Vector(1, 2));
    EXPECT_EQ(p_o->getDirection(), Vector(0, 0));
    EXPECT_FALSE(p_o->getFollowPath());
    EXPECT_EQ(p_o->getSpeed(), 2);
}

TEST_F(ObjectEvents, AccelerationChangesTheVelocity) {
    qs::Object* p_o = new qs::Object();
    p_o->setDirection(Vector(1, 0));
    p_o->setSpeed(2);
    p_o->applyAcceleration();
    EXPECT_EQ(p_o->getDirection(), Vector(1, 0)) << "no acceleration, no change";

    p_o->setAcceleration(Vector(0, 1));
    // The acceleration is added to the velocity, not to the direction: (2,0) + (0,1) = (2,1), of
    // length sqrt(5), which is then split into speed and unit direction again.
    p_o->applyAcceleration();
    EXPECT_FLOAT_EQ(p_o->getSpeed(), std::sqrt(5.0f));
    EXPECT_FLOAT_EQ(p_o->getDirection().getX(), 2 / std::sqrt(5.0f));
    EXPECT_FLOAT_EQ(p_o->getDirection().getY(), 1 / std::sqrt(5.0f));
}

} // namespace
