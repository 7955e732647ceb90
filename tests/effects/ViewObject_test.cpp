// View objects: placement by location and position, view events, attribute text, and their
// drawing, read back from a real window.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include <SFML/Graphics/Image.hpp>

#include "DisplayTestSupport.h"
#include "EffectsTestSupport.h"
#include "core/Config.h"
#include "core/EventStep.h"
#include "core/utility.h"
#include "effects/EventView.h"
#include "effects/ViewObject.h"
#include "media/DisplayManager.h"

namespace {

using effectstest::countLine;
using effectstest::logNow;
using qs::Vector;
using qs::ViewObject;

// Adds its own suite name to the shared world fixture. The expected positions assume that the view
// starts 80 by 24 cells, so the top centre with a border is (40, 1).
class ViewObjectTest : public effectstest::WorldTest {};

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The view items a text holds, by key.
std::vector<std::string> viewKeys(const std::string& text) {
    // Keys come out in the order of the list below, not in that of the text, so a comparison tells
    // which items are present and nothing about their sequence. The prefix keeps them apart:
    // view_value: is not found inside view_draw_value:.
    std::vector<std::string> keys;
    for (const char* key : {"view_string:", "view_value:", "view_border:", "view_color:",
                            "view_location:", "view_draw_value:"})
        if (has(text, key)) keys.push_back(key);
    return keys;
}

TEST(EventView, CarriesTagValueAndDelta) {
    qs::EventView plain;
    EXPECT_EQ(plain.getType(), "qs-view");
    EXPECT_EQ(plain.getTag(), "");
    EXPECT_EQ(plain.getValue(), 0);
    EXPECT_FALSE(plain.getDelta());

    qs::EventView event("Points", -7, true);
    EXPECT_EQ(event.getType(), "qs-view");
    EXPECT_EQ(event.getTag(), "Points");
    EXPECT_EQ(event.getValue(), -7);
    EXPECT_TRUE(event.getDelta());
    event.setTag("Nukes");
    event.setValue(3);
    event.setDelta(false);
    EXPECT_EQ(event.getTag(), "Nukes");
    EXPECT_EQ(event.getValue(), 3);
    EXPECT_FALSE(event.getDelta());
}

TEST_F(ViewObjectTest, StartsAtTopCentreWithBorderAndEveryFlagSet) {
    ViewObject* p_v = new ViewObject;
    EXPECT_EQ(p_v->getType(), "ViewObject");
    EXPECT_EQ(p_v->getSolidness(), qs::SPECTRAL);
    EXPECT_EQ(p_v->getAltitude(), 4);
    EXPECT_EQ(p_v->getLocation(), qs::TOP_CENTER);
    EXPECT_EQ(p_v->getPosition(), Vector(40, 1));
    EXPECT_EQ(p_v->getViewString(), "");
    EXPECT_EQ(p_v->getValue(), 0);
    EXPECT_TRUE(p_v->getBorder());
    EXPECT_TRUE(p_v->getDrawValue());
    EXPECT_EQ(p_v->getColor(), qs::WHITE);
    // Every flag starts set, so a first serialize() with an empty request writes the whole object.
    // The loop counts on the attributes being numbered without gaps from VIEW_STRING to
    // DRAW_VALUE, 0 to 5.
    for (int a = qs::VIEW_STRING; a <= qs::DRAW_VALUE; a++)
        EXPECT_TRUE(p_v->isModified(static_cast<qs::ViewObjectAttribute>(a))) << a;
    EXPECT_FALSE(p_v->isModified(static_cast<qs::ViewObjectAttribute>(6)));
    EXPECT_FALSE(p_v->isModified(static_cast<qs::ViewObjectAttribute>(-1)));
    // Registered for view events through the world manager.
    qs::EventView event("", 4, false);
    // The empty tag equals the new object's empty view string, so the event applies and, with
    // delta false, replaces 0 by 4. The return value is the number of objects called, here one.
    EXPECT_EQ(world().onEvent(&event), 1);
    EXPECT_EQ(p_v->getValue(), 4);
}

TEST_F(ViewObjectTest, LocationsOfTheView) {
    struct Case {
        qs::ViewObjectLocation location;
        float x, y_border, y_plain;
    };
    const float left = 80.0f * 1 / 6, right = 80.0f * 5 / 6;
    // With a border the top and bottom places move one row inwards, from 0 to 1 and from 23 to 22,
    // which leaves rows 0 and 23 for the frame. In the centre the bordered row is 24 / 2 = 12 and
    // the plain one is 11.
    const Case cases[] = {
        {qs::TOP_LEFT, left, 1, 0},        {qs::TOP_CENTER, 40, 1, 0},
        {qs::TOP_RIGHT, right, 1, 0},      {qs::CENTER_LEFT, left, 12, 11},
        {qs::CENTER_CENTER, 40, 12, 11},   {qs::CENTER_RIGHT, right, 12, 11},
        {qs::BOTTOM_LEFT, left, 22, 23},   {qs::BOTTOM_CENTER, 40, 22, 23},
        {qs::BOTTOM_RIGHT, right, 22, 23},
    };
    EXPECT_FLOAT_EQ(left, 13.333333f);
    EXPECT_FLOAT_EQ(right, 66.666664f);
    ViewObject* p_v = new ViewObject;
    for (const Case& c : cases) {
        p_v->setBorder(true);
        p_v->setLocation(c.location);
        EXPECT_EQ(p_v->getPosition(), Vector(c.x, c.y_border)) << c.location;
        EXPECT_EQ(p_v->getLocation(), c.location);
        // Taking the border off re-places the object at the same location.
        p_v->setBorder(false);
        EXPECT_EQ(p_v->getPosition(), Vector(c.x, c.y_plain)) << c.location;
        EXPECT_EQ(p_v->getLocation(), c.location);
    }
    // The view's extents, not the window's, give the places; positions are not rounded.
    world().setView(qs::Box(Vector(500, 300), 99, 31));
    // The border is still off from the loop. The last row of a view 31 high is 30, and five sixths
    // of 99 is 82.5; the view's corner at (500, 300) adds nothing.
    p_v->setLocation(qs::BOTTOM_RIGHT);
    EXPECT_EQ(p_v->getPosition(), Vector(99.0f * 5 / 6, 30));
    p_v->setBorder(true);
    p_v->setLocation(qs::CENTER_CENTER);
    EXPECT_EQ(p_v->getPosition(), Vector(49.5f, 15.5f));
}

TEST_F(ViewObjectTest, BorderDoesNotMoveAnObjectPlacedByPosition) {
    ViewObject* p_v = new ViewObject;
    EXPECT_EQ(p_v->setPosition(Vector(10, 5)), 0);
    // A position set directly leaves no named location, so setBorder() below has nothing to
    // re-place the object by and the coordinates stay.
    EXPECT_EQ(p_v->getLocation(), qs::UNDEFINED_LOCATION);
    p_v->setBorder(false);
    EXPECT_EQ(p_v->getPosition(), Vector(10, 5));
    EXPECT_EQ(p_v->getLocation(), qs::UNDEFINED_LOCATION);
}

// A game class that keeps its own record of where it is put.
class Counter : public ViewObject {
public:
    int setPosition(Vector new_position) override {
        placed.push_back(new_position);
        return ViewObject::setPosition(new_position);
    }
    std::vector<Vector> placed;
};

TEST_F(ViewObjectTest, PlacingByLocationGoesThroughTheVirtualSetPosition) {
    Counter* p_c = new Counter;
    p_c->setLocation(qs::BOTTOM_CENTER);
    p_c->setBorder(false);
    // Two entries, one from setLocation() and one from the re-placing in setBorder(). The placing
    // at (40, 1) during construction is not among them, since a virtual call made in a base
    // constructor does not reach the derived override.
    EXPECT_EQ(p_c->placed, (std::vector<Vector>{Vector(40, 22), Vector(40, 23)}));
    // setPosition() with a new position gives up the location when called on its own, so a placing
    // by location has to leave it set once the move is done.
    EXPECT_EQ(p_c->getLocation(), qs::BOTTOM_CENTER);
}

TEST_F(ViewObjectTest, LocationOutOfRangeIsIgnoredWithAWarning) {
    ViewObject* p_v = new ViewObject;
    p_v->setLocation(qs::CENTER_RIGHT);
    // Clears the flags set by construction and setLocation(), so that LOCATION found set at the
    // end could only come from an ignored call.
    p_v->serialize("ALL");
    // The valid locations run from 0 to 8, so 9 is the first value above them. -1 is the number of
    // UNDEFINED_LOCATION, which cannot be asked for either.
    for (int l : {9, -1, -100, 1000}) {
        p_v->setLocation(static_cast<qs::ViewObjectLocation>(l));
        EXPECT_EQ(
            countLine(logNow(), "ViewObject::setLocation(): Warning! Location out of range (" +
                                    std::to_string(l) + "). Ignored."),
            1);
    }
    EXPECT_EQ(p_v->getLocation(), qs::CENTER_RIGHT);
    EXPECT_EQ(p_v->getPosition(), Vector(80.0f * 5 / 6, 12));
    EXPECT_FALSE(p_v->isModified(qs::LOCATION));
}

TEST_F(ViewObjectTest, PositionAndLocationFlags) {
    ViewObject* p_v = new ViewObject;
    p_v->serialize("ALL");
    // The current position changes nothing.
    EXPECT_EQ(p_v->setPosition(Vector(40, 1)), 0);
    EXPECT_EQ(p_v->getLocation(), qs::TOP_CENTER);
    EXPECT_FALSE(p_v->isModified(qs::LOCATION));
    // The current location still flags.
    p_v->setLocation(qs::TOP_CENTER);
    // Unlike the other setters, setLocation() sets its flag even when the place is the same, so
    // the next serialize() with an empty request writes the location again.
    EXPECT_TRUE(p_v->isModified(qs::LOCATION));
    EXPECT_EQ(p_v->getPosition(), Vector(40, 1));
    p_v->serialize("ALL");
    EXPECT_EQ(p_v->setPosition(Vector(40, 2)), 0);
    EXPECT_EQ(p_v->getLocation(), qs::UNDEFINED_LOCATION);
    EXPECT_TRUE(p_v->isModified(qs::LOCATION));
}

TEST_F(ViewObjectTest, SettersFlagOnlyAChange) {
    ViewObject* p_v = new ViewObject;
    p_v->setViewString("Points");
    p_v->setValue(5);
    p_v->setColor(qs::RED);
    p_v->setDrawValue(false);
    p_v->setBorder(false);
    p_v->serialize("ALL");
    p_v->setViewString("Points");
    p_v->setValue(5);
    p_v->setColor(qs::RED);
    p_v->setDrawValue(false);
    // An unchanged border must not re-place the object either: re-placing sets LOCATION, which the
    // loop below checks along with the rest.
    p_v->setBorder(false);
    for (int a = qs::VIEW_STRING; a <= qs::DRAW_VALUE; a++)
        EXPECT_FALSE(p_v->isModified(static_cast<qs::ViewObjectAttribute>(a))) << a;
    struct Case {
        qs::ViewObjectAttribute flag;
        void (*change)(ViewObject*);
    };
    // Each change differs from the state set up above: Points, 5, no border, red, value hidden.
    // LOCATION has no entry because setLocation() flags even without a change.
    const Case cases[] = {
        {qs::VIEW_STRING, [](ViewObject* p) { p->setViewString("points"); }},
        {qs::VALUE, [](ViewObject* p) { p->setValue(-5); }},
        {qs::BORDER, [](ViewObject* p) { p->setBorder(true); }},
        {qs::COLOR, [](ViewObject* p) { p->setColor(static_cast<qs::Color>(42)); }},
        {qs::DRAW_VALUE, [](ViewObject* p) { p->setDrawValue(true); }},
    };
    for (const Case& c : cases) {
        p_v->serialize("ALL");
        c.change(p_v);
        EXPECT_TRUE(p_v->isModified(c.flag)) << c.flag;
        EXPECT_TRUE(p_v->isModified());
    }
    EXPECT_EQ(p_v->getColor(), 42); // no validation
}

TEST_F(ViewObjectTest, ViewEventsChangeTheObjectsOfTheirTag) {
    struct Case {
        std::string tag;
        int amount;
        bool delta;
        int handled;
        int value; // from 5
    };
    // With delta the amount is added, 5 + 10 = 15 or 5 - 8 = -3; without it the amount replaces
    // the value. The tag has to equal the view string exactly, so another case, a trailing blank,
    // a prefix or an empty tag all miss. 5 + INT_MAX would overflow an int, and the value is held
    // at INT_MAX instead.
    const Case cases[] = {
        {"Points", 10, true, 1, 15}, {"Points", 3, false, 1, 3},
        {"Points", -8, true, 1, -3}, {"points", 10, true, 0, 5},
        {"Points ", 1, false, 0, 5}, {"Point", 1, false, 0, 5},
        {"", 1, false, 0, 5},        {"Points", INT_MAX, true, 1, INT_MAX},
    };
    for (const Case& c : cases) {
        ViewObject* p_v = new ViewObject;
        p_v->setViewString("Points");
        p_v->setValue(5);
        p_v->serialize("ALL");
        qs::EventView event(c.tag, c.amount, c.delta);
        EXPECT_EQ(p_v->eventHandler(&event), c.handled) << c.tag;
        EXPECT_EQ(p_v->getValue(), c.value) << c.tag;
        EXPECT_EQ(p_v->isModified(qs::VALUE), c.value != 5) << c.tag;
        // markForDelete() only queues the object; update() does the deleting, after which p_v must
        // not be used.
        world().markForDelete(p_v);
        world().update();
    }
}

TEST_F(ViewObjectTest, OneEventReachesEveryObjectAndOnlyTheTaggedChange) {
    ViewObject* p_a = new ViewObject;
    ViewObject* p_b = new ViewObject;
    ViewObject* p_c = new ViewObject;
    p_a->setViewString("Points");
    p_b->setViewString("Nukes");
    p_c->setViewString("Points");
    p_b->setValue(5);
    qs::EventView event("Points", 10, true);
    EXPECT_EQ(world().onEvent(&event), 3); // every registered object is called
    EXPECT_EQ(p_a->getValue(), 10);
    EXPECT_EQ(p_b->getValue(), 5);
    EXPECT_EQ(p_c->getValue(), 10);
    // Other events go to the object's base handler.
    qs::EventStep step(1);
    EXPECT_EQ(p_a->eventHandler(&step), 0);
}

TEST_F(ViewObjectTest, AttributeTextWritesTheChangedOrAskedItems) {
    ViewObject* p_v = new ViewObject;
    p_v->setViewString("Points");
    p_v->setValue(-12);
    p_v->setColor(qs::YELLOW);
    // An empty request writes the items whose flags are set. On a new object that is all of them,
    // including the border, location and draw flag not touched here.
    std::string first = p_v->serialize("");
    EXPECT_TRUE(has(first, "id:"));
    EXPECT_TRUE(has(first, "pos-x:40,pos-y:1,"));
    EXPECT_TRUE(has(first, "view_string:Points,view_value:-12,view_border:true,view_color:Yellow,"
                           "view_location:1,view_draw_value:true,"))
        << first;
    // The call before cleared the flags as it wrote, so a second empty request has no view items
    // left.
    EXPECT_TRUE(viewKeys(p_v->serialize("")).empty());
    p_v->setDrawValue(false);
    EXPECT_EQ(viewKeys(p_v->serialize("")), std::vector<std::string>{"view_draw_value:"});

    struct Case {
        std::string request;
        std::vector<std::string> keys;
    };
    // Named items are written whether or not they have changed; all flags are clear at this point.
    // Asking for DRAW_VALUE brings view_value as well, while VALUE alone does not bring
    // view_draw_value.
    const Case cases[] = {
        {"DRAW_VALUE,", {"view_value:", "view_draw_value:"}},
        {"VALUE,", {"view_value:"}},
        {"VIEW_STRING,COLOR,", {"view_string:", "view_color:"}},
        {"BORDER,LOCATION,", {"view_border:", "view_location:"}},
        {"POSITION,", {}},
        {"ALL",
         {"view_string:", "view_value:", "view_border:", "view_color:", "view_location:",
          "view_draw_value:"}},
    };
    for (const Case& c : cases) EXPECT_EQ(viewKeys(p_v->serialize(c.request)), c.keys) << c.request;
    // The base's part is the base's text for the same request.
    EXPECT_EQ(p_v->serialize("POSITION,"), "pos-x:40,pos-y:1,");
    p_v->setColor(static_cast<qs::Color>(12));
    EXPECT_TRUE(has(p_v->serialize("COLOR,"), "view_color:Unknown color,"));
    p_v->setPosition(Vector(3, 4));
    EXPECT_TRUE(has(p_v->serialize("LOCATION,"), "view_location:-1,"));
}

TEST_F(ViewObjectTest, SerializeLogsItsRequestAndIsModifiedItsFlags) {
    qs::LogManager::getInstance().setLogLevel(25);
    ViewObject* p_v = new ViewObject;
    p_v->serialize("ALL");
    p_v->setBorder(false); // flags BORDER and, by re-placing, LOCATION
    // Without an argument isModified() asks for the flags in turn and stops at the first one set.
    // VIEW_STRING (0) and VALUE (1) are clear, BORDER (2) is set, and so 3 is not asked.
    EXPECT_TRUE(p_v->isModified());
    std::vector<std::string> log = logNow();
    EXPECT_TRUE(qstest::hasLine(log, "ViewObject::serialize(): attr is 'ALL'"));
    int at = qstest::findLine(log, "ViewObject::isModified(): 0 is false");
    ASSERT_GE(at, 0);
    EXPECT_EQ(log[at + 1], "ViewObject::isModified(): 1 is false");
    EXPECT_EQ(log[at + 2], "ViewObject::isModified(): 2 is true");
    EXPECT_FALSE(qstest::hasLine(log, "ViewObject::isModified(): 3 is false"));
}

TEST_F(ViewObjectTest, ReadingAttributeText) {
    qs::LogManager::getInstance().setLogLevel(10);
    ViewObject* p_v = new ViewObject;
    EXPECT_EQ(p_v->deserialize("view_border:false,view_location:0,"), 0);
    EXPECT_EQ(p_v->getLocation(), qs::TOP_LEFT);
    // Row 0 rather than 1, because the same text took the border off.
    EXPECT_EQ(p_v->getPosition(), Vector(80.0f / 6, 0));

    p_v->deserialize("view_string:Hi there,view_value:42,view_color:Red,view_draw_value:false,");
    EXPECT_EQ(p_v->getViewString(), "Hithere"); // the parser drops white space
    EXPECT_EQ(p_v->getValue(), 42);
    EXPECT_EQ(p_v->getColor(), qs::RED);
    EXPECT_FALSE(p_v->getDrawValue());
    // The second text has no border item, so the border keeps the false read from the first.
    EXPECT_FALSE(p_v->getBorder());
    std::vector<std::string> log = logNow();
    for (const char* line :
         {"ViewObject::deserialize(): view_string is Hithere",
          "ViewObject::deserialize(): value is 42", "ViewObject::deserialize(): color is 1",
          "ViewObject::deserialize(): draw_value is false",
          "ViewObject::deserialize(): border is false", "ViewObject::deserialize(): location is 0"})
        EXPECT_TRUE(qstest::hasLine(log, line)) << line;

    // Colours read by name or by number; other text leaves the colour.
    const std::pair<std::string, int> colors[] = {
        {"Magenta", qs::MAGENTA}, {"3", qs::YELLOW},    {"8", qs::CUSTOM},
        {"bogus", qs::CUSTOM},    {"Black", qs::BLACK}, {"-", qs::BLACK},
    };
    // The cases share one object and depend on their order: bogus leaves the CUSTOM set by 8, and
    // the lone minus leaves the BLACK set by name.
    for (const auto& c : colors) {
        p_v->deserialize("view_color:" + c.first + ",");
        EXPECT_EQ(p_v->getColor(), c.second) << c.first;
    }
}

TEST_F(ViewObjectTest, AttributeTextRoundTrip) {
    ViewObject* p_a = new ViewObject;
    p_a->setViewString("Nukes");
    p_a->setValue(5);
    p_a->setColor(qs::CYAN);
    p_a->setBorder(false);
    p_a->setLocation(qs::BOTTOM_RIGHT);
    std::string text = p_a->serialize("ALL");
    ViewObject* p_b = new ViewObject;
    p_b->deserialize(text);
    EXPECT_EQ(p_b->getViewString(), "Nukes");
    EXPECT_EQ(p_b->getValue(), 5);
    EXPECT_EQ(p_b->getColor(), qs::CYAN);
    EXPECT_FALSE(p_b->getBorder());
    EXPECT_EQ(p_b->getLocation(), qs::BOTTOM_RIGHT);
    EXPECT_EQ(p_b->getPosition(), p_a->getPosition());

    // Empty text reads nothing, not the items of the text read before it.
    ViewObject* p_c = new ViewObject;
    EXPECT_EQ(p_c->deserialize(""), 0);
    EXPECT_EQ(p_c->getViewString(), "");
    EXPECT_EQ(p_c->getValue(), 0);
    EXPECT_EQ(p_c->getLocation(), qs::TOP_CENTER);
}

TEST_F(ViewObjectTest, DrawingWithoutAWindowCountsTheFailedCalls) {
    ViewObject* p_v = new ViewObject;
    // Each drawing call that fails adds -1. With a border there are five, for the text, two lines
    // of dashes and two bars, which gives -5. Without it only the text is left, hence the -1
    // further down.
    EXPECT_EQ(p_v->draw(), -5); // display not started
    qstest::writeHeadlessConfig();
    qs::Config::getInstance().loadConfig("headless:true,");
    ASSERT_EQ(qs::DisplayManager::getInstance().startUp(), 0);
    EXPECT_EQ(p_v->draw(), -5);
    p_v->setBorder(false);
    EXPECT_EQ(p_v->draw(), -1);
    qs::DisplayManager::getInstance().shutDown();
}

// Records its draws.
class Marker : public qs::Object {
public:
    int draw() override {
        draws++;
        return 0;
    }
    int draws = 0;
};

// Counts like Marker but derives from ViewObject, so a difference between the two at the same
// position comes from that base class.
class Tally : public ViewObject {
public:
    int draw() override {
        draws++;
        return 0;
    }
    int draws = 0;
};

TEST_F(ViewObjectTest, TheWorldDrawsViewObjectsWhereverTheyLie) {
    Tally* p_view = new Tally;
    Marker* p_far = new Marker;
    Marker* p_edge = new Marker;
    p_view->setPosition(Vector(500, 500));
    p_far->setPosition(Vector(500, 500));
    p_edge->setPosition(Vector(80.5f, 10)); // its box touches the view's right edge
    // The view covers 80 by 24 cells, so (500, 500) lies far outside. The plain object there is
    // skipped, while the view object is drawn in spite of its position.
    world().draw();
    EXPECT_EQ(p_view->draws, 1);
    EXPECT_EQ(p_far->draws, 0);
    EXPECT_EQ(p_edge->draws, 1);
    // Still not when invisible or inactive.
    p_view->setVisible(false);
    world().draw();
    // Visible again before it is made inactive, so that the second draw passes it over for
    // inactivity alone.
    p_view->setVisible(true);
    p_view->setActive(false);
    world().draw();
    EXPECT_EQ(p_view->draws, 1);
}

// ---- In a real window

class ViewObjectWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(qstest::startDisplay(), 0);
        qs::WorldManager& world = qs::WorldManager::getInstance();
        world.startUp();
        world.setBoundary(qs::Box(Vector(0, 0), 1000, 1000));
        world.setView(qs::Box(Vector(0, 0), 80, 24));
    }
    void TearDown() override {
        qs::WorldManager::getInstance().shutDown();
        qstest::stopDisplay();
    }

    // A frame of the world as drawn now; the window is cleared after.
    sf::Image worldFrame() {
        qs::WorldManager::getInstance().draw();
        sf::Image image = qstest::capture();
        qs::DisplayManager::getInstance().swapBuffers();
        return image;
    }

    // A picture of view cells drawn cell by cell in white, row by row in the order given;
    // dots are left undrawn (a drawn blank covers what the glyph before it overhangs).
    sf::Image picture(const std::vector<std::pair<int, std::string>>& rows) {
        qs::DisplayManager& display = qs::DisplayManager::getInstance();
        // drawCharacter() takes world positions, so the view's corner is added to turn view cells
        // into them, also when the view has scrolled.
        qs::Vector corner = qs::WorldManager::getInstance().getView().getCorner();
        for (const auto& row : rows)
            for (std::size_t x = 0; x < row.second.size(); x++)
                if (row.second[x] != '.')
                    display.drawCharacter(
                        corner + Vector(static_cast<float>(x), static_cast<float>(row.first)),
                        row.second[x], qs::WHITE);
        sf::Image image = qstest::capture();
        display.swapBuffers();
        return image;
    }

    // Whether any pixel of a cell is lit.
    static bool lit(const sf::Image& image, int column, int row) {
        // A cell is 12.8 by 32 pixels. Both column edges are truncated the same way, so neighbours
        // share no pixel: column 40 covers x 512 to 523 and column 41 starts at 524.
        for (int y = row * 32; y < row * 32 + 32; y++)
            for (int x = static_cast<int>(column * 12.8f);
                 x < static_cast<int>((column + 1) * 12.8f); x++)
                if (image.getPixel(x, y) != sf::Color::Black) return true;
        return false;
    }
};

