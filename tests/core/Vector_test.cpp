/*
 * Checks vector arithmetic, the text forms of vectors and boxes, box equality, and the outline a
 * box draws. The value cases need no manager. The drawing case installs a font, loads a
 * configuration, then starts the log and the display, draws into the real window and measures the
 * white pixels of a captured image.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include "TestSupport.h"
#include "WindowCapture.h"
#include "core/Box.h"
#include "core/Config.h"
#include "core/LogManager.h"
#include "core/Vector.h"
#include "media/DisplayManager.h"

namespace {

TEST(Vector, MagnitudeNormalizeAndScale) {
    qs::Vector v(3, 4);
    EXPECT_FLOAT_EQ(v.getMagnitude(), 5);
    v.normalize();
    EXPECT_FLOAT_EQ(v.getX(), 0.6f);
    EXPECT_FLOAT_EQ(v.getY(), 0.8f);

    qs::Vector zero;
    // A zero vector has no direction; it must stay (0,0) instead of being divided by its length of
    // 0.
    zero.normalize();
    EXPECT_EQ(zero, qs::Vector(0, 0));

    qs::Vector s(1.5f, -2);
    s.scale(2);
    EXPECT_EQ(s, qs::Vector(3, -4));
}

TEST(Vector, ArithmeticAndComparison) {
    qs::Vector a(1, 2), b(0.5f, -1);
    EXPECT_EQ(a + b, qs::Vector(1.5f, 1));
    EXPECT_EQ(a - b, qs::Vector(0.5f, 3));
    // += returns the vector itself, so additions chain.
    qs::Vector c;
    (c += a) += a;
    // If += returned a copy, the second addition would be lost and c would be (1,2).
    EXPECT_EQ(c, qs::Vector(2, 4));
    EXPECT_NE(a, b);

    EXPECT_TRUE(!qs::Vector(0, 0));
    // Negative zero compares equal to zero, so it counts as zero too. There is no tolerance:
    // 0.0001 already makes the vector non-zero.
    EXPECT_TRUE(!qs::Vector(-0.0f, 0));
    EXPECT_FALSE(!qs::Vector(0, 0.0001f));
}

TEST(Vector, TextForm) {
    // Numbers keep six significant digits: 1234567 needs seven and becomes 1.23457e+06, while
    // 100000 stays in plain form.
    struct Case {
        qs::Vector v;
        const char* text;
    } cases[] = {
        {{1.5f, 2}, "(1.5,2)"},
        {{0, 0}, "(0,0)"},
        {{-0.25f, 1234567}, "(-0.25,1.23457e+06)"},
        {{0.0001f, 100000}, "(0.0001,100000)"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.v.toString(), c.text);
}

TEST(Box, EqualityAndText) {
    qs::Box box;
    EXPECT_EQ(box.toString(), "(0,0) h: 0 v: 0");
    EXPECT_EQ(qs::Box(qs::Vector(0, 0), 80, 24).toString(), "(0,0) h: 80 v: 24");

    qs::Box a(qs::Vector(1, 2), 3, 4);
    EXPECT_EQ(a, qs::Box(qs::Vector(1, 2), 3, 4));
    // This and the next two lines change one part at a time, so a comparison that left out a part
    // would be caught.
    EXPECT_NE(a, qs::Box(qs::Vector(1.5f, 2), 3, 4));
    EXPECT_NE(a, qs::Box(qs::Vector(1, 2), 3.5f, 4));
    EXPECT_NE(a, qs::Box(qs::Vector(1, 2), 3, -4));

    qs::Box b;
    b.setCorner(qs::Vector(-1, -1));
    b.setHorizontal(-2);
    b.setVertical(0);
    EXPECT_EQ(b.getCorner(), qs::Vector(-1, -1));
    EXPECT_EQ(b.getHorizontal(), -2);
    EXPECT_EQ(b.getVertical(), 0);
}

TEST(Box, DrawsItsEdgesThroughTheCellCentres) {
    // A real window under the test X server, default 1024 x 768 pixels for 80 x 24 cells.
    qstest::installFont();
    qs::Config::getInstance().loadConfig("frame_time:33,");
    qs::LogManager::getInstance().startUp();
    ASSERT_EQ(qs::DisplayManager::getInstance().startUp(), 0);
    sf::RenderWindow* p_window = qs::DisplayManager::getInstance().getWindow();
    ASSERT_NE(p_window, nullptr);
    // White pixels in the capture can then be taken for the box's own edges.
    p_window->clear(sf::Color::Black);

    qs::Box(qs::Vector(2, 1), 4, 2).draw();
    sf::Image image = qstest::captureWindow("box");
    // Positions are compared in window pixels, so the capture must not be scaled.
    ASSERT_EQ(image.getSize().x, p_window->getSize().x);

    // Corners at the centres of cells (2,1) and (6,3): pixels (32,48) and (83.2,112).
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    // A cell is 1024 / 80 = 12.8 pixels wide and 768 / 24 = 32 high. The centre of cell (6,3) is
    // 6.5 * 12.8 = 83.2 and 3.5 * 32 = 112. If no white pixel is found, the starting extremes
    // remain and the checks below fail.
    for (int y = 0; y < static_cast<int>(image.getSize().y); y++)
        for (int x = 0; x < static_cast<int>(image.getSize().x); x++)
            if (image.getPixel(x, y) == sf::Color::White) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    EXPECT_NEAR(left, 32, 1);
    EXPECT_NEAR(top, 48, 1);
    EXPECT_NEAR(right, 83, 1);
    EXPECT_NEAR(bottom, 112, 1);
    // Searches a 3 x 3 block to allow for rounding. It does not check bounds, so the point must
    // lie at least one pixel inside the image.
    auto whiteNear = [&](int x, int y) {
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++)
                if (image.getPixel(x + dx, y + dy) == sf::Color::White) return true;
        return false;
    };
    // The extremes alone would also fit four dots at the corners, so the middle of each edge is
    // probed: x is about (32 + 83) / 2 = 57 and y is (48 + 112) / 2 = 80.
    EXPECT_TRUE(whiteNear(57, 48)) << "upper edge";
    EXPECT_TRUE(whiteNear(57, 112)) << "lower edge";
    EXPECT_TRUE(whiteNear(32, 80)) << "left edge";
    EXPECT_TRUE(whiteNear(83, 80)) << "right edge";
    EXPECT_FALSE(whiteNear(57, 80)) << "inside stays clear";

    qs::DisplayManager::getInstance().shutDown();
    qs::LogManager::getInstance().shutDown();
}

} // namespace
