// Object attribute text: what is written in which order for each request, the flags it
// clears, and reading it back through the setters.
#include <gtest/gtest.h>

#include <algorithm>

#include "WorldTestSupport.h"
#include "core/utility.h"
#include "media/ResourceManager.h"
#include "media/Shape.h"

namespace {

using qs::Vector;
using worldtest::logNow;

// Checks the text form of object attributes in both directions. The tests build objects in the
// world that WorldTest provides, write them with serialize() and read text back with
// deserialize(), then compare getters, modified flags and log lines. A new object has its flags
// set, and a write clears the flags of what it wrote, so many tests call serialize("ALL") first to
// give later changes a blank start. The log level is raised to 20 where a test needs the line for
// each key, and position, box and shape take effect only when their keys are complete.
class ObjectAttributes : public worldtest::WorldTest {
protected:
    // Takes the size from a default Shape and formats it with qs::toString, so the expected text
    // follows that default instead of repeating its number.
    static std::string defaultSize() { return qs::toString(qs::Shape().getSize()); }
};

/// Journals every position it is given, to show the reader goes through the virtual setter.
class Placed : public qs::Object {
public:
    // Notes the position before the base class handles it, so a call is on record whatever the
    // base does with the value.
    int setPosition(Vector new_position) override {
        placed.push_back(new_position);
        return qs::Object::setPosition(new_position);
    }
    // One entry per call, in call order; it stays empty when the reader never reaches the setter.
    std::vector<Vector> placed;
};

// Ties the full text to the flags: what "ALL" writes, which flags it leaves, and what an empty
// request writes afterwards.
TEST_F(ObjectAttributes, AllWritesEveryItemInOrderAndClearsTheFlags) {
    qs::Object* p_o = new qs::Object();
    // The default box runs from -0.5 with an extent of 0.99, relative to the position. An object
    // at x 5 therefore covers 4.5 to 5.49, and its neighbour at x 6 starts at 5.5, so objects in
    // adjacent cells do not touch.
    const std::string all =
        "id:1,is_active:true,is_visible:true,event_count:0,box-corner-x:-0.5,box-corner-y:-0.5,"
        "box-horizontal:0.99,box-vertical:0.99,pos-x:1,pos-y:1,type:(Undefined),sprite_name:,"
        "sprite_index:0,sprite_slowdown_count:0,altitude:2,solidness:0,no_soft:false,"
        "x_direction:0,y_direction:0,speed:0,x_acceleration:0,y_acceleration:0,shape:-1,size:" +
        defaultSize() +
        ",color:White,opacity:255,follow_path:false,path:,path_index:0,avoid_collisions:false,";
    // This call is also the step that clears the flags; the checks below depend on it having run.
    EXPECT_EQ(p_o->serialize("ALL"), all);
    EXPECT_FALSE(p_o->isModified());
    // Walks the enumerators as consecutive integers from ID to AVOID_COLLISIONS, so a new
    // attribute has to lie between these two to be covered here.
    for (int a = qs::ID; a <= qs::AVOID_COLLISIONS; a++)
        EXPECT_FALSE(p_o->isModified(static_cast<qs::ObjectAttribute>(a))) << a;

    // An empty request stands for "whatever is modified", and right after a full write nothing is.
    EXPECT_EQ(p_o->serialize(""), "");
    p_o->setPosition(Vector(5, 3));
    // The setter marks the position alone, so no other attribute joins the text.
    EXPECT_EQ(p_o->serialize(""), "pos-x:5,pos-y:3,");
    // Writing the change cleared its flag, so the same change is not sent twice.
    EXPECT_EQ(p_o->serialize(""), "");

    // The animation writes itself only while its own flag is set.
    std::string again = p_o->serialize("ALL");
    // The first "ALL" cleared the animation's flag, so this one leaves the sprite items out and
    // the type is followed directly by the altitude.
    EXPECT_EQ(again.find("sprite_name"), std::string::npos);
    EXPECT_NE(again.find("type:(Undefined),altitude:2,"), std::string::npos);
}

// The rows run in order on one object and build on each other: the second "ANIMATION," gives
// nothing because the first one cleared that flag. The text keeps the writer's own order, so
// "TYPE,POSITION," still puts the position before the type.
TEST_F(ObjectAttributes, RequestsSelectByToken) {
    qs::Object* p_o = new qs::Object();
    // The velocity is stored as direction and speed: (0, 2) becomes direction (0, 1) with speed 2,
    // which the second row reads back.
    p_o->setVelocity(Vector(0, 2));
    struct Case {
        const char* request;
        const char* text;
    } cases[] = {
        {"FOLLOW_PATH,", "follow_path:false,path:,path_index:0,"},
        {"SPEED,DIRECTION,", "x_direction:0,y_direction:1,speed:2,"},
        {"TYPE,POSITION,", "pos-x:1,pos-y:1,type:(Undefined),"},
        {"SOLIDNESS,NO_SOFT,ALTITUDE,", "altitude:2,solidness:0,no_soft:false,"},
        {"VISIBLE,ACTIVE,ID,", "id:1,is_active:true,is_visible:true,"},
        {"ACCELERATION,AVOID_COLLISIONS,",
         "x_acceleration:0,y_acceleration:0,avoid_collisions:false,"},
        {"BOX,", "box-corner-x:-0.5,box-corner-y:-0.5,box-horizontal:0.99,box-vertical:0.99,"},
        {"ANIMATION,", "sprite_name:,sprite_index:0,sprite_slowdown_count:0,"},
        {"ANIMATION,", ""},
        {"nothing,", ""},
    };
    // A named attribute is written whether or not it changed, apart from the animation. An unknown
    // token such as "nothing," selects nothing and is no error.
    for (const Case& c : cases) EXPECT_EQ(p_o->serialize(c.request), c.text) << c.request;
    // Cleared by the "SPEED,DIRECTION," row.
    EXPECT_FALSE(p_o->isModified(qs::SPEED));
    // A new object starts with its flags set, and no row asks for the shape or the events, so
    // these two flags survive the whole table.
    EXPECT_TRUE(p_o->isModified(qs::SHAPE)) << "attributes not written keep their flags";
    EXPECT_TRUE(p_o->isModified(qs::EVENTS));
}

// A token counts only together with its comma, so the last name of a request needs one as well.
TEST_F(ObjectAttributes, ARequestWithoutItsCommaSelectsNothing) {
    qs::Object* p_o = new qs::Object();
    EXPECT_EQ(p_o->serialize("POSITION"), "");
    EXPECT_TRUE(qstest::hasLine(
        logNow(), "Object::serialize(): Warning! Attribute 'POSITION' missing trailing ','"));
    // The flag has to outlive the refused request; otherwise the change would be missing from the
    // next empty request too.
    EXPECT_TRUE(p_o->isModified(qs::POSITION));
    // The tokens are judged one by one: TYPE has its comma and is written, while the unfinished
    // POSITION after it is dropped.
    EXPECT_EQ(p_o->serialize("TYPE,POSITION"), "type:(Undefined),");
}

// Both ways of changing the box, directly and through a sprite, must show up as a box change and
// nothing else.
TEST_F(ObjectAttributes, ASpriteOnAWrittenObjectWritesOnlyTheChangedBox) {
    qs::Object* p_o = new qs::Object();
    // Only the clearing of the flags matters here; the text itself is dropped.
    p_o->serialize("ALL");
    p_o->setBox(qs::Box(Vector(-1.5f, -0.5f), 3, 1));
    EXPECT_EQ(p_o->serialize(""),
              "box-corner-x:-1.5,box-corner-y:-0.5,box-horizontal:3,box-vertical:1,");

    // A real sprite: its box is new, but the object's animation flag stays clear.
    qs::ResourceManager& resources = qs::ResourceManager::getInstance();
    ASSERT_EQ(resources.startUp(), 0);
    // Two rows of one character make a sprite one wide and two high. Its box is centred on the
    // object, so the corner expected below is (-0.5, -1): half of 1 and half of 2, negated.
    qstest::writeFile("tall.txt", "1\n1\n2\n0\nred\no\no\n");
    ASSERT_EQ(resources.loadSprite("tall.txt", "tall"), 0);
    ASSERT_EQ(p_o->setSprite("tall"), 0);
    EXPECT_EQ(p_o->serialize(""),
              "box-corner-x:-0.5,box-corner-y:-1,box-horizontal:1,box-vertical:2,");
    // The world stops first, which deletes the object that wears the sprite before the resources
    // go.
    world().shutDown();
    resources.shutDown();
}

// Half a position must not move the object, and a whole one must arrive as a single call, since an
// override of setPosition() would otherwise see a place that was never written.
TEST_F(ObjectAttributes, PositionNeedsBothKeysAndGoesThroughTheVirtualSetter) {
    // At this level the reader logs each key as it applies it.
    qs::LogManager::getInstance().setLogLevel(20);
    Placed* p_o = new Placed();
    // An incomplete position still returns 0; only the log and the unchanged object show that it
    // was ignored.
    EXPECT_EQ(p_o->deserialize("pos-x:7,"), 0);
    EXPECT_EQ(p_o->getPosition(), Vector(1, 1));
    EXPECT_TRUE(p_o->placed.empty());
    auto lines = logNow();
    // The lone key is logged when it is read, before the reader finds its partner missing.
    EXPECT_TRUE(qstest::hasLine(lines, "Object::deserialize(): pos-x is 7.00"));
    EXPECT_TRUE(
        qstest::hasLine(lines, "Object::deserialize(): position not complete, so ignoring."));

    EXPECT_EQ(p_o->deserialize("pos-x:7,pos-y:2,"), 0);
    // Exactly one call with both coordinates, not one call per key.
    EXPECT_EQ(p_o->placed, (std::vector<Vector>{Vector(7, 2)}));
    EXPECT_EQ(p_o->getPosition(), Vector(7, 2));
}

// The input lists the keys backwards, so the log can only come out in the order below if the
// reader looks keys up in its own order.
TEST_F(ObjectAttributes, TheReaderLogsEveryKeyItAppliesInItsOrder) {
    qs::Object* p_o = new qs::Object();
    qs::LogManager::getInstance().setLogLevel(20);
    p_o->deserialize("avoid_collisions:true,follow_path:false,opacity:128,color:Red,size:4,"
                     "shape:0,y_acceleration:-1,x_acceleration:0.25,speed:2,y_direction:0.8,"
                     "x_direction:0.6,no_soft:true,solidness:1,altitude:3,type:Ship,pos-y:3,"
                     "pos-x:2.5,box-vertical:2,box-horizontal:4,box-corner-y:-1,box-corner-x:-2,"
                     "event_name[0]:nuke,event_count:1,is_visible:true,is_active:true,id:4,");
    // The reader's order, which is also the order serialize() writes in. Box values are logged as
    // whole numbers, while position, direction, speed and acceleration have two decimals.
    const char* expected[] = {
        "Object::deserialize(): id is 4",
        "Object::deserialize(): is_active is true",
        "Object::deserialize(): is_visible is true",
        "Object::deserialize(): event_count is 1",
        "Object::deserialize(): event_name[0] is 'nuke'",
        "Object::deserialize(): box-corner-x is -2",
        "Object::deserialize(): box-corner-y is -1",
        "Object::deserialize(): box-horizontal is 4",
        "Object::deserialize(): box-vertical is 2",
        "Object::deserialize(): pos-x is 2.50",
        "Object::deserialize(): pos-y is 3.00",
        "Object::deserialize(): type is Ship",
        "Object::deserialize(): altitude is 3",
        "Object::deserialize(): solidness is 1",
        "Object::deserialize(): no_soft is true",
        "Object::deserialize(): x_direction is 0.60",
        "Object::deserialize(): y_direction is 0.80",
        "Object::deserialize(): speed is 2.00",
        "Object::deserialize(): x_acceleration is 0.25",
        "Object::deserialize(): y_acceleration is -1.00",
        "Object::deserialize(): shape is '0'",
        "Object::deserialize(): size is '4'",
        "Object::deserialize(): color is 'Red'",
        "Object::deserialize(): opacity is '128'",
        "Object::deserialize(): follow_path is false",
        "Object::deserialize(): avoid_collisions is true",
    };
    auto lines = logNow();
    // The index of the last match. Each search starts from it, so a message that appears only
    // before its predecessor is not found and the assertion stops the test.
    int at = 0;
    for (const char* line : expected) {
        at = qstest::findLine(lines, line, at);
        ASSERT_GE(at, 0) << line;
    }
    // All four box keys and both position keys are present, so neither warning may appear, however
    // far apart the keys stand in the text.
    EXPECT_FALSE(qstest::hasLine(lines, "Object::deserialize(): box not complete, so ignoring."));
    EXPECT_FALSE(
        qstest::hasLine(lines, "Object::deserialize(): position not complete, so ignoring."));
    // The values must land in the right places despite the reversed input: corner (-2, -1), four
    // wide and two high.
    EXPECT_EQ(p_o->getBox(), qs::Box(Vector(-2, -1), 4, 2));
    EXPECT_EQ(p_o->getAcceleration(), Vector(0.25f, -1));
    EXPECT_EQ(p_o->getShape().getColor(), qs::RED);
}

// Pins the log lines of two scans with one write between them, so the order of the calls below is
// part of the expectation.
TEST_F(ObjectAttributes, TheWriterAndTheModifiedScanLogAtLevelTwenty) {
    qs::Object* p_o = new qs::Object();
    // Written before the level goes up, so this pass leaves none of the checked lines in the log.
    p_o->serialize("ALL");
    // Makes speed the only modified attribute, which fixes where the first scan stops.
    p_o->setSpeed(1);
    qs::LogManager::getInstance().setLogLevel(20);
    EXPECT_TRUE(p_o->isModified());
    p_o->serialize("SPEED,");
    // The write cleared the last flag, so this scan finds nothing and runs to the end.
    EXPECT_FALSE(p_o->isModified());
    auto lines = logNow();
    // The scan stops at the first flag set: SPEED, 11.
    int at = qstest::findLine(lines, "Object::isModified(): 0 is false");
    // A negative index means the line was not found; stopping here keeps the lookups below inside
    // the vector.
    ASSERT_GE(at, 0);
    for (int i = 1; i < qs::SPEED; i++)
        EXPECT_EQ(lines[at + i], "Object::isModified(): " + std::to_string(i) + " is false");
    // Index 0 was logged at "at", so the line for attribute 11 lies 11 further on, and the
    // writer's own line comes right after it.
    EXPECT_EQ(lines[at + qs::SPEED], "Object::isModified(): 11 is true");
    EXPECT_EQ(lines[at + qs::SPEED + 1], "Object::serialize(): attr is 'SPEED,'");
    // Belongs to the second scan: with no flag set it goes through index 17, the last one.
    EXPECT_EQ(lines.back(), "Object::isModified(): 17 is false");
}

// Setting a direction also affects the speed, so the two must be applied in an order that leaves
// both as written.
TEST_F(ObjectAttributes, DirectionAndSpeedEndAsWritten) {
    qs::Object* p_o = new qs::Object();
    // A speed of 3 to start with, which would show if the old value leaked into the result.
    p_o->setVelocity(Vector(-3, 0));
    // (0.6, 0.8) has length 1, as 0.36 + 0.64 = 1, so a speed of 2 can only come from its own key.
    p_o->deserialize("x_direction:0.6,y_direction:0.8,speed:2,");
    EXPECT_FLOAT_EQ(p_o->getDirection().getX(), 0.6f);
    EXPECT_FLOAT_EQ(p_o->getDirection().getY(), 0.8f);
    EXPECT_EQ(p_o->getSpeed(), 2);

    p_o->deserialize("x_direction:0,y_direction:1,");
    EXPECT_EQ(p_o->getDirection(), Vector(0, 1));
    // The length of (0, 1) replaces the earlier speed of 2; text without a speed does not keep the
    // old one.
    EXPECT_EQ(p_o->getSpeed(), 1) << "without a speed, the direction's magnitude";
}

// The count decides whether the interests are touched at all. When it is there, the old list is
// dropped first and the names are registered afresh.
TEST_F(ObjectAttributes, EventCountReplacesEveryInterest) {
    qs::Object* p_o = new qs::Object();
    p_o->registerInterest("qs-step");
    p_o->registerInterest("nuke");
    EXPECT_EQ(p_o->serialize("EVENTS,"), "event_count:2,event_name[0]:qs-step,event_name[1]:nuke,");

    p_o->deserialize("event_name[0]:phase,");
    EXPECT_EQ(p_o->serialize("EVENTS,"), "event_count:2,event_name[0]:qs-step,event_name[1]:nuke,")
        << "no count, no change";

    // Three names are given but two stay: objects may not register for collisions, and the names
    // that follow close the gap, so qs-view moves from index 2 to index 1.
    p_o->deserialize("event_count:3,event_name[0]:phase,event_name[1]:qs-collision,"
                     "event_name[2]:qs-view,");
    EXPECT_EQ(p_o->serialize("EVENTS,"), "event_count:2,event_name[0]:phase,event_name[1]:qs-view,")
        << "a refused type is skipped";
    qs::Event nuke;
    nuke.setType("nuke");
    // The old interest is gone from the world manager as well, not only from the object's own
    // list.
    EXPECT_EQ(world().onEvent(&nuke), 0);

    // A count of zero is still a count, so it withdraws everything.
    p_o->deserialize("event_count:0,");
    EXPECT_EQ(p_o->serialize("EVENTS,"), "event_count:0,");
    qs::Event phase;
    phase.setType("phase");
    EXPECT_EQ(world().onEvent(&phase), 0);

    // A count beyond what can be held reads only the names that are there.
    p_o->deserialize("event_count:100000,event_name[0]:nuke,event_name[7]:phase,");
    // The names stood at 0 and 7; they are numbered without gaps when written again.
    EXPECT_EQ(p_o->serialize("EVENTS,"), "event_count:2,event_name[0]:nuke,event_name[1]:phase,");
}

// The comparison is exact and case-sensitive: "yes" and "TRUE" both read as false, which here
// switches the object off.
TEST_F(ObjectAttributes, FlagsAreTrueOnlyForTrue) {
    qs::Object* p_o = new qs::Object();
    p_o->deserialize("is_active:yes,no_soft:TRUE,avoid_collisions:true,");
    EXPECT_FALSE(p_o->isActive());
    EXPECT_FALSE(p_o->getNoSoft());
    EXPECT_TRUE(p_o->getAvoidCollisions());
    // The flag went through to the world's lists: the object is missing among the active ones and
    // counted once when inactive ones are included.
    EXPECT_EQ(world().getAllObjects(false).getCount(), 0);
    EXPECT_EQ(world().getAllObjects(true).getCount(), 1);
}

// Odd input is no failure: each call returns 0 and applies what it can, so the object's state has
// to be checked.
TEST_F(ObjectAttributes, UnknownMissingMalformedAndRepeatedKeys) {
    qs::Object* p_o = new qs::Object();
    p_o->serialize("ALL");
    // The unknown key and the lone size change nothing, and the altitude comes after the point
    // where parsing ends. If it were read, its setter would raise the flag checked next.
    EXPECT_EQ(p_o->deserialize("colour:blue,size:3,,::,altitude:4,"), 0);
    EXPECT_FALSE(p_o->isModified()) << "the parse ends at the element of colons";

    EXPECT_EQ(p_o->deserialize("altitude:3,altitude:1,solidness:x,type:Game Over,"), 0);
    EXPECT_EQ(p_o->getAltitude(), 3) << "the first item wins";
    // HARD has the value 0, so text that is no number ends up as HARD.
    EXPECT_EQ(p_o->getSolidness(), qs::HARD) << "no number reads as 0";
    EXPECT_EQ(p_o->getType(), "GameOver") << "white space is lost";

    // Out-of-range values reach the setters, which refuse and log them; the box is dropped earlier
    // because two of its four keys are absent.
    EXPECT_EQ(p_o->deserialize("altitude:9,solidness:7,box-corner-x:1,box-vertical:2,"), 0);
    EXPECT_EQ(p_o->getAltitude(), 3);
    EXPECT_EQ(p_o->getSolidness(), qs::HARD);
    EXPECT_EQ(p_o->getBox(), qs::Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f)) << "box not complete";
    auto lines = logNow();
    EXPECT_TRUE(
        qstest::hasLine(lines, "Object::setAltitude(): Altitude 9 not in range [0,4].  Ignored."));
    EXPECT_TRUE(qstest::hasLine(
        lines, "Object::setSolidness(): Solidness 7 not one of HARD, SOFT or SPECTRAL."));
}