TEST_F(ViewObjectWindow, PointsWithBorderAtTopCentre) {
    ViewObject* p_v = new ViewObject;
    p_v->setViewString("Points");
    p_v->setValue(10);
    sf::Image drawn = worldFrame();
    // The text with a blank on each side is 11 characters, so centred on column 40 it covers 35 to
    // 45. The dashes have the same width and the bars stand just outside, at 34 and 46.
    std::string dashes(35, '.');
    dashes += "-----------";
    // In the object's order: the text, the dashes above and below, then the bars.
    sf::Image expected = picture({{1, std::string(35, '.') + " Points 10 "},
                                  {0, dashes},
                                  {2, dashes},
                                  {1, std::string(34, '.') + "|"},
                                  {1, std::string(46, '.') + "|"}});
    qstest::ImageDiff diff = qstest::compareImages(drawn, expected);
    EXPECT_EQ(diff.pixels, 0);
    // Both images are made with the same character drawing, so two blank ones would also agree.
    // These checks show that the cells were really drawn.
    for (int x = 35; x <= 45; x++) {
        EXPECT_TRUE(lit(drawn, x, 0)) << x;
        EXPECT_TRUE(lit(drawn, x, 2)) << x;
    }
    EXPECT_TRUE(lit(drawn, 34, 1));
    EXPECT_TRUE(lit(drawn, 46, 1));
    EXPECT_FALSE(lit(drawn, 34, 0));
    EXPECT_FALSE(lit(drawn, 34, 2));
    EXPECT_FALSE(lit(drawn, 35, 1)); // the blank inside the bar
    EXPECT_FALSE(lit(drawn, 33, 1));
    for (int y = 3; y < 24; y++) EXPECT_FALSE(lit(drawn, 40, y)) << y;
}

