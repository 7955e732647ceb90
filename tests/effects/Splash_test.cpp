// The start-up splash: its 90-frame sequence with the worked figures, the frame time's part,
// a real key ending it early, a closed window, and its pictures in a real window.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include "EffectsTestSupport.h"
#include "FakeInput.h"
#include "TestSupport.h"
#include "WindowCapture.h"
#include "core/GameManager.h"
#include "core/Platform.h"
#include "effects/Splash.h"
#include "effects/SplashQuasset.h"
#include "media/DisplayManager.h"
#include "media/Sprite.h"

namespace {

using effectstest::logNow;
using effectstest::objectsOfType;
using qs::Vector;

// What the splash objects were like after each frame's world update.
struct Seen {
    bool lettering = false, insect = false;
    Vector lettering_at, insect_at;
    int lettering_index = -1, insect_index = -1;
    std::string insect_sprite;
    int insect_frames = 0;
    qs::Color insect_color = qs::BLACK;
};

// Drawn first (altitude 0), so it sees the frame's objects after their update; its step
// handler runs the test's own actions at the start of a frame.
class Recorder : public qs::Object {
public:
    explicit Recorder(std::function<void(int)> at_step = nullptr) : action(at_step) {
        setSolidness(qs::SPECTRAL);
        setAltitude(0);
        setPosition(Vector(0, 0));
        registerInterest(qs::STEP_EVENT);
    }
    int eventHandler(const qs::Event* p_event) override {
        if (p_event->getType() != qs::STEP_EVENT) return 0;
        if (action) action(qs::GameManager::getInstance().getStepCount() + 1);
        return 1;
    }
    int draw() override {
        Seen s;
        for (qs::Object* p : objectsOfType("Splash")) {
            s.lettering = true;
            s.lettering_at = p->getPosition();
            s.lettering_index = p->getAnimation().getIndex();
        }
        for (qs::Object* p : objectsOfType("SplashQuasset")) {
            s.insect = true;
            s.insect_at = p->getPosition();
            s.insect_index = p->getAnimation().getIndex();
            qs::Sprite* p_sprite = p->getAnimation().getSprite();
            s.insect_sprite = p_sprite->getLabel();
            s.insect_frames = p_sprite->getFrameCount();
            s.insect_color = p_sprite->getColor();
        }
        frames.push_back(s);
        return 0;
    }
    std::vector<Seen> frames; // frames[k - 1] is frame k
    std::function<void(int)> action;
};

class SplashHeadless : public ::testing::Test {
protected:
    void start(const std::string& extra = "") {
        qstest::writeHeadlessConfig(extra);
        ASSERT_EQ(qs::GameManager::getInstance().startUp(), 0);
        qs::platform::simulateTime(true); // the loop's sleeps take no real time
    }
    void TearDown() override {
        qs::GameManager::getInstance().shutDown();
        qs::platform::simulateTime(false);
    }
};

TEST(SplashStart, NeedsAStartedGameManager) {
    qs::LogManager::getInstance().startUp();
    qs::WorldManager::getInstance().startUp();
    EXPECT_EQ(qs::splash(), -1);
    EXPECT_TRUE(qstest::hasLine(
        logNow(), "splash(): Error! Cannot run splash screen until game manger is started."));
    EXPECT_TRUE(qs::WorldManager::getInstance().getAllObjects(true).isEmpty());
    qs::WorldManager::getInstance().shutDown();
    qs::LogManager::getInstance().shutDown();
}

TEST_F(SplashHeadless, TheSequenceOfNinetyFrames) {
    start();
    qs::LogManager::getInstance().setLogLevel(10);
    Recorder* p_rec = new Recorder;
    EXPECT_EQ(qs::splash(), 0);
    EXPECT_EQ(qs::GameManager::getInstance().getStepCount(), 90);
    const std::vector<Seen>& f = p_rec->frames;
    ASSERT_EQ(f.size(), 90u);

    for (int k = 1; k <= 14; k++) {
        const Seen& s = f[k - 1];
        EXPECT_FLOAT_EQ(s.lettering_at.getX(), 103.5f - 4.65625f * static_cast<float>(k)) << k;
        EXPECT_EQ(s.lettering_at.getY(), 12) << k;
        EXPECT_EQ(s.lettering_index, 0) << k;
        EXPECT_FALSE(s.insect) << k;
    }
    // Frame 15: the lettering stops upright and the insect sets off.
    EXPECT_FLOAT_EQ(f[14].lettering_at.getX(), 38.3125f);
    EXPECT_EQ(f[14].lettering_index, 1);
    ASSERT_TRUE(f[14].insect);
    EXPECT_FLOAT_EQ(f[14].insect_at.getX(), 62.3125f);
    EXPECT_NEAR(f[14].insect_at.getY(), 30 - 17.0f / 30, 1e-5);
    EXPECT_EQ(f[14].insect_sprite, "splash-quasset");
    EXPECT_EQ(f[14].insect_color, qs::BLUE);
    for (int k = 16; k <= 89; k++) EXPECT_FLOAT_EQ(f[k - 1].lettering_at.getX(), 38.3125f) << k;

    // Up to row 13, and no further once there.
    for (int k = 15; k <= 44; k++)
        EXPECT_NEAR(f[k - 1].insect_at.getY(), 30 - 17.0f / 30 * static_cast<float>(k - 14), 1e-4)
            << k;
    float rest_y = f[45 - 1].insect_at.getY();
    EXPECT_NEAR(rest_y, 13, 17.0f / 30 + 1e-4);
    EXPECT_LE(rest_y, 13 + 1e-4);
    for (int k = 45; k <= 59; k++) EXPECT_EQ(f[k - 1].insect_at, Vector(62.3125f, rest_y)) << k;

    // Frame 60: it settles one cell to the left, green, showing the frame it does not have.
    EXPECT_EQ(f[59 - 1].insect_sprite, "splash-quasset");
    EXPECT_EQ(f[60 - 1].insect_at, Vector(61.3125f, rest_y));
    EXPECT_EQ(f[60 - 1].insect_frames, 1);
    EXPECT_EQ(f[60 - 1].insect_color, qs::GREEN);
    EXPECT_EQ(f[60 - 1].insect_index, 1);
    EXPECT_EQ(f[61 - 1].insect_index, 0);
    for (int k = 61; k <= 89; k++) EXPECT_TRUE(f[k - 1].lettering && f[k - 1].insect) << k;

    // Frame 90: both are gone before its drawing, and the flag was set by the insect.
    EXPECT_FALSE(f[89].lettering || f[89].insect);
    EXPECT_TRUE(objectsOfType("Splash").empty());
    EXPECT_TRUE(objectsOfType("SplashQuasset").empty());
    EXPECT_TRUE(qs::GameManager::getInstance().getGameOver());
    std::vector<std::string> log = logNow();
    int started = qstest::findLine(log, "splash(): Started.");
    EXPECT_GE(started, 0);
    EXPECT_GT(qstest::findLine(log, "splash(): Finished.", started), started);
}

TEST_F(SplashHeadless, ASixteenMillisecondFrameOvershootsTheView) {
    start("frame_time:16,");
    Recorder* p_rec = new Recorder;
    EXPECT_EQ(qs::splash(), 0);
    const std::vector<Seen>& f = p_rec->frames;
    ASSERT_GE(f.size(), 15u);
    for (int k = 1; k <= 14; k++)
        EXPECT_FLOAT_EQ(f[k - 1].lettering_at.getX(), 103.5f - 74.5f / 8 * static_cast<float>(k));
    EXPECT_FLOAT_EQ(f[14].lettering_at.getX(), -26.875f);
    EXPECT_FLOAT_EQ(f[14].insect_at.getX(), -26.875f + 24);
}

TEST_F(SplashHeadless, AFrameTimeTooShortToHalveCoversTheDistanceInOneStep) {
    start("frame_time:1,");
    qs::Splash* p_splash = new qs::Splash;
    EXPECT_EQ(p_splash->getVelocity(), Vector(-74.5f, 0));
}

// ---- In a real window, with real keys

class SplashWindow : public effectstest::WindowTest {
protected:
    void SetUp() override {
        effectstest::WindowTest::SetUp();
        if (HasFatalFailure()) return;
        qs::platform::simulateTime(true);
    }
    void TearDown() override {
        qs::platform::simulateTime(false);
        effectstest::WindowTest::TearDown();
    }
};

TEST_F(SplashWindow, AKeyInFrameFiveEndsItWithOnlyTheLettering) {
    Recorder* p_rec = new Recorder([this](int frame) {
        if (frame == 5) {
            fake->key("space", true);
            fake->key("space", false);
        }
    });
    EXPECT_EQ(qs::splash(), 0);
    EXPECT_EQ(qs::GameManager::getInstance().getStepCount(), 5);
    ASSERT_EQ(p_rec->frames.size(), 5u);
    for (const Seen& s : p_rec->frames) EXPECT_FALSE(s.insect);
    EXPECT_TRUE(p_rec->frames[3].lettering);
    EXPECT_FALSE(p_rec->frames[4].lettering); // deleted by frame 5's update
    EXPECT_TRUE(objectsOfType("Splash").empty());
}

TEST_F(SplashWindow, AKeyInFrameTwentyRemovesBoth) {
    Recorder* p_rec = new Recorder([this](int frame) {
        if (frame == 20) {
            fake->key("Return", true);
            fake->key("Return", false);
        }
    });
    EXPECT_EQ(qs::splash(), 0);
    EXPECT_EQ(qs::GameManager::getInstance().getStepCount(), 20);
    ASSERT_EQ(p_rec->frames.size(), 20u);
    EXPECT_TRUE(p_rec->frames[18].lettering && p_rec->frames[18].insect);
    EXPECT_FALSE(p_rec->frames[19].lettering || p_rec->frames[19].insect);
    EXPECT_TRUE(objectsOfType("Splash").empty());
    EXPECT_TRUE(objectsOfType("SplashQuasset").empty());
}

TEST_F(SplashWindow, AClosedWindowEndsOnlyTheSplashAndItsObjectsDoNotComeBack) {
    bool closed = false;
    new Recorder([this, &closed](int frame) {
        if (frame == 20 && !closed) fake->requestClose();
        closed |= frame == 20;
    });
    EXPECT_EQ(qs::splash(), 0);
    EXPECT_EQ(qs::GameManager::getInstance().getStepCount(), 20);
    EXPECT_TRUE(objectsOfType("Splash").empty());
    EXPECT_TRUE(objectsOfType("SplashQuasset").empty());

    // The game's own loop: nothing of the splash runs on or ends it.
    Recorder* p_game = new Recorder([](int frame) {
        if (frame == 100) qs::GameManager::getInstance().setGameOver();
    });
    qs::GameManager::getInstance().run();
    EXPECT_EQ(qs::GameManager::getInstance().getStepCount(), 100);
    for (const Seen& s : p_game->frames) EXPECT_FALSE(s.lettering || s.insect);
}

// Lit pixels of a colour in a box of cells.
int pixelsOf(const sf::Image& image, sf::Color color, float left, float top, float right,
             float bottom) {
    int n = 0;
    for (int y = static_cast<int>(top * 32); y < static_cast<int>(bottom * 32); y++)
        for (int x = static_cast<int>(left * 12.8f); x < static_cast<int>(right * 12.8f); x++)
            n += image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)) == color;
    return n;
}