// Guards against items left over from an earlier parse, since the parser's results outlive a
// single call.
TEST_F(ObjectAttributes, EmptyTextChangesNothing) {
    qs::Object* p_o = new qs::Object();
    p_o->serialize("ALL");
    // The reader keeps the items of the latest text; empty text must not apply them again.
    qs::match("pos-x:7,pos-y:2,altitude:0,", "");
    // If the leftovers were applied, the object would be at (7, 2) with altitude 0 and its flags
    // set.
    EXPECT_EQ(p_o->deserialize(""), 0);
    EXPECT_EQ(p_o->getPosition(), Vector(1, 1));
    EXPECT_FALSE(p_o->isModified());
}

// A node is two numbers parted by a space and closed by a bar. Reading stops at the first one that
// does not fit.
TEST_F(ObjectAttributes, PathsReadBackNodeByNode) {
    qs::Object* p_o = new qs::Object();
    // The path comes before the follow flag in this text, yet the aim checked below already uses
    // the new path.
    p_o->deserialize("path:1 2|3.5 4|,follow_path:true,");
    EXPECT_EQ(qs::toString(p_o->getPath()), "1 2|3.5 4|");
    EXPECT_EQ(p_o->getPath().getIndex(), 0);
    EXPECT_TRUE(p_o->getFollowPath());
    // From (1, 1) to the node (1, 2) the difference is (0, 1).
    EXPECT_EQ(p_o->getDirection(), Vector(0, 1)) << "aimed at the new path's first node";

    // "34" has no second number. The valid "7 7" behind it is lost too, and the message quotes the
    // whole rest of the path from the bad node on.
    p_o->deserialize("path:-1 0.5|34|7 7|,");
    EXPECT_EQ(qs::toString(p_o->getPath()), "-1 0.5|") << "the nodes before the bad one stay";
    auto lines = logNow();
    int at = qstest::findLine(lines, "Object::deserialize(): malformed node 34|7 7|.");
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines[at + 1], "\tNot added.");
}

