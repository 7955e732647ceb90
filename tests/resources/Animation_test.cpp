// Frames, sprites and animations: what they hand to the display, playback, box and
// attribute text.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include "ResourceTest.h"
#include "WindowCapture.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "media/Animation.h"
#include "media/DisplayManager.h"
#include "media/Frame.h"
#include "media/Sprite.h"

using restest::inOrder;
using restest::messagesFrom;

namespace {

// The engine started headless: every drawn cell is refused with -1, without a message.
class Headless : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body but still run TearDown, so shutDown is
    // also called after a start that failed.
    void SetUp() override {
        restest::chooseAudioOutput(false);
        qstest::writeHeadlessConfig();
        ASSERT_EQ(qs::GameManager::getInstance().startUp(), 0);
    }
    void TearDown() override { qs::GameManager::getInstance().shutDown(); }
};

// A sprite of `frames` 1 x 1 frames "0", "1", ...
qs::Sprite* digits(int frames, int slowdown) {
    // The caller owns the sprite and deletes it. The animations in these tests keep a bare pointer
    // to it, so they must not be drawn after that delete. Each frame shows its own index, and '0'
    // + i stays a digit for up to ten frames.
    qs::Sprite* s = new qs::Sprite(frames);
    s->setWidth(1);
    s->setHeight(1);
    s->setSlowdown(slowdown);
    for (int i = 0; i < frames; i++)
        s->addFrame(qs::Frame(1, 1, std::string(1, static_cast<char>('0' + i))));
    return s;
}

TEST(Frame, HoldsItsSizeAndCharacters) {
    qs::Frame empty;
    EXPECT_EQ(empty.getWidth(), 0);
    EXPECT_EQ(empty.getHeight(), 0);
    EXPECT_EQ(empty.getString(), "");
    // Six characters fill 3 x 2 row by row: "abc" is the upper row and "def" the lower, the layout
    // that the FrameWindow test checks on screen.
    qs::Frame f(3, 2, "abcdef");
    EXPECT_EQ(f.getWidth(), 3);
    EXPECT_EQ(f.getHeight(), 2);
    EXPECT_EQ(f.getString(), "abcdef");
}

TEST_F(Headless, FrameDrawsOnlyCellsThatAreNotTransparent) {
    struct Case {
        qs::Frame frame;
        char transparent;
        int result; // 0: nothing reached the display; -1: a cell was handed to it
    };
    // A transparent value of 0 means that no character is skipped, so "###" reaches the display
    // with 0 but not with '#'. In "#a#" the one 'a' is enough for -1. A width or height of zero or
    // less leaves no cell to draw, whatever the string holds.
    const Case cases[] = {
        {qs::Frame(3, 1, "#a#"), '#', -1},
        {qs::Frame(3, 1, "###"), '#', 0},
        {qs::Frame(3, 1, "###"), 0, -1},
        {qs::Frame(2, 1, "  "), ' ', 0},
        {qs::Frame(2, 1, "  "), 0, -1}, // a space is an ordinary character
        {qs::Frame(), 0, 0},
        {qs::Frame(0, 3, "abc"), 0, 0},
        {qs::Frame(3, -1, "abc"), 0, 0},
        // Fewer characters than the size: nothing past them is read.
        {qs::Frame(3, 2, "##"), '#', 0},
    };
    for (const Case& c : cases) {
        // std::to_string has no overload for char and takes it as an int, so '#' shows up in the
        // trace as 35 and no transparency as 0.
        SCOPED_TRACE("'" + c.frame.getString() + "' transparent " + std::to_string(c.transparent));
        EXPECT_EQ(c.frame.draw(qs::Vector(10, 5), qs::WHITE, c.transparent), c.result);
    }
}

// Nothing is transparent in this 3 x 2 frame, so a draw that carried on after a refusal would
// leave six messages. Exactly one shows that it returns at the first -1.
TEST(Frame, StopsAtTheFirstRefusedCell) {
    // Not started, the display writes one message per refused cell.
    restest::chooseAudioOutput(false);
    qs::LogManager::getInstance().startUp();
    EXPECT_EQ(qs::Frame(3, 2, "abcdef").draw(qs::Vector(10, 5), qs::RED, 0), -1);
    std::vector<std::string> messages = messagesFrom(0);
    int refused = 0;
    // The comparison is made before the addition, so each matching message adds 1 and any other
    // adds 0.
    for (const std::string& m : messages) refused += m == "DisplayManager not started!";
    EXPECT_EQ(refused, 1);
    qs::LogManager::getInstance().shutDown();
}

