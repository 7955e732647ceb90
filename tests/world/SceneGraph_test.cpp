// The scene graph's lists follow the object setters, in order, with their messages and the
// game-over exemption.
#include <gtest/gtest.h>

#include <functional>

#include "WorldTestSupport.h"
#include "core/GameManager.h"

namespace {

using qs::Vector;
using worldtest::logNow;
using worldtest::names;
using worldtest::Probe;
using Names = std::vector<std::string>;

// Checks that the scene graph's lists stay in step with the objects in them. The tests change
// Probe objects through their setters, which call the graph's hooks, then compare the lists'
// contents and order with names() and where(). Some go around the setters and call graph()
// directly, to insert an object twice or to put a list out of step. The game-over flag belongs to
// a shared manager and changes how hook failures count, so the teardown resets it.
class SceneGraphTest : public worldtest::WorldTest {
protected:
    // Runs even after a failed assertion, so a game-over flag set halfway through a test cannot
    // reach the next one.
    void TearDown() override {
        qs::GameManager::getInstance().setGameOver(false);
        worldtest::WorldTest::TearDown();
    }

    /// Where an object is: the lists that hold it.
    std::string where(Probe* p_o) {
        // Collects the labels in a fixed order, which lets the tests compare one string: "active
        // solid alt2 type " for a new object.
        std::string found;
        auto in = [&](const qs::ObjectList& list, const std::string& label) {
            for (int i = 0; i < list.getCount(); i++) {
                // Adds the label once per entry, so an object held twice by a list shows up twice.
                if (list[i] == p_o) found += label + " ";
            }
        };
        in(graph().activeObjects(), "active");
        in(graph().solidObjects(), "solid");
        for (int a = 0; a <= qs::MAX_ALTITUDE; a++)
            in(graph().visibleObjects(a), "alt" + std::to_string(a));
        in(graph().inactiveObjects(), "inactive");
        // Looks under the type the object reports now; an entry left under an old type would not
        // be seen.
        in(graph().objectsOfType(p_o->getType()), "type");
        return found;
    }
};

TEST_F(SceneGraphTest, ANewObjectIsInItsListsAndTypeChangesMoveIt) {
    Probe* p_o = new Probe("a");
    // Insertion happens during construction, with the defaults: solid, visible and at altitude 2.
    EXPECT_EQ(where(p_o), "active solid alt2 type ");
    EXPECT_EQ(names(graph().objectsOfType("(Undefined)")), Names{"a"});
    p_o->setType("Star");
    EXPECT_EQ(names(graph().objectsOfType("Star")), Names{"a"});
    EXPECT_TRUE(graph().objectsOfType("(Undefined)").isEmpty());
    // A type nobody has ever used gives an empty list, like one whose last object has left.
    EXPECT_TRUE(graph().objectsOfType("Nothing").isEmpty());
}

// Going inactive takes the object out of its active, solid, altitude and type lists; coming back
// files it anew by its current state.
TEST_F(SceneGraphTest, ActivityMovesTheObjectOutOfAndBackIntoItsLists) {
    Probe* p_a = new Probe("a");
    Probe* p_b = new Probe("b");
    p_a->setSolidness(qs::SOFT);
    p_a->setAltitude(3);
    p_b->setAltitude(3);
    EXPECT_EQ(p_a->setActive(false), 0);
    EXPECT_EQ(where(p_a), "inactive ");
    EXPECT_EQ(names(graph().objectsOfType("(Undefined)")), Names{"b"});

    // Changes while inactive touch no list; activation uses the state of that moment.
    p_a->setAltitude(1);
    p_a->setSolidness(qs::SPECTRAL);
    p_a->setType("Ghost");
    EXPECT_EQ(where(p_a), "inactive ");
    EXPECT_EQ(p_a->setActive(true), 0);
    // SPECTRAL objects are not solid, so that label is missing, and altitude and type are the ones
    // set while it slept.
    EXPECT_EQ(where(p_a), "active alt1 type ");
    EXPECT_EQ(names(graph().objectsOfType("Ghost")), Names{"a"});

    p_a->setActive(false);
    p_a->setSolidness(qs::HARD);
    p_a->setAltitude(2);
    p_a->setVisible(false);
    p_a->setActive(true);
    EXPECT_EQ(where(p_a), "active solid type ") << "hidden while inactive: not drawn";
    EXPECT_EQ(names(graph().activeObjects()), (Names{"b", "a"})) << "back at the end";
    // The graph logs when it cannot remove an entry, so silence shows that no step looked in a
    // wrong list.
    for (const std::string& line : logNow()) EXPECT_EQ(line.find("SceneGraph"), std::string::npos);
}

// An altitude list is in order of arrival, which is why b, moved there first, stands before a.
TEST_F(SceneGraphTest, AltitudeAndVisibility) {
    Probe* p_a = new Probe("a");
    Probe* p_b = new Probe("b");
    p_b->setAltitude(4);
    p_a->setAltitude(4);
    EXPECT_EQ(names(graph().visibleObjects(4)), (Names{"b", "a"}));
    p_b->setAltitude(2);
    p_b->setAltitude(4);
    EXPECT_EQ(names(graph().visibleObjects(4)), (Names{"a", "b"})) << "to the end of the new list";

    p_a->setVisible(false);
    EXPECT_EQ(names(graph().visibleObjects(4)), Names{"b"});
    // Nothing is moved, but the altitude is stored; showing the object again puts it straight into
    // list 0.
    EXPECT_EQ(p_a->setAltitude(0), 0) << "an invisible object changes no list";
    EXPECT_EQ(where(p_a), "active solid type ");
    p_a->setVisible(true);
    EXPECT_EQ(where(p_a), "active solid alt0 type ");
}

// HARD and SOFT objects share the solid list, so only a change to or from SPECTRAL moves an entry,
// and returning means going to the end.
TEST_F(SceneGraphTest, SolidnessTransitions) {
    Probe* p_a = new Probe("a");
    new Probe("b");
    p_a->setSolidness(qs::SOFT);
    EXPECT_EQ(names(graph().solidObjects()), (Names{"a", "b"})) << "HARD to SOFT changes no list";
    p_a->setSolidness(qs::SPECTRAL);
    EXPECT_EQ(names(graph().solidObjects()), Names{"b"});
    p_a->setSolidness(qs::HARD);
    EXPECT_EQ(names(graph().solidObjects()), (Names{"b", "a"}));
}

TEST_F(SceneGraphTest, VisibleListsOutsideTheAltitudesAreEmpty) {
    new Probe("a");
    // One step beyond either end of the valid range 0 to 4.
    for (int altitude : {5, -1}) {
        EXPECT_TRUE(graph().visibleObjects(altitude).isEmpty());
        EXPECT_TRUE(qstest::hasLine(logNow(), "SceneGraph::visibleObjects(): Warning! altitude " +
                                                  std::to_string(altitude) + " not in [0,4]."));
    }
}

TEST_F(SceneGraphTest, RemovingAnObjectThatIsNotThereFails) {
    // An object made while the world is stopped is not added to it, so no list holds the stray and
    // the test has to delete it itself.
    world().shutDown();
    qs::Object* p_stray = new qs::Object();
    world().startUp();
    EXPECT_EQ(world().removeObject(p_stray), -1);
    char pointer[32];
    // Formats the address with %p so that it can be compared with the text in the log.
    std::snprintf(pointer, sizeof(pointer), "%p", static_cast<void*>(p_stray));
    EXPECT_TRUE(qstest::hasLine(logNow(), "SceneGraph::removeObject(): Error removing Object (id "
                                          "1)! Pointer is " +
                                              std::string(pointer) + "."));
    delete p_stray;
}

// The same mismatch is an error during play and passes silently once the game is over; the two
// rows differ in nothing but that flag.
TEST_F(SceneGraphTest, ListsOutOfStepAreReportedUnlessTheGameIsOver) {
    struct Case {
        bool game_over;
        int result;
        bool message;
    } cases[] = {{false, -1, true}, {true, 0, false}};
    for (const Case& c : cases) {
        Probe* p_o = new Probe("a");
        // Take the object out of its visible list behind the setter's back.
        graph().updateVisible(p_o, false);
        ASSERT_TRUE(p_o->isVisible());
        qs::GameManager::getInstance().setGameOver(c.game_over);
        qs::LogManager::getInstance().flush();
        // The log keeps growing, so a new message is noticed by the count. The flush before it
        // makes sure earlier lines are already in that count.
        size_t before = qstest::logMessages().size();
        EXPECT_EQ(p_o->setVisible(false), c.result) << c.game_over;
        // Without the exemption the object stays visible; with it the new state is stored even
        // though no entry was removed.
        EXPECT_EQ(p_o->isVisible(), !c.game_over) << "stored only when the hook succeeds";
        auto lines = logNow();
        EXPECT_EQ(lines.size() > before, c.message) << c.game_over;
        if (c.message) {
            EXPECT_EQ(lines.back(),
                      "SceneGraph::updateVisible(): unable to remove visible object ((Undefined))");
        }
        // Ends the exemption before the next row creates its object.
        qs::GameManager::getInstance().setGameOver(false);
        p_o->setVisible(true);
    }
}

TEST_F(SceneGraphTest, TypeListStepsHaveNoExemption) {
    Probe* p_o = new Probe("a");
    // Files the object under "Other" while it still calls itself "(Undefined)". The next setType()
    // therefore searches the "(Undefined)" list and finds nothing there.
    graph().updateType(p_o, "Other"); // the object still reports its old type
    qs::GameManager::getInstance().setGameOver(true);
    p_o->setType("Third");
    EXPECT_TRUE(qstest::hasLine(
        logNow(), "SceneGraph::updateType(): Error! Unable to remove Object (1) type (Undefined)"));
    EXPECT_EQ(p_o->getType(), "Third") << "the type is stored whatever the hook says";
}

TEST_F(SceneGraphTest, AnObjectInsertedTwiceCollidesTwice) {
    // Nothing stops a second insertion; the collision query still answers as a scan would.
    Probe* p_o = new Probe("a", Vector(5, 5));
    Probe* p_mover = new Probe("m", Vector(5, 6));
    // The constructor made the first entry; this adds a second one behind the mover.
    graph().insertObject(p_o);
    EXPECT_EQ(names(graph().solidObjects()), (Names{"a", "m", "a"}));
    // The query returns one result per entry and leaves out the mover itself.
    EXPECT_EQ(names(world().getCollisions(p_mover, Vector(5, 5))), (Names{"a", "a"}));
    graph().removeObject(p_o);
    // One removal takes one entry, so the object is still met through the other.
    EXPECT_EQ(names(world().getCollisions(p_mover, Vector(5, 5))), Names{"a"});
    p_o->setPosition(Vector(20, 20));
    // The remaining entry follows the move, so the object is met at its new place.
    EXPECT_EQ(names(world().getCollisions(p_mover, Vector(20, 20))), Names{"a"});
}

// A removal takes out the first entry, also of an object inserted twice, whose second entry is
// the one a search from the back meets first.
TEST_F(SceneGraphTest, AnObjectInsertedTwiceLeavesAListByItsFirstEntry) {
    // Pairs a setter with the list that the change makes the object leave. The list is a function
    // because it has to be fetched again after the change.
    struct Case {
        const char* change;
        std::function<void(Probe*)> make;
        std::function<qs::ObjectList()> list;
    };
    // Each row takes the object out of a different list; the altitude and hidden rows both watch
    // list 2, the default altitude.
    const Case cases[] = {
        {"spectral", [](Probe* p) { p->setSolidness(qs::SPECTRAL); },
         [this] { return graph().solidObjects(); }},
        {"altitude", [](Probe* p) { p->setAltitude(3); },
         [this] { return graph().visibleObjects(2); }},
        {"hidden", [](Probe* p) { p->setVisible(false); },
         [this] { return graph().visibleObjects(2); }},
        {"type", [](Probe* p) { p->setType("Star"); },
         [this] { return graph().objectsOfType("(Undefined)"); }},
        {"inactive", [](Probe* p) { p->setActive(false); },
         [this] { return graph().activeObjects(); }},
    };
    for (const Case& c : cases) {
        Probe* p_a = new Probe("a");
        Probe* p_b = new Probe("b");
        graph().insertObject(p_a);
        ASSERT_EQ(names(c.list()), (Names{"a", "b", "a"})) << c.change;
        c.make(p_a);
        // If the back entry had gone instead, the order would be a, b.
        EXPECT_EQ(names(c.list()), (Names{"b", "a"})) << c.change;
        // Deleted together, every entry goes.
        world().markForDelete(p_a);
        world().markForDelete(p_b);
        world().update();
        // An empty world is the precondition of the next row, whose expected lists name only its
        // own two objects.
        ASSERT_TRUE(world().getAllObjects(true).isEmpty());
    }
}

} // namespace

