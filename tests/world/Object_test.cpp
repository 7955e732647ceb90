// Objects: identity, defaults, setters with their unchanged-value rules, flags and messages.
#include <gtest/gtest.h>

#include <cmath>

#include "WorldTestSupport.h"
#include "core/utility.h"
#include "media/ResourceManager.h"
#include "path/Path.h"

namespace {

using qs::Vector;
using worldtest::logNow;
using worldtest::names;

// Adds a way to start from clear flags. It rests on a side effect of serialize, which clears the
// flag of each attribute it writes. A new object has every flag set, so without this step a test
// could not tell which flag a setter raised.
class ObjectTest : public worldtest::WorldTest {
protected:
    // Writes every attribute once, so that each flag is clear.
    static void clearFlags(qs::Object* p_o) { p_o->serialize("ALL"); }
};

TEST_F(ObjectTest, IdsCountUpAndSetIdPushesTheCounterPast) {
    qs::Object* p_1 = new qs::Object();
    qs::Object* p_2 = new qs::Object();
    EXPECT_EQ(p_1->getId(), 1);
    EXPECT_EQ(p_2->getId(), 2);
    // Raises the counter so that the next object gets 11. It moves only upwards: the 0 given below
    // leaves it alone, and 12, already in use by then, leaves the next id at 13.
    p_1->setId(10);
    EXPECT_EQ(p_1->getId(), 10);
    EXPECT_EQ((new qs::Object())->getId(), 11);
    p_2->setId(0);
    EXPECT_EQ((new qs::Object())->getId(), 12) << "a smaller id leaves the counter";
    p_2->setId(12);
    EXPECT_EQ((new qs::Object())->getId(), 13) << "ids may repeat; the counter moves past";
}

TEST_F(ObjectTest, AFreshObjectHasItsDefaultsAndEveryFlagSet) {
    qs::Object* p_o = new qs::Object();
    EXPECT_EQ(p_o->getType(), "(Undefined)");
    EXPECT_TRUE(p_o->isActive());
    EXPECT_TRUE(p_o->isVisible());
    // Slightly under one cell: about (1,1) the box runs from 0.5 to 1.49, so the box of a
    // neighbour one cell away, starting at 1.5, does not touch it.
    EXPECT_EQ(p_o->getBox(), qs::Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f));
    EXPECT_EQ(p_o->getPosition(), Vector(1, 1));
    EXPECT_EQ(p_o->getVelocity(), Vector(0, 0));
    EXPECT_EQ(p_o->getAcceleration(), Vector(0, 0));
    EXPECT_EQ(p_o->getAltitude(), 2);
    EXPECT_EQ(p_o->getSolidness(), qs::HARD);
    EXPECT_TRUE(p_o->isSolid());
    EXPECT_FALSE(p_o->getNoSoft());
    EXPECT_FALSE(p_o->getFollowPath());
    EXPECT_FALSE(p_o->getAvoidCollisions());
    EXPECT_EQ(p_o->getPathFind(), nullptr);
    EXPECT_EQ(p_o->getShape().getType(), qs::UNDEFINED_SHAPE);
    EXPECT_EQ(p_o->getAnimation().getSprite(), nullptr);
    EXPECT_TRUE(p_o->isModified());
    // Relies on the attributes being consecutive enumerators from ID to AVOID_COLLISIONS, as do
    // the other loops over them; the values tried below lie outside and must give false.
    for (int a = qs::ID; a <= qs::AVOID_COLLISIONS; a++)
        EXPECT_TRUE(p_o->isModified(static_cast<qs::ObjectAttribute>(a))) << a;
    EXPECT_FALSE(p_o->isModified(static_cast<qs::ObjectAttribute>(18)));
    EXPECT_FALSE(p_o->isModified(static_cast<qs::ObjectAttribute>(-1)));
    EXPECT_EQ(p_o->toString(), "1, (Undefined), (1,1)");
}