// With these defaults a sprite steps one frame per drawing (slowdown 1) and has no transparent
// character (0). The label is a real string, not an empty one, and it turns up again in serialized
// animations.
TEST(Sprite, StartsWithItsDefaults) {
    qs::Sprite s(3);
    EXPECT_EQ(s.getWidth(), 0);
    EXPECT_EQ(s.getHeight(), 0);
    EXPECT_EQ(s.getFrameCount(), 0);
    EXPECT_EQ(s.getColor(), qs::WHITE);
    EXPECT_EQ(s.getSlowdown(), 1);
    EXPECT_EQ(s.getTransparency(), 0);
    EXPECT_EQ(s.getLabel(), "[Undefined]");
}

// The constructor argument is a limit, not a count: the sprite starts with no frames, takes two
// and refuses the third without changing the two it holds.
TEST(Sprite, HoldsFramesInOrderUpToItsCapacity) {
    qs::Sprite s(2);
    EXPECT_EQ(s.addFrame(qs::Frame(1, 1, "a")), 0);
    EXPECT_EQ(s.addFrame(qs::Frame(1, 1, "b")), 0);
    EXPECT_EQ(s.addFrame(qs::Frame(1, 1, "c")), -1);
    EXPECT_EQ(s.getFrameCount(), 2);
    EXPECT_EQ(s.getFrame(0).getString(), "a");
    EXPECT_EQ(s.getFrame(1).getString(), "b");
    // Index 2 is the first one past the end. An index outside the frames gives back an empty 0 x 0
    // frame, which draws nothing; drawing an animation with a bad index relies on this.
    for (int outside : {-1, 2, 1000}) {
        qs::Frame f = s.getFrame(outside);
        EXPECT_EQ(f.getString(), "") << outside;
        EXPECT_EQ(f.getWidth(), 0) << outside;
    }
}

// A negative capacity is reported in the log and then acts like zero: each addFrame fails and the
// count stays 0. The log manager is started first because the message is part of what is tested.
TEST(Sprite, WithoutRoomRefusesEveryFrame) {
    restest::chooseAudioOutput(false);
    qs::LogManager::getInstance().startUp();
    qs::Sprite none(0);
    EXPECT_EQ(none.addFrame(qs::Frame(1, 1, "a")), -1);
    qs::Sprite negative(-3);
    EXPECT_EQ(negative.addFrame(qs::Frame(1, 1, "a")), -1);
    EXPECT_EQ(negative.getFrameCount(), 0);
    EXPECT_TRUE(
        inOrder(messagesFrom(0), {"Sprite::Sprite(): Error! Unable to allocate -3 frames."}));
    qs::LogManager::getInstance().shutDown();
}

// The number still fits an int, but room for that many frames at even one byte each would take 2
// GB. Storage therefore has to grow with the frames added, not with the capacity asked for.
TEST(Sprite, AHugeCapacityCostsOnlyTheFramesHeld) {
    qs::Sprite s(2000000000);
    EXPECT_EQ(s.addFrame(qs::Frame(1, 1, "a")), 0);
    EXPECT_EQ(s.getFrame(0).getString(), "a");
}

// One row of the playback table. With 2 frames and slowdown 3, each frame stays for three
// drawings, so the indexes run 0 0 0, 1 1 1 and then wrap to 0.
struct Playback {
    int frames;
    int slowdown;
    std::vector<int> shown; // the frame drawn at each drawing
};