namespace {

using qs::Vector;
using worldtest::names;
using worldtest::Probe;
using Names = std::vector<std::string>;
using SceneGraphPlaces = worldtest::WorldTest;

// The hook is told of a move but does not store it; the position belongs to the object, and
// queries go by that.
TEST_F(SceneGraphPlaces, ThePositionHookOnItsOwnChangesNothing) {
    Probe* p_a = new Probe("a", Vector(5, 5));
    Probe* p_m = new Probe("m", Vector(5, 6));
    EXPECT_EQ(graph().updatePosition(p_a, Vector(50, 20)), 0);
    EXPECT_EQ(p_a->getPosition(), Vector(5, 5));
    EXPECT_EQ(names(world().getCollisions(p_m, Vector(5, 5))), Names{"a"}) << "met where it is";
    EXPECT_TRUE(world().getCollisions(p_m, Vector(50, 20)).isEmpty());
    EXPECT_EQ(names(graph().solidObjects()), (Names{"a", "m"}));
}

// A second graph can hold an object that the world holds as well, and its answers use the object's
// current position, not the one at insertion.
TEST_F(SceneGraphPlaces, AGraphOfItsOwnMeetsObjectsWhereTheyAreNow) {
    Probe* p_a = new Probe("a", Vector(5, 5));
    Probe* p_m = new Probe("m", Vector(5, 6));
    qs::SceneGraph own;
    // The mover is not inserted here, yet it can still be used to ask for collisions.
    ASSERT_EQ(own.insertObject(p_a), 0);
    // The setters tell only the world's scene graph of the move.
    p_a->setPosition(Vector(30, 10));
    // This graph was never told of the move, so a place remembered from insertion would give the
    // opposite answers here and below.
    EXPECT_EQ(names(own.getCollisions(p_m, Vector(30, 10))), Names{"a"});
    EXPECT_TRUE(own.getCollisions(p_m, Vector(5, 5)).isEmpty());
    EXPECT_EQ(own.removeObject(p_a), 0);
}

} // namespace
