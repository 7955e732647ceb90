// The world manager: start and stop, ownership and deletion, the update pass, drawing,
// the view, event registration and queries.
#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "world/Circle.h"
#include "world/Line.h"

namespace {

using qs::Box;
using qs::Vector;
using worldtest::journal;
using worldtest::logNow;
using worldtest::names;
using worldtest::Probe;
using Names = std::vector<std::string>;

using WorldManagerTest = worldtest::WorldTest;

/// Marks another object for deletion when it is deleted itself.
class Chain : public Probe {
public:
    // A null next object ends the chain.
    Chain(std::string init_name, qs::Object* p_init_next) : Probe(init_name), p_next(p_init_next) {}
    ~Chain() override {
        // Runs inside the deletion pass, so the mark is made while the world is working through
        // its list.
        if (p_next) qs::WorldManager::getInstance().markForDelete(p_next);
    }
    qs::Object* p_next;
};

/// Makes a new moving object whenever it is moved.
class Spawner : public Probe {
public:
    using Probe::Probe;
    // Creates the child before its own move completes, and only on the first call, so a second
    // update moves the same child.
    int setPosition(Vector new_position) override {
        if (!p_child) {
            p_child = new Probe(name + "'s child", Vector(40, 20));
            // Spectral, so that it stays out of collisions, with a velocity that makes any visit
            // by the update show in its position.
            p_child->setSolidness(qs::SPECTRAL);
            p_child->setVelocity(Vector(1, 0));
        }
        return Probe::setPosition(new_position);
    }
    Probe* p_child = nullptr;
};

/// Makes a new object when it is deleted.
class Mourner : public Probe {
public:
    using Probe::Probe;
    // Creates an object while its own deletion is under way. During a shutdown the world no longer
    // accepts it.
    ~Mourner() override { p_left_behind = new qs::Object(); }
    // Static, because the test reads it after the mourner is gone. An object that the stopped
    // world refused belongs to the test.
    static qs::Object* p_left_behind;
};
qs::Object* Mourner::p_left_behind = nullptr;

TEST_F(WorldManagerTest, StartingTwiceIsRefused) {
    // The fixture has already started the world, so this is the second start.
    EXPECT_EQ(world().startUp(), -1);
    EXPECT_TRUE(qstest::hasLine(logNow(), "WorldManager::startup(): Warning! WorldManager already "
                                          "started."));
    EXPECT_EQ(world().getType(), "WorldManager");
}

TEST_F(WorldManagerTest, StartUpResetsTheViewAndBoundary) {
    // The slack is set away from its default so that the reset can be seen.
    world().setViewSlack(Vector(0.5f, 0.5f));
    world().shutDown();
    // Raised so that the success messages of starting and stopping are logged.
    qs::LogManager::getInstance().setLogLevel(5);
    EXPECT_EQ(world().startUp(), 0);
    EXPECT_EQ(world().getBoundary(), Box());
    EXPECT_EQ(world().getView(), Box());
    EXPECT_EQ(world().getViewSlack(), Vector(0, 0));
    EXPECT_EQ(world().getViewFollowing(), nullptr);
    world().shutDown();
    auto lines = logNow();
    EXPECT_TRUE(qstest::hasLine(lines, "WorldManager::startUp(): successfully started."));
    EXPECT_TRUE(qstest::hasLine(lines, "WorldManager::shutDown(): Successfully stopped."));
    // Leaves the world started, as the fixture set it up.
    world().startUp();
}

// Marking only queues an object; update() deletes the queue in the order of the first marks.
TEST_F(WorldManagerTest, MarkedObjectsAreDeletedOnceInMarkedOrder) {
    Probe* p_a = new Probe("a");
    Probe* p_b = new Probe("b");
    Probe* p_c = new Probe("c");
    EXPECT_EQ(world().markForDelete(p_c), 0);
    EXPECT_EQ(world().markForDelete(p_a), 0);
    // The repeated mark also returns 0, and c is still deleted only once.
    EXPECT_EQ(world().markForDelete(p_c), 0) << "a second mark changes nothing";
    EXPECT_EQ(p_b->getId(), 2);
    world().update();
    EXPECT_EQ(journal(), (Names{"c:deleted", "a:deleted"}));
    EXPECT_EQ(names(world().getAllObjects(true)), Names{"b"});
    world().update();
    // Unchanged journal: a leftover mark would make the second update touch an object that no
    // longer exists.
    EXPECT_EQ(journal(), (Names{"c:deleted", "a:deleted"})) << "the list is empty after the update";

    // Null is refused with -1; the log shows it as "(nil)", which is how glibc prints a null
    // pointer with %p.
    EXPECT_EQ(world().markForDelete(nullptr), -1);
    EXPECT_TRUE(qstest::hasLine(
        logNow(),
        "WorldManager::markForDelete(): Error! unable to add Object (nil) to deletions list"));
}

// The queue may grow while it is being worked through, and the pass goes on until the new marks
// are done as well.
TEST_F(WorldManagerTest, ObjectsMarkedByDestructorsGoInTheSamePass) {
    Probe* p_d = new Probe("d");
    Chain* p_c = new Chain("c", p_d);
    Chain* p_b = new Chain("b", p_c);
    Chain* p_a = new Chain("a", p_b);
    new Chain("e", p_a); // marks an object already deleted in the pass: nothing happens
    // Only a and b are marked by hand. Deleting a marks b again, which changes nothing; b then
    // marks c, and c marks d.
    qs::ObjectList marks;
    marks.insert(p_a);
    marks.insert(p_b);
    EXPECT_EQ(world().markForDelete(marks), 0);
    world().update();
    EXPECT_EQ(journal(), (Names{"a:deleted", "b:deleted", "c:deleted", "d:deleted"}));
    world().update();
    EXPECT_EQ(journal().size(), 4u);
    // The last object still points at the deleted a, but is itself never marked, so its destructor
    // does not run in these updates.
    EXPECT_EQ(names(world().getAllObjects(true)), Names{"e"});
}

/// Lists, when it is deleted, what the world still holds, then reactivates a sleeper.
class Witness : public Probe {
public:
    using Probe::Probe;
    // Adds four name lists per deletion: all objects, those of the default type, those drawn at
    // altitude 2 and the solid ones.
    ~Witness() override {
        qs::WorldManager& world = qs::WorldManager::getInstance();
        seen.push_back(names(world.getAllObjects(true)));
        seen.push_back(names(world.objectsOfType("(Undefined)")));
        seen.push_back(names(world.getSceneGraph().visibleObjects(2)));
        seen.push_back(names(world.getSceneGraph().solidObjects()));
        // Changes the lists in the middle of the pass, while objects are being taken out of them.
        if (p_sleeper) p_sleeper->setActive(true);
    }
    qs::Object* p_sleeper = nullptr;
    // Shared by the witnesses, because the records have to survive them.
    static std::vector<Names> seen;
};
std::vector<Names> Witness::seen;

TEST_F(WorldManagerTest, DestructorsSeeTheObjectsNotYetDeletedInTheirLists) {
    // Static data outlives a test, so a repeated run would otherwise start with old records.
    Witness::seen.clear();
    Witness* p_a = new Witness("a");
    new Probe("b");
    Witness* p_c = new Witness("c");
    Probe* p_d = new Probe("d");
    Probe* p_e = new Probe("e");
    // Inactive, so it appears in the records of all objects but not in the other three kinds.
    p_e->setActive(false);
    p_c->p_sleeper = p_e;
    // The probe d goes first and leaves no record; a then sees the world without d, and c sees it
    // without d and a.
    world().markForDelete(p_d);
    world().markForDelete(p_a);
    world().markForDelete(p_c);
    world().update();
    // Each sees itself (its own destructor runs first) and the later ones, not the earlier.
    EXPECT_EQ(Witness::seen, (std::vector<Names>{{"a", "b", "c", "e"},
                                                 {"a", "b", "c"},
                                                 {"a", "b", "c"},
                                                 {"a", "b", "c"},
                                                 {"b", "c", "e"},
                                                 {"b", "c"},
                                                 {"b", "c"},
                                                 {"b", "c"}}));
    // The reactivated sleeper is in every list, in order, and the deleted ones in none.
    EXPECT_EQ(names(world().getAllObjects(true)), (Names{"b", "e"}));
    // The order matters too: the sleeper joins at the end, behind b, which was there all along.
    EXPECT_EQ(names(world().objectsOfType("(Undefined)")), (Names{"b", "e"}));
    EXPECT_EQ(names(world().getSceneGraph().visibleObjects(2)), (Names{"b", "e"}));
    EXPECT_EQ(names(world().getSceneGraph().solidObjects()), (Names{"b", "e"}));
    // The objects of this test share the default place, so a deleted one left behind in the
    // collision data would be met here.
    EXPECT_EQ(names(world().getCollisions(p_e, p_e->getPosition())), Names{"b"});
}

/// Registered for "shout" (twice when asked); shouts when it is deleted, and then registers
/// a newcomer for shouts.
class Shouter : public Probe {
public:
    // A second registration is kept as an entry of its own, so the object then receives each shout
    // twice.
    Shouter(std::string init_name, bool twice, bool init_recruits = false)
        : Probe(init_name), recruits(init_recruits) {
        registerInterest("shout");
        if (twice) registerInterest("shout");
    }
    // Sends the event while the object is still registered, so it hears its own shout; the
    // registration of the newcomer comes after that.
    ~Shouter() override {
        qs::Event shout;
        shout.setType("shout");
        qs::WorldManager::getInstance().onEvent(&shout);
        // Adds a listener in the middle of the pass; the world owns the newcomer.
        if (recruits) (new Probe(name + "'s newcomer"))->registerInterest("shout");
    }
    bool recruits;
};

// The entries at the start are a, a, b, c, c, d. Deleting a shouts to all six; deleting c then
// reaches b, c, c and d, which makes four.
TEST_F(WorldManagerTest, InterestsWithdrawnByDeletedObjectsLeaveTogether) {
    Shouter* p_a = new Shouter("a", true);
    Shouter* p_b = new Shouter("b", false);
    Shouter* p_c = new Shouter("c", true, true);
    Shouter* p_d = new Shouter("d", false);
    world().markForDelete(p_a);
    world().markForDelete(p_c);
    world().update();
    // a shouts while it is still listening (twice); c no longer hears a's shout once a is gone.
    EXPECT_EQ(journal(),
              (Names{"a:shout", "a:shout", "b:shout", "c:shout", "c:shout", "d:shout", "a:deleted",
                     "b:shout", "c:shout", "c:shout", "d:shout", "c:deleted"}));
    journal().clear();
    qs::Event shout;
    shout.setType("shout");
    // The listeners left are b, d and the newcomer, whose entry was added last and is therefore
    // served last.
    EXPECT_EQ(world().onEvent(&shout), 3);
    EXPECT_EQ(journal(), (Names{"b:shout", "d:shout", "c's newcomer:shout"}));
    journal().clear();
    // Every entry of an object goes: b and d leave, and with them the last listeners.
    world().markForDelete(p_b);
    world().markForDelete(p_d);
    // This list also contains b and d, which still exist until the update; marking them a second
    // time has no effect.
    qs::ObjectList newcomers = world().objectsOfType("(Undefined)");
    world().markForDelete(newcomers);
    world().update();
    EXPECT_EQ(world().onEvent(&shout), 0);
}

// Objects created by a move join the world at once but are not visited before the next update.
TEST_F(WorldManagerTest, TheUpdateVisitsACopyOfTheActiveObjects) {
    Spawner* p_s = new Spawner("s", Vector(10, 10));
    p_s->setVelocity(Vector(1, 0));
    Probe* p_late = new Probe("late", Vector(20, 10));
    p_late->setVelocity(Vector(0, 1));
    world().update();
    ASSERT_NE(p_s->p_child, nullptr);
    EXPECT_EQ(p_s->getPosition(), Vector(11, 10));
    // Comes after the spawner in the list, so the insertion in the middle of the pass did not cost
    // it its turn.
    EXPECT_EQ(p_late->getPosition(), Vector(20, 11));
    EXPECT_EQ(p_s->p_child->getPosition(), Vector(40, 20)) << "made during the pass: not moved";
    world().update();
    EXPECT_EQ(p_s->p_child->getPosition(), Vector(41, 20));
}

TEST_F(WorldManagerTest, ObjectsChangedDuringThePassAreStillVisited) {
    // Switches another object off and marks it from within a collision event, while the update is
    // still going through its objects.
    struct Saboteur : Probe {
        using Probe::Probe;
        int eventHandler(const qs::Event* p_e) override {
            if (p_victim) {
                p_victim->setActive(false);
                qs::WorldManager::getInstance().markForDelete(p_victim);
                // Cleared so that later events do not touch the victim again, which is deleted at
                // the end of this update.
                p_victim = nullptr;
            }
            return Probe::eventHandler(p_e);
        }
        qs::Object* p_victim = nullptr;
    };
    Saboteur* p_s = new Saboteur("s", Vector(10, 10));
    p_s->setVelocity(Vector(1, 0));
    Probe* p_wall = new Probe("wall", Vector(11, 10));
    // A soft object lets the mover through, so the collision is reported and the move still
    // happens: s ends on the wall's cell.
    p_wall->setSolidness(qs::SOFT);
    Probe* p_victim = new Probe("victim", Vector(30, 5));
    // Spectral, so the victim adds no collisions of its own to the journal.
    p_victim->setSolidness(qs::SPECTRAL);
    p_victim->setVelocity(Vector(0, 2));
    p_s->p_victim = p_victim;
    world().update();
    // The mark made during the pass is honoured in the same update, after the collision has been
    // delivered to both sides.
    EXPECT_EQ(journal(), (Names{"s:collision:wall", "wall:collision:s", "victim:deleted"}));
    EXPECT_EQ(p_s->getPosition(), Vector(11, 10));
}

// The move comes before the acceleration step. At speed 0 there is no move, so overlapping objects
// at rest report nothing.
TEST_F(WorldManagerTest, ObjectsAtRestAreNotMovedButStillStep) {
    Probe* p_a = new Probe("a", Vector(5, 5));
    new Probe("b", Vector(5, 5)); // overlapping, but nobody moves
    p_a->setAcceleration(Vector(0.5f, 0));
    world().update();
    EXPECT_TRUE(journal().empty()) << "no move, no collision events";
    EXPECT_EQ(p_a->getPosition(), Vector(5, 5));
    EXPECT_EQ(p_a->getVelocity(), Vector(0.5f, 0)) << "the acceleration step ran";
    world().update();
    // The speed gained in the first update now tries to move a to x 5.5. Its box would cover 5 to
    // 5.99, and b covers 4.5 to 5.49, so they meet.
    EXPECT_EQ(journal(), (Names{"a:collision:b", "b:collision:a"}));
}

// The inactive objects are deleted last even though a was created first, and a pending mark
// neither changes that order nor deletes c twice.
TEST_F(WorldManagerTest, ShutDownDeletesActiveThenInactiveObjects) {
    Probe* p_a = new Probe("a");
    new Probe("b");
    Mourner* p_c = new Mourner("c");
    new Probe("d");
    p_a->setActive(false);
    p_c->setActive(false);
    world().markForDelete(p_c);
    qs::LogManager::getInstance().setLogLevel(2);
    world().shutDown();
    EXPECT_EQ(journal(), (Names{"b:deleted", "d:deleted", "a:deleted", "c:deleted"}));
    ASSERT_NE(Mourner::p_left_behind, nullptr);
    auto lines = logNow();
    // The four probes used the ids 1 to 4, so the object made by the mourner's destructor is
    // number 5.
    int at = qstest::findLine(lines, "WorldManager::insertObject(): Warning! Not adding Object 5");
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines[at + 1], "                              because WorldManager not started.");
    // The world refused this object, so no later shutdown would delete it.
    delete Mourner::p_left_behind;