TEST_F(Headless, AnimationStepsThroughFramesWithTheSlowdown) {
    // Slowdowns of 0 and -2 play like 1, one step per drawing: three frames at -2 give 0, 1, 2, 0.
    // A single frame wraps onto itself, so its index stays 0 at any slowdown in the table.
    const Playback cases[] = {
        {2, 3, {0, 0, 0, 1, 1, 1, 0, 0}},
        {2, 1, {0, 1, 0, 1}},
        {2, 0, {0, 1, 0, 1}},
        {3, -2, {0, 1, 2, 0}},
        {1, 1, {0, 0, 0}},
        {1, 2, {0, 0, 0, 0}},
    };
    for (const Playback& c : cases) {
        SCOPED_TRACE(std::to_string(c.frames) + " frames, slowdown " + std::to_string(c.slowdown));
        qs::Sprite* s = digits(c.frames, c.slowdown);
        qs::Animation a;
        a.setSprite(s);
        std::vector<int> shown;
        for (size_t i = 0; i < c.shown.size(); i++) {
            // The index is read before draw, because draw shows the current frame first and moves
            // on afterwards. Read after it, each list would be shifted by one drawing.
            shown.push_back(a.getIndex());
            // Headless, the display refuses the cell: the result passes on, the playback steps.
            EXPECT_EQ(a.draw(qs::Vector(5, 5)), -1);
        }
        EXPECT_EQ(shown, c.shown);
        delete s;
    }
}

// Sprite::draw takes the transparent character as an argument and does not look at the sprite's
// own setting. Animation::draw has no such argument and supplies the sprite's character itself.
TEST_F(Headless, TransparencyComesFromTheCallerOrTheAnimationsSprite) {
    // Headless, a cell handed to the display is refused: -1 tells that something was drawn.
    qs::Sprite s(1);
    s.setWidth(3);
    s.setHeight(1);
    s.setTransparency('#');
    s.addFrame(qs::Frame(3, 1, "###"));
    EXPECT_EQ(s.draw(0, qs::Vector(5, 5), 0), -1); // the sprite's own character is not used
    EXPECT_EQ(s.draw(0, qs::Vector(5, 5), '#'), 0);
    qs::Animation a;
    a.setSprite(&s);
    EXPECT_EQ(a.draw(qs::Vector(5, 5)), 0); // the animation passes the sprite's character
    // The animation asks the sprite at each drawing and keeps no copy, so a change made after
    // setSprite shows in the next draw.
    s.setTransparency(0);
    EXPECT_EQ(a.draw(qs::Vector(5, 5)), -1);
}

TEST_F(Headless, PlaybackMarksTheAnimationModifiedOnlyWhenItMoves) {
    qs::Sprite* s = digits(2, 3);
    qs::Animation a;
    a.setSprite(s);
    // setSprite has set the modified mark, and writing everything clears it, so the mark checked
    // below can come only from draw.
    a.serialize("ALL");
    // With slowdown 3, one drawing raises the count from 0 to 1 and leaves the index at 0. The
    // count is among the written items, so this alone makes the animation modified. The name is
    // the default label, since digits sets none.
    a.draw(qs::Vector(1, 1));
    EXPECT_TRUE(a.isModified());
    EXPECT_EQ(a.serialize(""), "sprite_name:[Undefined],sprite_index:0,sprite_slowdown_count:1,");
    a.setSlowdownCount(-1);
    // Setting the count to -1 is a change too, so the mark is cleared once more before the frozen
    // animation is drawn.
    a.serialize("ALL");
    a.draw(qs::Vector(1, 1));
    EXPECT_FALSE(a.isModified());
    delete s;
}

// A count of -1 stops playback. At slowdown 1, five drawings would otherwise move the index five
// times, yet both index and count stay put. Setting the count back to 0 releases it, and one
// drawing goes from frame 1 to 2.
TEST_F(Headless, AnimationFrozenByCountMinusOne) {
    qs::Sprite* s = digits(3, 1);
    qs::Animation a;
    a.setSprite(s);
    a.setIndex(1);
    a.setSlowdownCount(-1);
    for (int i = 0; i < 5; i++) a.draw(qs::Vector(1, 1));
    EXPECT_EQ(a.getIndex(), 1);
    EXPECT_EQ(a.getSlowdownCount(), -1);
    a.setSlowdownCount(0);
    a.draw(qs::Vector(1, 1));
    EXPECT_EQ(a.getIndex(), 2);
    delete s;
}

