// A path draws its remaining nodes as dots in a real window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include "TestSupport.h"
#include "WindowCapture.h"
#include "core/Box.h"
#include "core/Config.h"
#include "core/LogManager.h"
#include "media/DisplayManager.h"
#include "path/Path.h"
#include "world/WorldManager.h"

namespace {

/// Red pixels inside the cell (x, y) of the default 80 x 24 cells on 1024 x 768 pixels.
int redInCell(const sf::Image& image, int x, int y) {
    int count = 0;
    // A cell is 12.8 pixels wide. Whole-number division gives neighbouring cells ranges that meet
    // without overlap: cell 2 covers columns 25 to 37 and cell 3 starts at 38.
    for (int py = y * 32; py < (y + 1) * 32; ++py)
        for (int px = x * 128 / 10; px < (x + 1) * 128 / 10; ++px) {
            sf::Color c = image.getPixel(px, py);
            // Limits instead of an exact match let blended edge pixels count as red, while white
            // fails on its green and blue.
            if (c.r > 120 && c.g < 60 && c.b < 60) ++count;
        }
    return count;
}

TEST(PathDraw, DotsMarkTheNodesStillAhead) {
    qstest::installFont();
    qs::Config::getInstance().loadConfig("frame_time:33,");
    qs::LogManager::getInstance().startUp();
    ASSERT_EQ(qs::DisplayManager::getInstance().startUp(), 0);
    qs::WorldManager& world = qs::WorldManager::getInstance();
    world.startUp();
    world.setBoundary(qs::Box(qs::Vector(0, 0), 80, 24));
    // With the view equal to the boundary, world positions and window cells have the same numbers.
    world.setView(qs::Box(qs::Vector(0, 0), 80, 24));

    qs::Path path;
    path.setNodes({qs::Vector(2, 1), qs::Vector(3, 2), qs::Vector(4, 2), qs::Vector(10, 5)});
    // Moves the index from the first node to the second, so (2, 1) counts as passed.
    path++;
    EXPECT_EQ(path.draw(qs::RED), 0);
    sf::Image image = qstest::captureWindow("path-dots");
    EXPECT_EQ(redInCell(image, 2, 1), 0) << "a node already passed is not drawn";
    for (auto [x, y] : {std::pair{3, 2}, {4, 2}, {10, 5}})
        EXPECT_GT(redInCell(image, x, y), 0) << x << ", " << y;
    // The cell right of the node (4, 2) is no node itself, so red here would mean a dot spills
    // over.
    EXPECT_EQ(redInCell(image, 5, 2), 0);

    world.shutDown();
    qs::DisplayManager::getInstance().shutDown();
    qs::LogManager::getInstance().shutDown();
}

} // namespace