    world().startUp();
    world().update(); // the marked object is long gone: nothing to delete again
    EXPECT_EQ(journal().size(), 4u);
}

// The view spans x 10 to 30 and y 5 to 15. Within one altitude the objects are drawn in the order
// in which they were added.
TEST_F(WorldManagerTest, DrawingGoesByAltitudeAndSkipsWhatIsOutOfView) {
    world().setView(Box(Vector(10, 5), 20, 10));
    Probe* p_low = new Probe("low", Vector(20, 10));
    p_low->setAltitude(0);
    Probe* p_top = new Probe("top", Vector(12, 6));
    p_top->setAltitude(4);
    new Probe("mid", Vector(15, 8));
    new Probe("mid2", Vector(16, 8));
    new Probe("away", Vector(50, 8));
    new Probe("edge", Vector(30.5f, 15.5f)); // its box touches the view's far corner
    // Its box starts at 30.51 - 0.5 = 30.01, just past the right edge at 30; the one before starts
    // exactly at 30 and counts as visible.
    new Probe("beyond", Vector(30.51f, 8));
    Probe* p_hidden = new Probe("hidden", Vector(15, 8));
    p_hidden->setVisible(false);
    Probe* p_off = new Probe("off", Vector(15, 8));
    p_off->setActive(false);
    world().draw();
    EXPECT_EQ(journal(), (Names{"low:draw", "mid:draw", "mid2:draw", "edge:draw", "top:draw"}));
}