TEST_F(ObjectTest, SettersOfUnchangedValuesDoNothingOrActAsTheySay) {
    qs::Object* p_o = new qs::Object();
    new qs::Object();
    clearFlags(p_o);

    EXPECT_EQ(p_o->setPosition(Vector(1, 1)), 0);
    EXPECT_EQ(p_o->setActive(true), 0);
    EXPECT_EQ(p_o->setVisible(true), 0);
    EXPECT_EQ(p_o->setAltitude(2), 0);
    EXPECT_EQ(p_o->setSolidness(qs::HARD), 0);
    p_o->setBox(p_o->getBox());
    p_o->setId(p_o->getId());
    EXPECT_FALSE(p_o->isModified()) << "none of these changed anything";
    EXPECT_EQ(names(graph().objectsOfType("(Undefined)")), (std::vector<std::string>{"#1", "#2"}));

    // The type setter acts all the same: the hook moves the object to the end of its list.
    p_o->setType("(Undefined)");
    EXPECT_TRUE(p_o->isModified(qs::TYPE));
    EXPECT_EQ(names(graph().objectsOfType("(Undefined)")), (std::vector<std::string>{"#2", "#1"}));

    // Setters that raise their flag even when the value stays the same. The lambdas capture
    // nothing and so convert to plain function pointers.
    struct Case {
        qs::ObjectAttribute flag;
        void (*set)(qs::Object*);
    } same_value_setters[] = {
        {qs::SPEED, [](qs::Object* p) { p->setSpeed(p->getSpeed()); }},
        {qs::ACCELERATION, [](qs::Object* p) { p->setAcceleration(p->getAcceleration()); }},
        {qs::NO_SOFT, [](qs::Object* p) { p->setNoSoft(p->getNoSoft()); }},
        {qs::SHAPE, [](qs::Object* p) { p->setShape(p->getShape()); }},
        {qs::PATH, [](qs::Object* p) { p->setPath(p->getPath()); }},
        {qs::FOLLOW_PATH, [](qs::Object* p) { p->setFollowPath(p->getFollowPath()); }},
        {qs::AVOID_COLLISIONS,
         [](qs::Object* p) { p->setAvoidCollisions(p->getAvoidCollisions()); }},
        {qs::ANIMATION, [](qs::Object* p) { p->setAnimation(p->getAnimation(), false); }},
    };
    for (const Case& c : same_value_setters) {
        clearFlags(p_o);
        c.set(p_o);
        EXPECT_TRUE(p_o->isModified(c.flag)) << c.flag;
        for (int a = qs::ID; a <= qs::AVOID_COLLISIONS; a++) {
            if (a == c.flag) continue;
            EXPECT_FALSE(p_o->isModified(static_cast<qs::ObjectAttribute>(a))) << a;
        }
    }
}

TEST_F(ObjectTest, ChangedValuesSetTheirFlags) {
    qs::Object* p_o = new qs::Object();
    // The rows share one object and their order matters: setActive(true) changes something only
    // because the row before made the object inactive. An unchanged value would raise no flag and
    // fail the check.
    struct Case {
        qs::ObjectAttribute flag;
        void (*set)(qs::Object*);
    } cases[] = {
        {qs::ID, [](qs::Object* p) { p->setId(7); }},
        {qs::ACTIVE, [](qs::Object* p) { EXPECT_EQ(p->setActive(false), 0); }},
        {qs::ACTIVE, [](qs::Object* p) { EXPECT_EQ(p->setActive(true), 0); }},
        {qs::VISIBLE, [](qs::Object* p) { EXPECT_EQ(p->setVisible(false), 0); }},
        {qs::BOX, [](qs::Object* p) { p->setBox(qs::Box(Vector(0, 0), 2, 2)); }},
        {qs::POSITION, [](qs::Object* p) { EXPECT_EQ(p->setPosition(Vector(3, 4)), 0); }},
        {qs::ALTITUDE, [](qs::Object* p) { EXPECT_EQ(p->setAltitude(4), 0); }},
        {qs::SOLIDNESS, [](qs::Object* p) { EXPECT_EQ(p->setSolidness(qs::SOFT), 0); }},
    };
    for (const Case& c : cases) {
        clearFlags(p_o);
        c.set(p_o);
        EXPECT_TRUE(p_o->isModified(c.flag)) << c.flag;
        EXPECT_TRUE(p_o->isModified());
    }
    EXPECT_EQ(p_o->getPosition(), Vector(3, 4));
    EXPECT_EQ(p_o->getAltitude(), 4);
    EXPECT_FALSE(p_o->isVisible());
}

TEST_F(ObjectTest, AltitudeAndSolidnessRefuseOutOfRangeValues) {
    qs::Object* p_o = new qs::Object();
    clearFlags(p_o);
    // The altitudes tried are the nearest ones outside the range on either side. A refusal returns
    // -1, keeps the old value and raises no flag.
    EXPECT_EQ(p_o->setAltitude(5), -1);
    EXPECT_EQ(p_o->setAltitude(-1), -1);
    EXPECT_EQ(p_o->setSolidness(static_cast<qs::Solidness>(3)), -1);
    EXPECT_EQ(p_o->getAltitude(), 2);
    EXPECT_EQ(p_o->getSolidness(), qs::HARD);
    EXPECT_FALSE(p_o->isModified());
    auto lines = logNow();
    EXPECT_TRUE(
        qstest::hasLine(lines, "Object::setAltitude(): Altitude 5 not in range [0,4].  Ignored."));
    EXPECT_TRUE(
        qstest::hasLine(lines, "Object::setAltitude(): Altitude -1 not in range [0,4].  Ignored."));
    EXPECT_TRUE(qstest::hasLine(
        lines, "Object::setSolidness(): Solidness 3 not one of HARD, SOFT or SPECTRAL."));

    EXPECT_EQ(p_o->setAltitude(4), 0);
    EXPECT_EQ(p_o->setAltitude(0), 0);
    // SPECTRAL is the one value that is not solid; SOFT counts as solid just as HARD does.
    EXPECT_EQ(p_o->setSolidness(qs::SPECTRAL), 0);
    EXPECT_FALSE(p_o->isSolid());
    EXPECT_EQ(p_o->setSolidness(qs::SOFT), 0);
    EXPECT_TRUE(p_o->isSolid());
}

