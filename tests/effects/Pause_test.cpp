// The pause: real F10 presses on a window of the test's own X server stop the game loop
// inside the keyboard event until another key is pressed.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <SFML/Graphics/RenderWindow.hpp>

#include "EffectsTestSupport.h"
#include "FakeInput.h"
#include "TestSupport.h"
#include "core/EventStep.h"
#include "core/GameManager.h"
#include "effects/Pause.h"
#include "media/DisplayManager.h"
#include "media/EventKeyboard.h"
#include "media/EventMouse.h"
#include "media/InputManager.h"

namespace {

using Clock = std::chrono::steady_clock;
using effectstest::countLine;
using effectstest::logNow;

// ---- Without a window

class PauseTest : public effectstest::WorldTest {};

TEST_F(PauseTest, WithoutAWindowTheGameGoesOn) {
    qs::Pause* p_pause = new qs::Pause(qs::F10);
    EXPECT_EQ(p_pause->getType(), "Pause");
    EXPECT_EQ(p_pause->getSolidness(), qs::SPECTRAL);
    qs::EventKeyboard other;
    other.setKey(qs::A);
    other.setKeyboardAction(qs::KEY_PRESSED);
    EXPECT_EQ(p_pause->eventHandler(&other), 1);
    qs::EventMouse mouse;
    qs::EventStep step(1);
    EXPECT_EQ(p_pause->eventHandler(&mouse), 0);
    EXPECT_EQ(p_pause->eventHandler(&step), 0);
    for (qs::KeyboardAction action : {qs::KEY_PRESSED, qs::KEY_RELEASED, qs::KEY_DOWN}) {
        qs::EventKeyboard key;
        key.setKey(qs::F10);
        key.setKeyboardAction(action);
        EXPECT_EQ(p_pause->eventHandler(&key), 0) << action;
    }
    std::vector<std::string> log = logNow();
    EXPECT_EQ(countLine(log, "Pause::Pause(): Pause enabled.  Press any other key to resume."), 1);
    EXPECT_EQ(countLine(log, "Pause::eventHandler(): DisplayManager unexpectedly returned null "
                             "window!  Cannot pause."),
              3);
}

TEST(PauseHeadless, TheGameLoopRunsOnThroughThePauseKey) {
    qstest::writeHeadlessConfig("frame_time:5,");
    qs::GameManager& game = qs::GameManager::getInstance();
    ASSERT_EQ(game.startUp(), 0);
    new qs::Pause(qs::F10);
    // Pressing F10 in every frame, as an input manager would.
    class Presser : public qs::Object {
    public:
        Presser() { registerInterest(qs::STEP_EVENT); }
        int eventHandler(const qs::Event* p_event) override {
            if (p_event->getType() != qs::STEP_EVENT) return 0;
            qs::EventKeyboard key;
            key.setKey(qs::F10);
            key.setKeyboardAction(qs::KEY_PRESSED);
            qs::InputManager::getInstance().onEvent(&key);
            if (++steps == 5) qs::GameManager::getInstance().setGameOver();
            return 1;
        }
        int steps = 0;
    };
    Presser* p_presser = new Presser;
    game.run();
    EXPECT_EQ(p_presser->steps, 5);
    EXPECT_EQ(countLine(logNow(), "Pause::eventHandler(): DisplayManager unexpectedly returned "
                                  "null window!  Cannot pause."),
              5);
    game.shutDown();
}

// ---- In a real window with real keys

// What the game loop did, readable from the input thread while the loop is paused.
struct Trace {
    std::atomic<int> steps{0};
    std::atomic<int> draws{0};
    std::atomic<long long> last_step_ns{0};
    std::atomic<int> pause_key_events{0};
};

long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// Steps the script, counts its draws and ends the run at its last step.
class Script : public qs::Object {
public:
    Script(Trace& t, int last, std::function<void(int)> on_step)
        : trace(t), last_step(last), action(on_step) {
        registerInterest(qs::STEP_EVENT);
        setSolidness(qs::SPECTRAL);
        setPosition(qs::Vector(1, 1));
    }
    int eventHandler(const qs::Event* p_event) override {
        if (p_event->getType() != qs::STEP_EVENT) return 0;
        int step = trace.steps.fetch_add(1) + 1;
        trace.last_step_ns = nowNs();
        action(step);
        if (step == last_step) qs::GameManager::getInstance().setGameOver();
        return 1;
    }
    int draw() override {
        trace.draws++;
        return qs::DisplayManager::getInstance().drawCharacter(getPosition(), '*', qs::WHITE);
    }

private:
    Trace& trace;
    int last_step;
    std::function<void(int)> action;
};

// Records the keyboard events that reach the game after the pause object has had them.
class Watcher : public qs::Object {
public:
    explicit Watcher(Trace& t) : trace(t) { registerInterest(qs::KEYBOARD_EVENT); }
    int eventHandler(const qs::Event* p_event) override {
        auto p_key = dynamic_cast<const qs::EventKeyboard*>(p_event);
        if (!p_key) return 0;
        seen.push_back({trace.steps.load(), p_key->getKey(), p_key->getKeyboardAction()});
        if (p_key->getKey() == qs::F10) trace.pause_key_events++;
        return 1;
    }
    struct Seen {
        int step;
        qs::Key key;
        qs::KeyboardAction action;
    };
    std::vector<Seen> seen;

private:
    Trace& trace;
};

class PauseWindow : public effectstest::WindowTest {
protected:
    void SetUp() override {
        effectstest::WindowTest::SetUp();
        if (HasFatalFailure()) return;
        qs::LogManager::getInstance().setLogLevel(10);
        new qs::Pause(qs::F10);
        watcher = new Watcher(trace);
    }
    void TearDown() override {
        if (helper.joinable()) {
            done = true;
            helper.join();
        }
        effectstest::WindowTest::TearDown();
    }