// The corner is the wanted centre minus half the view, held so that the view stays inside the
// boundary. For (50, 25) that is 50 - 40 = 10 and 25 - 12 = 13.
TEST_F(WorldManagerTest, TheViewIsCentredWithinTheBoundary) {
    world().setBoundary(Box(Vector(0, 0), 100, 50));
    world().setView(Box(Vector(0, 0), 80, 24));
    struct Case {
        Vector where;
        Vector corner;
    } cases[] = {
        {Vector(50, 25), Vector(10, 13)},
        {Vector(95, 48), Vector(20, 26)},
        {Vector(3, 2), Vector(0, 0)},
        {Vector(-40, 100), Vector(0, 26)},
    };
    // (95, 48) would give the corner (55, 36), but the furthest allowed is 100 - 80 = 20 and 50 -
    // 24 = 26. Negative corners are held at 0.
    for (const Case& c : cases) {
        world().setViewPosition(c.where);
        EXPECT_EQ(world().getView().getCorner(), c.corner) << c.where.toString();
        EXPECT_EQ(world().getView().getHorizontal(), 80);
    }
    world().setView(Box(Vector(0, 0), 120, 60));
    world().setViewPosition(Vector(50, 25));
    // No corner can keep such a view inside, as 100 - 120 is negative; the lower limit wins.
    EXPECT_EQ(world().getView().getCorner(), Vector(0, 0)) << "a view larger than the boundary";
}

