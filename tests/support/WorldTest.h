#ifndef QS_WORLD_TEST_H
#define QS_WORLD_TEST_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/Box.h"
#include "core/LogManager.h"
#include "core/Vector.h"
#include "world/WorldManager.h"

// Helpers of the tests that run on a started world; no display.
namespace qstest {

/// The log so far, flushed first, prefixes stripped.
inline std::vector<std::string> logNow() {
    qs::LogManager::getInstance().flush();
    return logMessages();
}

/// How many lines of `lines` are exactly `line`.
inline int countLine(const std::vector<std::string>& lines, const std::string& line) {
    int n = 0;
    for (const std::string& l : lines) n += l == line;
    return n;
}

/// A started log and world with an 80 x 24 boundary and view.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        qs::LogManager::getInstance().startUp();
        qs::WorldManager& world = qs::WorldManager::getInstance();
        world.startUp();
        world.setBoundary(qs::Box(qs::Vector(0, 0), 80, 24));
        world.setView(qs::Box(qs::Vector(0, 0), 80, 24));
    }
    void TearDown() override {
        qs::WorldManager::getInstance().shutDown();
        qs::LogManager::getInstance().shutDown();
    }
    qs::WorldManager& world() { return qs::WorldManager::getInstance(); }
};

} // namespace qstest

#endif