// Index 7 is accepted as it stands, although the sprite has two frames. The sprite hands back its
// empty frame, so the draw returns 0, and the step after it finds the index past the end and
// returns to 0.
TEST_F(Headless, AnimationIndexOutsideTheFramesDrawsNothingThenWraps) {
    qs::Sprite* s = digits(2, 1);
    qs::Animation a;
    a.setSprite(s);
    a.setIndex(7);
    EXPECT_EQ(a.draw(qs::Vector(1, 1)), 0); // the empty frame: nothing reached the display
    EXPECT_EQ(a.getIndex(), 0);
    delete s;
}

// 2147483647 is the largest int, and adding one to it would be signed overflow, which C++ leaves
// undefined. draw has to bring both fields back to 0 without ever computing that sum.
TEST_F(Headless, AnimationCountsFromAttributeTextCannotOverflow) {
    qs::Sprite* s = digits(2, 1);
    qs::Animation a;
    a.setSprite(s);
    a.setSlowdownCount(2147483647);
    a.setIndex(2147483647);
    a.draw(qs::Vector(1, 1));
    EXPECT_EQ(a.getSlowdownCount(), 0);
    EXPECT_EQ(a.getIndex(), 0);
    delete s;
}

TEST(Animation, WithoutSpriteDrawsNothingAndHasTheUnitBox) {
    qs::Animation a;
    EXPECT_EQ(a.getSprite(), nullptr);
    // Without a sprite, draw returns 0 before any playback step, so the index and the count
    // checked next are still 0.
    EXPECT_EQ(a.draw(qs::Vector(3, 3)), 0);
    EXPECT_EQ(a.getIndex(), 0);
    EXPECT_EQ(a.getSlowdownCount(), 0);
    qs::Box box = a.getBox();
    EXPECT_FLOAT_EQ(box.getCorner().getX(), -0.5f);
    EXPECT_FLOAT_EQ(box.getCorner().getY(), -0.5f);
    // The default box runs from -0.5 to 0.49, a little short of a full cell. The same box one cell
    // further on starts at 0.5, so the two do not touch. A 1 x 1 sprite, in contrast, gives a side
    // of exactly 1.
    EXPECT_FLOAT_EQ(box.getHorizontal(), 0.99f);
    EXPECT_FLOAT_EQ(box.getVertical(), 0.99f);
}

// The corner lies at minus half the size, relative to the object's position. The odd sizes matter:
// 5 / 2 has to give 2.5, where whole-number division would give 2 and shift the box by half a
// cell.
TEST(Animation, BoxCoversTheCentredFrame) {
    struct Case {
        int w, h;
        float x, y;
    };
    for (const Case& c :
         {Case{5, 3, -2.5f, -1.5f}, Case{4, 2, -2.0f, -1.0f}, Case{1, 1, -0.5f, -0.5f}}) {
        qs::Sprite s(1);
        s.setWidth(c.w);
        s.setHeight(c.h);
        qs::Animation a;
        a.setSprite(&s);
        qs::Box box = a.getBox();
        EXPECT_FLOAT_EQ(box.getCorner().getX(), c.x);
        EXPECT_FLOAT_EQ(box.getCorner().getY(), c.y);
        EXPECT_FLOAT_EQ(box.getHorizontal(), static_cast<float>(c.w));
        EXPECT_FLOAT_EQ(box.getVertical(), static_cast<float>(c.h));
    }
}

TEST(Animation, SetSpriteTakesTheLabelAndRestartsTheFrames) {
    qs::Sprite ship(2);
    ship.setLabel("ship");
    qs::Animation a;
    // A new animation counts as modified, so its first serialize writes it even if no setter was
    // called.
    EXPECT_TRUE(a.isModified());
    a.serialize("ALL");
    EXPECT_FALSE(a.isModified());
    // Both values differ from 0, so that the test can tell what setSprite resets: the index goes
    // back to 0, while the count keeps its 2.
    a.setIndex(1);
    a.setSlowdownCount(2);
    a.serialize("ALL");

    a.setSprite(&ship);
    EXPECT_EQ(a.getSprite(), &ship);
    EXPECT_EQ(a.getName(), "ship");
    EXPECT_EQ(a.getIndex(), 0);
    EXPECT_EQ(a.getSlowdownCount(), 2);
    EXPECT_TRUE(a.isModified());

    a.serialize("ALL");
    // Passing null drops the sprite but not the name, which is why "ship" is still there.
    a.setSprite(nullptr);
    EXPECT_EQ(a.getSprite(), nullptr);
    EXPECT_EQ(a.getName(), "ship");
    EXPECT_TRUE(a.isModified()); // set even though no value changed
}