// The view stays put while the followed object is within the slack around the centre, and then
// moves just enough to keep it on the edge of that zone.
TEST_F(WorldManagerTest, TheViewFollowsPastItsSlack) {
    world().setBoundary(Box(Vector(0, 0), 240, 24));
    world().setView(Box(Vector(0, 0), 80, 24));
    world().setViewSlack(Vector(1.0f / 3, 1.0f / 3));
    // Starts in the middle of the view, so following it needs no move at first.
    Probe* p_o = new Probe("ship", Vector(40, 12));
    p_o->setSolidness(qs::SPECTRAL);
    EXPECT_EQ(world().setViewFollowing(p_o), 0);
    EXPECT_EQ(world().getViewFollowing(), p_o);
    EXPECT_EQ(world().getView().getCorner(), Vector(0, 0));

    // The dead zone reaches a sixth of the view's width right of the centre: 40 + 13.33.
    float edge = 40 + 80.0f / 3 / 2;
    // 53 is still left of the edge at 53.33.
    world().moveObject(p_o, Vector(53, 12));
    EXPECT_EQ(world().getView().getCorner(), Vector(0, 0));
    world().moveObject(p_o, Vector(60, 12));
    // 60 - 53.33 gives 6.67; the tolerance covers float rounding.
    EXPECT_NEAR(world().getView().getCorner().getX(), 60 - edge, 1e-4);
    world().moveObject(p_o, Vector(100, 12));
    EXPECT_NEAR(world().getView().getCorner().getX(), 100 - edge, 1e-4) << "kept on that line";
    world().moveObject(p_o, Vector(230, 12));
    // Following alone would ask for 230 - 53.33 = 176.67, but the last corner that fits is 240 -
    // 80 = 160.
    EXPECT_EQ(world().getView().getCorner(), Vector(160, 0)) << "up to the boundary's end";

    // With the view as large as the boundary the view never moves.
    world().setBoundary(Box(Vector(0, 0), 80, 24));
    world().setView(Box(Vector(0, 0), 80, 24));
    world().moveObject(p_o, Vector(79, 23));
    EXPECT_EQ(world().getView().getCorner(), Vector(0, 0));
    world().moveObject(p_o, Vector(1, 1));
    EXPECT_EQ(world().getView().getCorner(), Vector(0, 0));
}