// Size must not matter: 20000 nodes in a single value are read completely and in order.
TEST_F(ObjectAttributes, LongPathsReadEveryNode) {
    std::string text = "path:";
    const int nodes = 20000;
    // Node i is (i, -i), so the last one is (19999, -19999).
    for (int i = 0; i < nodes; i++) text += qs::toString(i) + " " + qs::toString(-i) + "|";
    qs::Object* p_o = new qs::Object();
    p_o->deserialize(text + ",");
    std::vector<Vector> read = p_o->getPath().getNodes();
    // Has to stop the test on a mismatch, because back() on an empty vector is undefined.
    ASSERT_EQ(read.size(), static_cast<std::size_t>(nodes));
    EXPECT_EQ(read.back(), Vector(nodes - 1, 1 - nodes));
}

// The log prints box values as integers, so values outside that range are held at its limits.
TEST_F(ObjectAttributes, BoxValuesBeyondTheIntRangeLogHeld) {
    qs::Object* p_o = new qs::Object();
    qs::LogManager::getInstance().setLogLevel(20);
    // 3e9 lies above 2147483647 and -1e10 below -2147483648, while 1e39 is beyond even the largest
    // float, about 3.4e38.
    p_o->deserialize("box-corner-x:3e9,box-corner-y:-1e10,box-horizontal:1e39,box-vertical:5,");
    auto lines = logNow();
    for (const char* line : {"Object::deserialize(): box-corner-x is 2147483647",
                             "Object::deserialize(): box-corner-y is -2147483648",
                             "Object::deserialize(): box-horizontal is 2147483647",
                             "Object::deserialize(): box-vertical is 5"})
        EXPECT_TRUE(qstest::hasLine(lines, line)) << line;
    // Only the logged number is held. The stored corner keeps the full float value.
    EXPECT_EQ(p_o->getBox().getCorner(), Vector(3e9f, -1e10f));
}

