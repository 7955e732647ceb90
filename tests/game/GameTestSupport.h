#ifndef QS_GAME_TEST_SUPPORT_H
#define QS_GAME_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/EventStep.h"
#include "core/GameManager.h"
#include "core/ObjectList.h"
#include "core/random.h"
#include "effects/ViewObject.h"
#include "media/EventKeyboard.h"
#include "media/EventMouse.h"
#include "media/InputManager.h"
#include "world/Object.h"
#include "world/WorldManager.h"

namespace qs {
inline void PrintTo(const Vector& v, std::ostream* os) {
    *os << "(" << v.getX() << "," << v.getY() << ")";
}
} // namespace qs

// The game's tests start the engine headless (80 x 24 cells) in a working directory that
// holds the game's sprites, sounds and font, and play it step by step the way the game loop
// does: the step event, then the input of that step, then the world's update.
namespace gametest {

/// Links the build's sprites, sounds and font into the working directory.
inline void installGameData() {
    std::string cmd = "ln -sfn " QS_BINARY_DIR "/sprites sprites && ln -sfn " QS_BINARY_DIR
                      "/sounds sounds && ln -sfn " QS_BINARY_DIR "/qs-font.ttf qs-font.ttf";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
}

/// A headless engine with the game's resources loaded and nothing in the world.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("ALSOFT_DRIVERS", "null", 0);
        installGameData();
        if (windowed)
            qstest::writeFile("qs-config.txt", config_extra);
        else
            qstest::writeHeadlessConfig(config_extra);
        ASSERT_EQ(qs::GameManager::getInstance().startUp(), 0);
        loadGameResources();
    }
    void TearDown() override { qs::GameManager::getInstance().shutDown(); }

    /// Overridden by tests that want other resources, or none.
    virtual void loadGameResources();

    /// One loop step: the step event, the held keys and buttons, then the world's update.
    void step(int count = 1) {
        for (int i = 0; i < count; i++) {
            qs::EventStep step_event(step_count);
            qs::GameManager::getInstance().onEvent(&step_event);
            for (qs::Key key : held_keys) key_event(key, qs::KEY_DOWN);
            if (left_held) mouse_event(qs::PRESSED, qs::LEFT);
            qs::WorldManager::getInstance().update();
            step_count++;
        }
    }
    static void key_event(qs::Key key, qs::KeyboardAction action) {
        qs::EventKeyboard event;
        event.setKey(key);
        event.setKeyboardAction(action);
        qs::InputManager::getInstance().onEvent(&event);
    }
    static void mouse_event(qs::MouseAction action, qs::MouseButton button) {
        qs::EventMouse event;
        event.setMouseAction(action);
        event.setMouseButton(button);
        qs::InputManager::getInstance().onEvent(&event);
    }

    std::string config_extra;
    bool windowed = false; ///< a real window instead of headless mode
    int step_count = 0;
    std::vector<qs::Key> held_keys;
    bool left_held = false;
};

/// Every object of the type, inactive ones included.
inline std::vector<qs::Object*> objectsOf(const std::string& type) {
    std::vector<qs::Object*> found;
    const qs::ObjectList all = qs::WorldManager::getInstance().getAllObjects(true);
    for (int i = 0; i < all.getCount(); i++)
        if (all[i]->getType() == type) found.push_back(all[i]);
    return found;
}
inline int countOf(const std::string& type) {
    return static_cast<int>(objectsOf(type).size());
}

/// The view object with the label, or null.
inline qs::ViewObject* viewObject(const std::string& label) {
    for (qs::Object* p_o : objectsOf("ViewObject")) {
        auto* p_view = dynamic_cast<qs::ViewObject*>(p_o);
        if (p_view && p_view->getViewString() == label) return p_view;
    }
    return nullptr;
}

/// The generator's next draws, taken from a copy of its state: replays them and puts the
/// generator back where it was by reseeding and skipping.
inline std::vector<int> drawsAfterSeed(unsigned seed, int skip, int count) {
    std::srand(seed);
    for (int i = 0; i < skip; i++) std::rand();
    std::vector<int> draws;
    for (int i = 0; i < count; i++) draws.push_back(qs::randomDraw());
    return draws;
}

} // namespace gametest

#endif