// The world may only follow an object it holds, because its deletion is what resets the pointer.
TEST_F(WorldManagerTest, FollowingNeedsAnObjectInTheWorldAndEndsWithIt) {
    Probe* p_a = new Probe("a");
    p_a->setActive(false);
    EXPECT_EQ(world().setViewFollowing(p_a), 0) << "inactive objects are in the world too";
    world().shutDown();
    // Made while the world is stopped, so it belongs to no world and the test deletes it.
    qs::Object* p_stray = new qs::Object();
    world().startUp();
    Probe* p_b = new Probe("b");
    EXPECT_EQ(world().setViewFollowing(p_b), 0);
    EXPECT_EQ(world().setViewFollowing(p_stray), -1);
    // A refused request leaves the earlier choice in place.
    EXPECT_EQ(world().getViewFollowing(), p_b);
    delete p_stray;

    world().markForDelete(p_b);
    world().update();
    EXPECT_EQ(world().getViewFollowing(), nullptr) << "never left pointing at a deleted object";
    // Null is a valid request: it ends the following and counts as success.
    EXPECT_EQ(world().setViewFollowing(nullptr), 0);
}

// Values out of range are stored in spite of the warning, so code that uses the slack cannot count
// on 0 to 1.
TEST_F(WorldManagerTest, SlackOutsideZeroToOneIsWarnedAboutAndKept) {
    world().setViewSlack(Vector(1.5f, 0.5f));
    EXPECT_EQ(world().getViewSlack(), Vector(1.5f, 0.5f));
    world().setViewSlack(Vector(0, 1));
    // Exactly one warning for two calls: 0 and 1 themselves are in range.
    EXPECT_EQ(worldtest::countLine(
                  logNow(), "WorldManager::setViewSlack(): Warning! view slack units out of range "
                            "[0-1]"),
              1);
}

