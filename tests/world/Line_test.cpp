// A line drawn on a real window: white, from cell centre to cell centre, its end points
// taken as window cells whatever the view.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <SFML/Graphics/RenderWindow.hpp>

#include "TestSupport.h"
#include "WindowCapture.h"
#include "core/Config.h"
#include "core/LogManager.h"
#include "media/DisplayManager.h"
#include "world/Line.h"
#include "world/WorldManager.h"

namespace {

TEST(LineDraw, FromCellCentreToCellCentreInWhite) {
    qstest::installFont();
    qs::Config::getInstance().loadConfig(
        "window_horizontal_pixels:1024,window_vertical_pixels:"
        "768,window_horizontal_chars:80,window_vertical_chars:24,");
    qs::LogManager::getInstance().startUp();
    qs::DisplayManager& display = qs::DisplayManager::getInstance();
    ASSERT_EQ(display.startUp(), 0) << "window tests need an X server (DISPLAY)";
    // The view's corner is not subtracted: lines are drawn in window cells.
    qs::WorldManager::getInstance().setView(qs::Box(qs::Vector(30, 7), 80, 24));

    sf::RenderWindow* p_window = display.getWindow();
    ASSERT_NE(p_window, nullptr);
    p_window->clear(sf::Color::Black);
    qs::Line(qs::Vector(0, 0), qs::Vector(10, 0)).draw();   // y 16, x 6.4 to 134.4
    qs::Line(qs::Vector(20, 2), qs::Vector(20, 10)).draw(); // x 262.4, y 80 to 336
    sf::Image image = qstest::captureWindow("line");

    auto white = [&](int x, int y) { return image.getPixel(x, y) == sf::Color::White; };
    EXPECT_TRUE(white(70, 16));
    EXPECT_TRUE(white(10, 16));
    EXPECT_TRUE(white(130, 16));
    EXPECT_FALSE(white(70, 18));
    EXPECT_FALSE(white(140, 16)) << "ends at the last cell's centre";
    EXPECT_FALSE(white(2, 16));
    EXPECT_TRUE(white(262, 200));
    EXPECT_FALSE(white(262, 60));
    EXPECT_FALSE(white(270, 200));

    display.shutDown();
    qs::Line(qs::Vector(0, 0), qs::Vector(10, 0)).draw(); // no window: nothing, no crash
    qs::LogManager::getInstance().shutDown();
}

} // namespace