TEST_F(ObjectTest, VelocityDirectionAndSpeed) {
    qs::Object* p_o = new qs::Object();
    // The velocity is split into speed and direction: the length of (3,4) is 5, and dividing by it
    // gives (0.6,0.8). Multiplying the two gives the velocity back, up to rounding, hence the
    // float comparisons.
    p_o->setVelocity(Vector(3, 4));
    EXPECT_FLOAT_EQ(p_o->getSpeed(), 5);
    EXPECT_FLOAT_EQ(p_o->getDirection().getX(), 0.6f);
    EXPECT_FLOAT_EQ(p_o->getDirection().getY(), 0.8f);
    EXPECT_FLOAT_EQ(p_o->getVelocity().getX(), 3);
    EXPECT_FLOAT_EQ(p_o->getVelocity().getY(), 4);

    // A zero vector has no length to divide by; the direction must come out as zero, not as NaN.
    p_o->setVelocity(Vector(0, 0));
    EXPECT_EQ(p_o->getSpeed(), 0);
    EXPECT_EQ(p_o->getDirection(), Vector(0, 0));

    p_o->setSpeed(1.5f);
    clearFlags(p_o);
    // Not normalized, so the length of the direction scales the movement: the predicted position
    // is (1,1) + (2,0) * 1.5 = (4,1), twice as far as a unit direction would give.
    p_o->setDirection(Vector(2, 0));
    EXPECT_EQ(p_o->getDirection(), Vector(2, 0)) << "stored as given";
    EXPECT_EQ(p_o->getSpeed(), 1.5f);
    EXPECT_FALSE(p_o->isModified()) << "setDirection sets no flag";
    EXPECT_EQ(p_o->predictPosition(), Vector(4, 1));

    // Unlike setDirection this normalizes: (1,5) - (1,1) = (0,4) becomes (0,1). Aiming at its own
    // position leaves no direction, so the zero vector comes out.
    p_o->setDirectionTo(Vector(1, 5));
    EXPECT_EQ(p_o->getDirection(), Vector(0, 1));
    p_o->setDirectionTo(p_o->getPosition());
    EXPECT_EQ(p_o->getDirection(), Vector(0, 0));
}

TEST_F(ObjectTest, ADifferentBoxMovesTheObjectToTheEndOfItsLists) {
    qs::Object* p_1 = new qs::Object();
    new qs::Object();
    clearFlags(p_1);
    // Code that depends on list order has to expect this: a changed box puts the object behind the
    // others in the active, solid and visible lists, although its activity, solidness and altitude
    // are the same as before.
    p_1->setBox(qs::Box(Vector(-1, -1), 2, 2));
    EXPECT_TRUE(p_1->isModified(qs::BOX));
    EXPECT_EQ(names(graph().activeObjects()), (std::vector<std::string>{"#2", "#1"}));
    EXPECT_EQ(names(graph().solidObjects()), (std::vector<std::string>{"#2", "#1"}));
    EXPECT_EQ(names(graph().visibleObjects(2)), (std::vector<std::string>{"#2", "#1"}));

    // The animation's box is stored directly: the lists keep their order.
    p_1->setAnimation(p_1->getAnimation(), true);
    EXPECT_EQ(p_1->getBox(), qs::Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f));
    EXPECT_EQ(names(graph().activeObjects()), (std::vector<std::string>{"#2", "#1"}));
}