TEST_F(ViewObjectWindow, LabelWithoutBorderOrValueAndANegativeValue) {
    ViewObject* p_v = new ViewObject;
    p_v->setViewString("Title");
    p_v->setBorder(false);
    p_v->setDrawValue(false);
    p_v->setLocation(qs::CENTER_CENTER); // column 40, row 11
    // The order in which the two arguments are evaluated is not fixed, but each captures its own
    // frame and clears the window, so neither shows up in the other. Title is 5 characters and
    // starts at 40 - 2 = 38; without a border there are no blanks around it.
    EXPECT_EQ(
        qstest::compareImages(worldFrame(), picture({{11, std::string(38, '.') + "Title"}})).pixels,
        0);
    p_v->setDrawValue(true);
    p_v->setValue(-200);
    // Title -200 is 10 characters, so it starts at 40 - 5 = 35.
    EXPECT_EQ(
        qstest::compareImages(worldFrame(), picture({{11, std::string(35, '.') + "Title -200"}}))
            .pixels,
        0);
}

// Draws a character at its world position.
class Dot : public qs::Object {
public:
    int draw() override {
        return qs::DisplayManager::getInstance().drawCharacter(getPosition(), '#', qs::WHITE);
    }
};

TEST_F(ViewObjectWindow, StaysOnTheScreenWhileTheViewScrolls) {
    ViewObject* p_v = new ViewObject;
    p_v->setViewString("Points");
    p_v->setLocation(qs::BOTTOM_LEFT);
    Dot* p_dot = new Dot;
    p_dot->setPosition(Vector(505, 301));
    Dot* p_home = new Dot;
    // Sits at the cell where the followed dot will appear. Without it the first frame would have
    // no dot there and the two frames could not match.
    p_home->setPosition(Vector(40, 12));
    sf::Image at_origin = worldFrame();

    // The view follows an object far from the origin.
    qs::WorldManager& world = qs::WorldManager::getInstance();
    world.setViewFollowing(p_dot);
    // The followed object is centred, half a view of 40 by 12 cells from the corner, which gives
    // (465, 289).
    ASSERT_EQ(world.getView().getCorner(), Vector(505 - 40, 301 - 12));
    sf::Image scrolled = worldFrame();
    // Same screen: the heads-up object, and the followed dot at view cell (40, 12) where the
    // one at world cell (40, 12) was.
    EXPECT_EQ(qstest::compareImages(at_origin, scrolled).pixels, 0);
    EXPECT_TRUE(lit(scrolled, 40, 12));
    EXPECT_TRUE(lit(scrolled, 13, 22));
}

} // namespace