// The mark is cleared with serialize before each check, so each setter has to raise it alone.
// Setting the same three values again must leave it down, or unchanged animations would be written
// out again.
TEST(Animation, SettersMarkModifiedOnlyForNewValues) {
    qs::Animation a;
    a.setIndex(2);
    a.setSlowdownCount(1);
    a.setName("ship");
    a.serialize("ALL");
    a.setIndex(2);
    a.setSlowdownCount(1);
    a.setName("ship");
    EXPECT_FALSE(a.isModified());
    a.setIndex(3);
    EXPECT_TRUE(a.isModified());
    a.serialize("ALL");
    a.setSlowdownCount(-1);
    EXPECT_TRUE(a.isModified());
    a.serialize("ALL");
    a.setName("boss");
    EXPECT_TRUE(a.isModified());
}

TEST(Animation, SerializeWritesItsThreeItemsWhenAsked) {
    qs::Animation a;
    a.setName("ship");
    a.setIndex(2);
    a.setSlowdownCount(1);
    // What is written depends on the argument. An empty one writes if the animation is modified,
    // "ALL" writes in any case, and a list writes if it holds "ANIMATION,". A list without that
    // token writes nothing and leaves the mark up for a later call.
    const std::string all = "sprite_name:ship,sprite_index:2,sprite_slowdown_count:1,";
    EXPECT_EQ(a.serialize(""), all); // modified
    EXPECT_EQ(a.serialize(""), "");  // written, so no longer modified
    EXPECT_EQ(a.serialize("ALL"), all);
    EXPECT_EQ(a.serialize("POSITION,ANIMATION,TYPE,"), all);
    EXPECT_EQ(a.serialize("POSITION,TYPE,"), "");
    EXPECT_EQ(a.serialize("ANIMATION"), ""); // the token ends with its comma
    // A negative index is neither refused nor corrected: it is stored and written as -3.
    a.setIndex(-3);
    EXPECT_EQ(a.serialize("POSITION,"), "");
    EXPECT_TRUE(a.isModified()); // not written, so still modified
    EXPECT_EQ(a.serialize(""), "sprite_name:ship,sprite_index:-3,sprite_slowdown_count:1,");
}

class Deserialize : public restest::Started {};

TEST_F(Deserialize, ReadsTheNameFirstSoIndexAndCountApplyToTheNewSprite) {
    // The first number is the frame count, and after the colour comes one line for each frame,
    // here a, b and c.
    qstest::writeFile("boss.txt", "3\n1\n1\n2\nred\na\nb\nc\n");
    ASSERT_EQ(rm().loadSprite("boss.txt", "boss"), 0);
    qs::Animation a;
    // Taking a new sprite sets the index to 0. If the index were read before the name, the 2 given
    // here would be lost.
    EXPECT_EQ(a.deserialize("sprite_name:boss,sprite_index:2,sprite_slowdown_count:1,"), 0);
    EXPECT_EQ(a.getSprite(), rm().getSprite("boss"));
    EXPECT_EQ(a.getName(), "boss");
    EXPECT_EQ(a.getIndex(), 2);
    EXPECT_EQ(a.getSlowdownCount(), 1);

    // Keys missing or empty leave their fields alone; other items are ignored.
    EXPECT_EQ(a.deserialize("pos-x:3,sprite_index:,"), 0);
    EXPECT_EQ(a.getSprite(), rm().getSprite("boss"));
    EXPECT_EQ(a.getIndex(), 2);
    EXPECT_EQ(a.getSlowdownCount(), 1);

    // White space is dropped by the parser, values included.
    EXPECT_EQ(a.deserialize(" sprite_index : 1 0 ,"), 0);
    EXPECT_EQ(a.getIndex(), 10);
}

