#ifndef QS_EFFECTS_TEST_SUPPORT_H
#define QS_EFFECTS_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <SFML/Graphics/RenderWindow.hpp>

#include "FakeInput.h"
#include "TestSupport.h"
#include "WorldTest.h"
#include "core/Box.h"
#include "core/GameManager.h"
#include "core/LogManager.h"
#include "core/ObjectList.h"
#include "media/DisplayManager.h"
#include "world/Object.h"
#include "world/WorldManager.h"

// Shared pieces of the effects tests.
namespace effectstest {

using qstest::countLine;
using qstest::logNow;
using qstest::WorldTest;

/// The objects of the world (active and inactive) of a type.
inline std::vector<qs::Object*> objectsOfType(const std::string& type) {
    std::vector<qs::Object*> found;
    qs::ObjectList all = qs::WorldManager::getInstance().getAllObjects(true);
    for (int i = 0; i < all.getCount(); i++)
        if (all[i]->getType() == type) found.push_back(all[i]);
    return found;
}

/// The generator's own next `n` draws after seeding with `seed`, read straight from it; it
/// is seeded again afterwards, so the code under test makes the same draws.
inline std::vector<int> drawsAfter(unsigned seed, int n) {
    std::srand(seed);
    std::vector<int> draws;
    for (int i = 0; i < n; i++) draws.push_back(std::rand() % 32768);
    std::srand(seed);
    return draws;
}

/// The game started at 33 ms a frame in a window on the test's own X server, the window
/// focused so that real keys from `fake` reach it. A fixture adding to SetUp() checks
/// HasFatalFailure() first.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.ok()) << "could not start a private Xvfb";
        qstest::installFont();
        qstest::writeFile("qs-config.txt", "frame_time:33,\n");
        ASSERT_EQ(qs::GameManager::getInstance().startUp(), 0);
        sf::RenderWindow* p_window = qs::DisplayManager::getInstance().getWindow();
        ASSERT_TRUE(p_window);
        handle = p_window->getSystemHandle();
        fake.reset(new qstest::FakeInput(handle));
        ASSERT_TRUE(fake->ok());
        fake->focus();
    }
    void TearDown() override {
        fake.reset();
        qs::GameManager::getInstance().shutDown();
    }

    qstest::PrivateXServer server;
    unsigned long handle = 0;
    std::unique_ptr<qstest::FakeInput> fake;
};

} // namespace effectstest

#endif