TEST_F(SplashWindow, PicturesAndTheFrameThatDrawsNothing) {
    // A frame's picture is complete when the next frame's step arrives.
    std::vector<sf::Image> shown(91);
    new Recorder([&shown](int frame) {
        int drawn = frame - 1;
        if (drawn == 10 || drawn == 40 || drawn == 70 || (drawn >= 58 && drawn <= 62))
            shown[static_cast<std::size_t>(drawn)] =
                qstest::captureWindow("splash-frame-" + std::to_string(drawn));
    });
    EXPECT_EQ(qs::splash(), 0);
    const sf::Color green(0, 255, 0), blue(0, 0, 255);
    // Frame 10: the slanted lettering on the middle rows, centred at 103.5 - 10 x 4.65625.
    float x10 = 103.5f - 46.5625f;
    EXPECT_GT(pixelsOf(shown[10], green, x10 - 23.5f, 8, std::min(80.0f, x10 + 23.5f), 16), 500);
    EXPECT_EQ(pixelsOf(shown[10], green, 0, 0, 80, 8), 0);
    EXPECT_EQ(pixelsOf(shown[10], blue, 0, 0, 80, 24), 0);
    // Frame 40: the upright lettering and the blue insect on its way up.
    EXPECT_GT(pixelsOf(shown[40], green, 14.8f, 8, 61.8f, 16), 500);
    EXPECT_GT(pixelsOf(shown[40], blue, 56.8f, 10, 67.8f, 20), 100);
    // Around frame 60: flying (blue), nothing, then the resting insect in green. Cells right of
    // the lettering's end show only the insect.
    EXPECT_GT(pixelsOf(shown[59], blue, 63, 9, 68, 17), 0);
    EXPECT_EQ(pixelsOf(shown[60], blue, 62.5f, 9, 68, 17), 0);
    EXPECT_EQ(pixelsOf(shown[60], green, 62.5f, 9, 68, 17), 0);
    EXPECT_GT(pixelsOf(shown[61], green, 62.5f, 9, 68, 17), 0);
    EXPECT_EQ(pixelsOf(shown[61], blue, 0, 0, 80, 24), 0);
    EXPECT_GT(pixelsOf(shown[70], green, 62.5f, 9, 68, 17), 0);
}

} // namespace