TEST_F(WorldManagerTest, WhichEventTypesObjectsMayRegisterFor) {
    struct Case {
        const char* type;
        bool valid;
        // Null for the accepted types, for which no message is looked up.
        const char* message;
    } cases[] = {
        {"qs-step", false, "WorldManager::isValid(): WorldManager does not handle qs-step"},
        {"qs-keyboard", false, "WorldManager::isValid(): WorldManager does not handle qs-keyboard"},
        {"qs-mouse", false, "WorldManager::isValid(): WorldManager does not handle qs-mouse"},
        {"qs-collision", false,
         "WorldManager::isValid(): Event qs-collision handled automatically."},
        {"qs-out", false, "WorldManager::isValid(): Event qs-out handled automatically."},
        {"qs-view", true, nullptr},
        {"qs-path", true, nullptr},
        {"qs-undefined", true, nullptr},
        {"nuke", true, nullptr},
    };
    // Refused types come in two kinds with different messages: those this manager does not handle,
    // and those it delivers by itself without registration.
    for (const Case& c : cases) {
        EXPECT_EQ(world().isValid(c.type), c.valid) << c.type;
        if (c.message) {
            EXPECT_TRUE(qstest::hasLine(logNow(), c.message)) << c.type;
        }
    }
}

// The result counts the objects reached. Here b is registered but inactive and c listens for
// another type, so only a remains.
TEST_F(WorldManagerTest, GameEventsReachTheActiveObjectsRegisteredForThem) {
    Probe* p_a = new Probe("a");
    Probe* p_b = new Probe("b");
    Probe* p_c = new Probe("c");
    p_a->registerInterest("qs-view");
    p_b->registerInterest("qs-view");
    p_c->registerInterest("phase");
    p_b->setActive(false);
    qs::Event view;
    view.setType("qs-view");
    EXPECT_EQ(world().onEvent(&view), 1);
    EXPECT_EQ(journal(), Names{"a:qs-view"});
    // An event without a set type is delivered like any other, and nobody here has registered for
    // it.
    qs::Event undefined;
    EXPECT_EQ(world().onEvent(&undefined), 0);
}