    // Waits, on the helper thread, until the loop has stood still for a while: it is paused.
    bool waitForStall(int pause_key_events_at_least = 0) {
        const int pause_step = 3;
        Clock::time_point give_up = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < give_up && !done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            long long still = nowNs() - trace.last_step_ns.load();
            if (trace.steps >= pause_step && still > 300000000LL &&
                trace.pause_key_events >= pause_key_events_at_least)
                return true;
        }
        return false;
    }

    // After the script: any further pause (a fault) is ended, so that the test fails instead
    // of hanging.
    void unpauseUntilDone(qstest::FakeInput& input) {
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (nowNs() - trace.last_step_ns.load() < 1000000000LL) continue;
            input.key("d", true);
            input.key("d", false);
        }
    }

    // Runs the game loop; the helper thread has ended when it returns.
    void runLoop() {
        qs::GameManager::getInstance().run();
        done = true;
        helper.join();
    }

    // Raw log lines' step column of every line that is exactly the message.
    static std::vector<int> stepsOf(const std::string& message) {
        qs::LogManager::getInstance().flush();
        std::vector<int> steps;
        for (const std::string& line : qstest::readLines("quasset.log"))
            if (line.size() >= 14 && line.substr(14) == message)
                steps.push_back(std::stoi(line.substr(9, 4)));
        return steps;
    }

    Trace trace;
    Watcher* watcher = nullptr;
    std::thread helper;
    std::atomic<bool> done{false};
};

TEST_F(PauseWindow, F10PausesUntilAnotherKeyAndAClosedWindowStaysOpen) {
    new Script(trace, 12, [this](int step) {
        if (step != 3) return;
        fake->key("F10", true);
        fake->key("F10", false);
    });
    std::atomic<bool> paused{false};
    std::atomic<int> steps_during{-1}, draws_during{-1};
    std::vector<unsigned char> frame_paused, frame_later;
    helper = std::thread([&] {
        qstest::FakeInput input(handle);
        if (!waitForStall()) return unpauseUntilDone(input);
        paused = true;
        int steps = trace.steps, draws = trace.draws;
        frame_paused = input.windowPixels();
        input.requestClose();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        steps_during = trace.steps - steps;
        draws_during = trace.draws - draws;
        frame_later = input.windowPixels();
        input.key("a", true);
        input.key("a", false);
        unpauseUntilDone(input);
    });
    runLoop();

    ASSERT_TRUE(paused);
    EXPECT_EQ(steps_during, 0);
    EXPECT_EQ(draws_during, 0);
    // The window keeps its last frame, the script's star on it.
    ASSERT_FALSE(frame_paused.empty());
    EXPECT_TRUE(frame_paused == frame_later);
    EXPECT_TRUE(std::any_of(frame_paused.begin(), frame_paused.end(),
                            [](unsigned char byte) { return byte != 0; }));
    // The close request was dropped: the run went on to its last step.
    EXPECT_EQ(trace.steps, 12);
    EXPECT_TRUE(qs::DisplayManager::getInstance().getWindow()->isOpen());
    // In the frame of the third step, which the loop counts from 0.
    EXPECT_EQ(stepsOf("Pause::eventHandler(): Game paused."), std::vector<int>{2});
    EXPECT_EQ(stepsOf("Pause::eventHandler(): Game resumed."), std::vector<int>{2});
    std::vector<std::string> log = logNow();
    EXPECT_EQ(countLine(log, "Pause::eventHandler(): Keypress (0)"), 1); // A
    EXPECT_EQ(countLine(log, "InputManager::getInput(): Window close event. Setting game over."),
              0);
    // The press that paused reached the game after the pause; its release and the resuming
    // press were read and dropped by the pause.
    int f10_pressed = 0;
    for (const Watcher::Seen& s : watcher->seen) {
        EXPECT_FALSE(s.key == qs::F10 && s.action == qs::KEY_RELEASED);
        EXPECT_FALSE(s.key == qs::A && s.action == qs::KEY_PRESSED);
        f10_pressed += s.key == qs::F10 && s.action == qs::KEY_PRESSED;
    }
    EXPECT_EQ(f10_pressed, 1);
}

TEST_F(PauseWindow, APauseKeyStillHeldPausesAgainInTheSameFrame) {
    new Script(trace, 12, [this](int step) {
        if (step == 3) fake->key("F10", true);
    });
    std::atomic<int> pauses_seen{0};
    helper = std::thread([&] {
        qstest::FakeInput input(handle);
        if (!waitForStall()) return unpauseUntilDone(input);
        pauses_seen++;
        // Another key while F10 is held: the pause ends, and the held F10 pauses again.
        input.key("b", true);
        input.key("b", false);
        if (!waitForStall(1)) return unpauseUntilDone(input);
        pauses_seen++;
        input.key("F10", false);
        input.key("c", true);
        input.key("c", false);
        unpauseUntilDone(input);
    });
    runLoop();

    EXPECT_EQ(pauses_seen, 2);
    EXPECT_EQ(trace.steps, 12);
    EXPECT_EQ(stepsOf("Pause::eventHandler(): Game paused."), (std::vector<int>{2, 2}));
    EXPECT_EQ(stepsOf("Pause::eventHandler(): Game resumed."), (std::vector<int>{2, 2}));
    // The held F10 reached the game in the frame of both pauses.
    std::vector<int> f10_steps;
    for (const Watcher::Seen& s : watcher->seen)
        if (s.key == qs::F10 && s.action != qs::KEY_RELEASED) f10_steps.push_back(s.step);
    ASSERT_GE(f10_steps.size(), 2u);
    EXPECT_EQ(f10_steps[0], f10_steps[1]);
}

} // namespace