// Reading an id moves the id counter along, and after the largest int the counter cannot simply
// add one.
TEST_F(ObjectAttributes, TheLargestIdKeepsLaterIdsUniqueAndPositive) {
    qs::Object* p_first = new qs::Object();
    qs::Object* p_top = new qs::Object();
    qs::Object* p_third = new qs::Object();
    // The first three objects have the ids 1, 2 and 3; the middle one now takes the largest int
    // and leaves 2 free.
    ASSERT_EQ(p_top->deserialize("id:2147483647,"), 0);
    EXPECT_EQ(p_top->getId(), 2147483647);
    std::vector<qs::Object*> later;
    for (int i = 0; i < 4; i++) later.push_back(new qs::Object());
    std::vector<int> ids = {p_first->getId(), p_top->getId(), p_third->getId()};
    for (qs::Object* p_o : later) {
        EXPECT_GT(p_o->getId(), 0);
        // The list grows with each pass, so new ids are compared with each other as well as with
        // the first three.
        EXPECT_EQ(std::count(ids.begin(), ids.end(), p_o->getId()), 0) << p_o->getId();
        ids.push_back(p_o->getId());
    }
    qs::WorldManager& world = qs::WorldManager::getInstance();
    EXPECT_EQ(world.objectWithId(p_first->getId()), p_first);
    EXPECT_EQ(world.objectWithId(2147483647), p_top);
    for (qs::Object* p_o : later) EXPECT_EQ(world.objectWithId(p_o->getId()), p_o);
    // Once its id is free again, the counter may give it anew.
    p_top->setId(p_first->getId());
    // Only the sign is checked, because 2147483647 belongs to nobody now and may be handed out
    // again.
    EXPECT_GT((new qs::Object())->getId(), 0);
}