TEST_F(ObjectTest, SetSpriteTakesTheSpritesBoxOrRefusesAnUnknownLabel) {
    qs::Object* p_o = new qs::Object();
    clearFlags(p_o);
    EXPECT_EQ(p_o->setSprite("nothing"), -1);
    EXPECT_EQ(p_o->getBox(), qs::Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f));
    EXPECT_EQ(p_o->getAnimation().getSprite(), nullptr);
    EXPECT_FALSE(p_o->isModified());
    EXPECT_TRUE(
        qstest::hasLine(logNow(), "Object::setSprite(): Warning! Sprite 'nothing' not found"));

    qs::ResourceManager& resources = qs::ResourceManager::getInstance();
    ASSERT_EQ(resources.startUp(), 0);
    qstest::writeFile("bar.txt", "1\n3\n1\n0\nred\n#o#\n");
    ASSERT_EQ(resources.loadSprite("bar.txt", "bar"), 0);
    EXPECT_EQ(p_o->setSprite("bar"), 0);
    // The frame #o# is three characters wide and one high, and the box is centred on the position:
    // its corner lies at (-3/2, -1/2).
    EXPECT_EQ(p_o->getBox(), qs::Box(Vector(-1.5f, -0.5f), 3, 1));
    // The same pointer: the object refers to the sprite the resource manager holds and has no
    // copy, which is why the order of the two shutdowns at the end matters.
    EXPECT_EQ(p_o->getAnimation().getSprite(), resources.getSprite("bar"));
    EXPECT_TRUE(p_o->isModified(qs::BOX));
    EXPECT_FALSE(p_o->isModified(qs::ANIMATION)) << "setSprite leaves the animation flag";
    // The world's objects go before the sprites they point to.
    world().shutDown();
    resources.shutDown();
}

TEST_F(ObjectTest, DrawingWithoutSpriteOrShapeGivesTheAnimationsResult) {
    qs::Object* p_o = new qs::Object();
    EXPECT_EQ(p_o->draw(), 0);
    qs::Shape shape = p_o->getShape();
    shape.setType(qs::CIRCLE);
    p_o->setShape(shape);
    EXPECT_EQ(p_o->draw(), 0) << "the shape draws nothing headless, and its result is not used";
}

TEST_F(ObjectTest, FollowPathAimsAtTheCurrentNodeWhateverTheValue) {
    qs::Object* p_o = new qs::Object();
    qs::Path path;
    path.setNodes({Vector(1, 4), Vector(6, 4)});
    p_o->setPath(path);
    // The call aims even when it turns following off: from (1,1) at (1,4) is (0,3), normalized
    // (0,1).
    p_o->setFollowPath(false);
    EXPECT_EQ(p_o->getDirection(), Vector(0, 1));
    EXPECT_FALSE(p_o->getFollowPath());

    path.setIndex(1);
    p_o->setPath(path);
    p_o->setFollowPath(true);
    // Aimed from (1,1) at (6,4): (5,3) normalized.
    EXPECT_FLOAT_EQ(p_o->getDirection().getX(), 5 / std::sqrt(34.0f));
    EXPECT_FLOAT_EQ(p_o->getDirection().getY(), 3 / std::sqrt(34.0f));
}

TEST_F(ObjectTest, ObjectsMadeBeforeStartUpAreRefused) {
    world().shutDown();
    qs::LogManager::getInstance().setLogLevel(2);
    // The constructor itself attempts the insertion, so the warning is logged here and the object
    // stays outside the world.
    qs::Object* p_o = new qs::Object();
    auto lines = logNow();
    int at = qstest::findLine(lines, "WorldManager::insertObject(): Warning! Not adding Object 1");
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines[at + 1], "                              because WorldManager not started.");
    EXPECT_EQ(world().getAllObjects(true).getCount(), 0);

    // Its setters keep it out of the world's lists: a new box, say, must not slip it in.
    p_o->setBox(qs::Box(Vector(-1, -1), 2, 2));
    // The setters still succeed and store their values; only the lists stay untouched.
    EXPECT_EQ(p_o->setActive(false), 0);
    EXPECT_EQ(p_o->setActive(true), 0);
    p_o->setType("Stray");
    EXPECT_EQ(p_o->setSolidness(qs::SPECTRAL), 0);
    EXPECT_EQ(p_o->setAltitude(3), 0);
    p_o->setPosition(Vector(4, 4));
    EXPECT_EQ(p_o->getBox(), qs::Box(Vector(-1, -1), 2, 2));

    world().startUp();
    EXPECT_EQ(world().getAllObjects(true).getCount(), 0);
    EXPECT_TRUE(world().objectsOfType("Stray").isEmpty());
    world().update();
    world().shutDown();
    // Reads the object after the world has shut down, which works only if the world did not delete
    // it. Ownership stays with the test, hence the delete.
    EXPECT_EQ(p_o->getId(), 1) << "not deleted by the world manager";
    delete p_o;
    // A message from the scene graph would show that a setter had tried to change a list the
    // object was never in.
    for (const std::string& line : logNow()) EXPECT_EQ(line.find("SceneGraph"), std::string::npos);
}

} // namespace