TEST_F(Deserialize, AFoundSpriteRestartsAtFrameZeroAndKeepsTheCount) {
    qstest::writeFile("ship.txt", "3\n1\n1\n1\nwhite\nA\nB\nC\n");
    qstest::writeFile("boss.txt", "3\n1\n1\n1\nred\na\nb\nc\n");
    ASSERT_EQ(rm().loadSprite("ship.txt", "ship"), 0);
    ASSERT_EQ(rm().loadSprite("boss.txt", "boss"), 0);
    qs::Animation a;
    a.setSprite(rm().getSprite("ship"));
    a.setIndex(2);
    a.setSlowdownCount(1);
    // Clears the mark left by the setters, so the check at the end sees the change made by
    // deserialize.
    a.serialize("ALL");
    EXPECT_EQ(a.deserialize("sprite_name:boss,"), 0);
    EXPECT_EQ(a.getSprite(), rm().getSprite("boss"));
    EXPECT_EQ(a.getIndex(), 0);
    EXPECT_EQ(a.getSlowdownCount(), 1);
    EXPECT_TRUE(a.isModified());
}

// After a failed lookup the animation's name and its sprite's label differ: it is called "ghost"
// but still plays "ship". The call returns 0 all the same, and the log alone tells of the missing
// sprite.
TEST_F(Deserialize, UnknownSpriteKeepsTheOldOneButTakesTheName) {
    qstest::writeFile("ship.txt", "1\n1\n1\n1\nwhite\nA\n");
    ASSERT_EQ(rm().loadSprite("ship.txt", "ship"), 0);
    qs::Animation a;
    a.setSprite(rm().getSprite("ship"));
    // Taken after the loads, so that their messages stay out of the comparison.
    size_t from = restest::logSize();
    EXPECT_EQ(a.deserialize("sprite_name:ghost,"), 0);
    EXPECT_EQ(a.getSprite(), rm().getSprite("ship"));
    EXPECT_EQ(a.getName(), "ghost");
    EXPECT_TRUE(inOrder(messagesFrom(from), {"RM::getSprite(): Warning! Sprite 'ghost' not found.",
                                             "Animation::Match(): Sprite 'ghost' not found"}));
}

TEST_F(Deserialize, WritesWhatItReadsAtLevel20) {
    // The messages about each value read are expected at this high level. The sprite 'none' does
    // not exist, which does not stop the index and the count from being read after it.
    qs::LogManager::getInstance().setLogLevel(20);
    qs::Animation a;
    size_t from = restest::logSize();
    a.deserialize("sprite_name:none,sprite_index:4,sprite_slowdown_count:-1,");
    EXPECT_TRUE(
        inOrder(messagesFrom(from), {"Animation::deserialize(): sprite_name is 'none'",
                                     "Animation::deserialize(): sprite_index is 4",
                                     "Animation::deserialize(): sprite_slowdown_count is -1"}));
}

TEST_F(Deserialize, RoundTripsThroughSerialize) {
    qstest::writeFile("ship.txt", "2\n1\n1\n1\nwhite\nA\nB\n");
    ASSERT_EQ(rm().loadSprite("ship.txt", "ship"), 0);
    qs::Animation a;
    a.setSprite(rm().getSprite("ship"));
    a.setIndex(1);
    a.setSlowdownCount(-1);
    qs::Animation b;
    // Only the name travels in the text. b finds the sprite through the resource manager, so both
    // animations end up pointing at the same object and not at a copy. The count -1 survives too,
    // so a frozen animation stays frozen.
    b.deserialize(a.serialize("ALL"));
    EXPECT_EQ(b.getSprite(), a.getSprite());
    EXPECT_EQ(b.getIndex(), 1);
    EXPECT_EQ(b.getSlowdownCount(), -1);
}

// In a real window: a frame lays its cells out exactly as the same characters drawn one
// by one at the centred positions.
bool samePixels(const sf::Image& a, const sf::Image& b) {
    // std::equal reads as many bytes from b as a has, so images of different size must be turned
    // away first. Each pixel takes four bytes, red, green, blue and alpha: a 2 x 2 image compares
    // 16.
    if (a.getSize() != b.getSize()) return false;
    const sf::Uint8* pa = a.getPixelsPtr();
    const sf::Uint8* pb = b.getPixelsPtr();
    return std::equal(pa, pa + a.getSize().x * a.getSize().y * 4, pb);
}