// A shape is applied as a whole or not at all; opacity is the key missing in the first text.
TEST_F(ObjectAttributes, ShapesNeedAllFourKeys) {
    qs::Object* p_o = new qs::Object();
    p_o->deserialize("shape:1,size:7.5,color:Red,");
    EXPECT_EQ(p_o->getShape().getType(), qs::UNDEFINED_SHAPE);
    p_o->deserialize("shape:1,size:7.5,color:Red,opacity:300,");
    qs::Shape shape = p_o->getShape();
    EXPECT_EQ(shape.getType(), qs::SQUARE);
    EXPECT_EQ(shape.getSize(), 7.5f);
    EXPECT_EQ(shape.getColor(), qs::RED);
    // Only the low eight bits are kept: 300 becomes 44.
    EXPECT_EQ(shape.getTransparency(), 300 & 0xff);
    // The keys are complete this time, so the values reach the shape, which turns down the type
    // and the colour one by one.
    p_o->deserialize("shape:9,size:1,color:Unknown color,opacity:0,");
    EXPECT_EQ(p_o->getShape().getType(), qs::SQUARE) << "the shape's own check refuses 9";
    EXPECT_EQ(p_o->getShape().getColor(), qs::RED) << "an unknown colour keeps the colour";
}

// Gives the first object a value other than the default for most attributes, so a key that is
// written but not read would show up in the second text.
TEST_F(ObjectAttributes, ARoundTripGivesTheSameObject) {
    qs::Object* p_a = new qs::Object();
    p_a->setType("Saucer");
    p_a->setPosition(Vector(12.25f, -3));
    p_a->setBox(qs::Box(Vector(-2, -1.5f), 4, 3));
    p_a->setAltitude(3);
    p_a->setSolidness(qs::SOFT);
    p_a->setNoSoft(true);
    p_a->setAcceleration(Vector(0, 0.125f));
    qs::Shape shape;
    shape.setType(qs::TRIANGLE);
    shape.setSize(11);
    shape.setColor(qs::CYAN);
    shape.setTransparency(128);
    p_a->setShape(shape);
    qs::Path path;
    path.setNodes({Vector(1, 2), Vector(3.5f, 4), Vector(-6, 0.5f)});
    p_a->setPath(path);
    // Reading the follow flag aims at the path's first node, so the original aims there too.
    p_a->setFollowPath(false);
    // Set after the path and the follow flag, since aiming at a node touches the direction and
    // this speed has to be the final one.
    p_a->setSpeed(0.5f);
    p_a->setAvoidCollisions(true);
    p_a->setVisible(false);
    p_a->registerInterest("nuke");
    p_a->registerInterest("qs-step");
    std::string text = p_a->serialize("ALL");

    qs::Object* p_b = new qs::Object();
    EXPECT_EQ(p_b->deserialize(text), 0);
    // Both objects are written with "ALL" for the first time, so their animation flags are still
    // set and the sprite items stand in both texts.
    EXPECT_EQ(p_b->serialize("ALL"), text);
    // The id is copied too, so two objects in the world now share it; names() shows them both as
    // "#1".
    EXPECT_EQ(p_b->getId(), p_a->getId());
    EXPECT_EQ(worldtest::names(world().objectsOfType("Saucer")),
              (std::vector<std::string>{"#1", "#1"}));
    // Reading the visible flag took the copy out of the drawing list for altitude 3.
    EXPECT_EQ(world().getSceneGraph().visibleObjects(3).getCount(), 0);
}

} // namespace