// Place queries test boxes rather than positions, and look at active objects only.
TEST_F(WorldManagerTest, QueriesByIdTypeAndPlace) {
    Probe* p_a = new Probe("a", Vector(5, 5));
    Probe* p_b = new Probe("b", Vector(5.49f, 5));
    new Probe("c", Vector(6, 5));
    Probe* p_d = new Probe("d", Vector(5, 5));
    p_d->setActive(false);
    p_b->setType("Rock");

    // The box of b covers 4.99 to 5.98 and so contains x 5; that of c starts at 5.5, and d lies on
    // the spot but is inactive.
    EXPECT_EQ(names(world().objectsAtPosition(Vector(5, 5))), (Names{"a", "b"}));
    EXPECT_EQ(world().objectWithId(p_d->getId()), p_d) << "inactive objects are found by id";
    EXPECT_EQ(world().objectWithId(99), nullptr);
    EXPECT_EQ(names(world().getAllObjects(false)), (Names{"a", "b", "c"}));
    EXPECT_EQ(names(world().getAllObjects(true)), (Names{"a", "b", "c", "d"}));
    EXPECT_EQ(names(world().objectsOfType("Rock")), Names{"b"});
    EXPECT_TRUE(world().objectsOfType("Paper").isEmpty());

    // The query starts at x 5.5. The box of a ends at 5.49 and just misses it, while b reaches to
    // 5.98.
    EXPECT_EQ(names(world().objectsInBox(Box(Vector(5.5f, 0), 10, 10))), (Names{"b", "c"}))
        << "c's box only touches the query's edge";
    // The nearest corner of c is (6.49, 5.49), about 0.014 from the centre; b ends at 5.98, which
    // is 0.52 away and outside the radius of 0.3.
    EXPECT_EQ(names(world().objectsInCircle(qs::Circle(Vector(6.5f, 5.5f), 0.3f))), Names{"c"});
    // At y 4.7 the line runs through the boxes, which cover y 4.5 to 5.49, although it misses the
    // positions themselves at y 5.
    EXPECT_EQ(names(world().objectsOnLine(qs::Line(Vector(0, 4.7f), Vector(9, 4.7f)))),
              (Names{"a", "b", "c"}));
    EXPECT_TRUE(world().objectsOnLine(qs::Line(Vector(0, 9), Vector(9, 9))).isEmpty());

    p_a->setPosition(Vector(7, 5)); // queries follow the scene graph's order, not the place
    // Now a is the rightmost of the three but is still listed first.
    EXPECT_EQ(names(world().objectsInBox(Box(Vector(4, 4), 4, 2))), (Names{"a", "b", "c"}));
    qs::ObjectList result = world().objectsInBox(Box(Vector(4, 4), 4, 2));
    result.clear();
    // Clearing a result must leave the world's own lists as they were.
    EXPECT_EQ(world().getAllObjects(false).getCount(), 3) << "results are copies";
}

} // namespace