TEST(FrameWindow, CellsLieCentredOnThePosition) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X server";
    restest::chooseAudioOutput(false);
    qstest::installFont();
    qs::Config::getInstance().loadConfig("frame_time:33,");
    qs::LogManager::getInstance().startUp();
    qs::DisplayManager& display = qs::DisplayManager::getInstance();
    ASSERT_EQ(display.startUp(), 0);
    // The next line dereferences the pointer, so a missing window has to end the test here.
    ASSERT_NE(display.getWindow(), nullptr);
    sf::RenderWindow& window = *display.getWindow();

    struct Cell {
        float x, y;
        char c;
    };
    struct Case {
        qs::Frame frame;
        char transparent;
        std::vector<Cell> cells; // where the frame's cells must land, drawn one by one
    };
    // The first cell lies (width - 1) / 2 left of the position and (height - 1) / 2 above it. For
    // 3 x 2 at (10, 5) that is (9, 4.5), and for 4 x 1 it is (8.5, 5), on half cells. Skipped
    // cells still take their place, so the M of "#M#" stays at 10.
    const Case cases[] = {
        {qs::Frame(1, 1, "@"), 0, {{10, 5, '@'}}},
        {qs::Frame(3, 2, "abcdef"),
         0,
         {{9, 4.5f, 'a'},
          {10, 4.5f, 'b'},
          {11, 4.5f, 'c'},
          {9, 5.5f, 'd'},
          {10, 5.5f, 'e'},
          {11, 5.5f, 'f'}}},
        {qs::Frame(4, 1, "wxyz"),
         0,
         {{8.5f, 5, 'w'}, {9.5f, 5, 'x'}, {10.5f, 5, 'y'}, {11.5f, 5, 'z'}}},
        {qs::Frame(3, 1, "#M#"), '#', {{10, 5, 'M'}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame.getString());
        window.clear();
        ASSERT_EQ(c.frame.draw(qs::Vector(10, 5), qs::GREEN, c.transparent), 0);
        sf::Image drawn = qstest::captureWindow("frame");

        // The same window serves for all the pictures. Without a clear before each one, the cells
        // of the last drawing would remain and be compared as well.
        window.clear();
        for (const Cell& cell : c.cells)
            display.drawCharacter(qs::Vector(cell.x, cell.y), cell.c, qs::GREEN);
        sf::Image expected = qstest::captureWindow("frame");
        EXPECT_TRUE(samePixels(drawn, expected));

        // The comparison can tell: one cell further right differs.
        window.clear();
        for (const Cell& cell : c.cells)
            display.drawCharacter(qs::Vector(cell.x + 1, cell.y), cell.c, qs::GREEN);
        EXPECT_FALSE(samePixels(drawn, qstest::captureWindow("frame")));
    }

    // A sprite draws its frames in its own colour.
    qs::Sprite s(1);
    s.setWidth(3);
    s.setHeight(1);
    s.setColor(qs::RED);
    s.addFrame(qs::Frame(3, 1, "a#c"));
    window.clear();
    ASSERT_EQ(s.draw(0, qs::Vector(10, 5), '#'), 0);
    sf::Image drawn = qstest::captureWindow("frame");
    window.clear();
    qs::Frame(3, 1, "a#c").draw(qs::Vector(10, 5), qs::RED, '#');
    EXPECT_TRUE(samePixels(drawn, qstest::captureWindow("frame")));
    // Same cells in another colour: the pictures must differ, otherwise the match with red above
    // would say nothing about colour.
    window.clear();
    qs::Frame(3, 1, "a#c").draw(qs::Vector(10, 5), qs::WHITE, '#');
    EXPECT_FALSE(samePixels(drawn, qstest::captureWindow("frame")));

    // Stopped in the reverse order of the start, so the log is still there while the display shuts
    // down.
    display.shutDown();
    qs::LogManager::getInstance().shutDown();
}

} // namespace
