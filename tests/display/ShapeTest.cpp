// Shapes: defaults, setters, text form, and each type's pixels in a real window.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <SFML/Graphics/RenderWindow.hpp>

#include "DisplayTestSupport.h"
#include "TestSupport.h"
#include "core/Config.h"
#include "core/LogManager.h"
#include "core/utility.h"
#include "media/DisplayManager.h"
#include "media/Shape.h"

namespace {

using qs::Shape;
using qs::Vector;
using qstest::capture;

// The configuration is loaded before the display starts, because the display decides at its start
// whether to open a window.
void startHeadless(const std::string& extra = "") {
    qstest::writeHeadlessConfig(extra);
    qs::Config::getInstance().loadConfig();
    qs::LogManager::getInstance().startUp();
    qs::DisplayManager::getInstance().startUp();
}

TEST(ShapeDefaults, SizeIsTheSmallerWholeCellSideTimesTheFontScale) {
    struct Case {
        std::string config; // pixels, cells and font scale
        float size;
    };
    const Case cases[] = {
        {"1024,768,80,24,2.0", 24.0f},   // 12.8 x 32 cells
        {"1024,768,80,24,1.5", 18.0f},   // 12 x 1.5
        {"1920,1080,160,48,2.0", 24.0f}, // 12 x 22.5
        {"1024,768,10,48,2.0", 32.0f},   // 102.4 x 16
    };
    // Each case is set through the configuration's setters before the display starts, and the
    // shape is made after that, since its default size is worked out from the display's cells. For
    // 1024 x 768 with 80 x 24 cells the smaller side is 12.8, cut to 12, times 2 gives 24.
    for (const Case& c : cases) {
        int hp, vp, hc, vc;
        float scale;
        // A result of 5 means that the four integers and the scale were all read; otherwise the
        // values below would be uninitialised.
        ASSERT_EQ(std::sscanf(c.config.c_str(), "%d,%d,%d,%d,%f", &hp, &vp, &hc, &vc, &scale), 5);
        qs::Config& config = qs::Config::getInstance();
        config.setHeadless(true);
        config.setWindowHorizontalPixels(hp);
        config.setWindowVerticalPixels(vp);
        config.setWindowHorizontalChars(hc);
        config.setWindowVerticalChars(vc);
        config.setFontScale(scale);
        qs::DisplayManager::getInstance().startUp();
        Shape shape;
        EXPECT_FLOAT_EQ(shape.getSize(), c.size) << c.config;
        EXPECT_EQ(shape.getColor(), qs::WHITE);
        EXPECT_EQ(shape.getType(), qs::CIRCLE);
        EXPECT_EQ(shape.getTransparency(), 255);
        // Stopped so that the next case can start the display with its own sizes.
        qs::DisplayManager::getInstance().shutDown();
    }
}

// No display is started here. The expected 24 is again 12 x 2, the size for a 12.8 x 32 cell at
// font scale 2.
TEST(ShapeDefaults, BeforeTheDisplayHasSizesTheConfiguredCellIsUsed) {
    Shape shape;
    EXPECT_FLOAT_EQ(shape.getSize(), 24.0f);
}

// A refused value is logged and leaves the earlier type in place, which is why SQUARE is set
// first. UNDEFINED_SHAPE counts as one of the four and is accepted.
TEST(ShapeSetters, TypeOutsideTheFourIsRefused) {
    qs::LogManager::getInstance().startUp();
    Shape shape;
    shape.setType(qs::SQUARE);
    EXPECT_EQ(shape.getType(), qs::SQUARE);
    shape.setType(static_cast<qs::ShapeType>(3));
    EXPECT_EQ(shape.getType(), qs::SQUARE);
    shape.setType(static_cast<qs::ShapeType>(-2));
    EXPECT_EQ(shape.getType(), qs::SQUARE);
    shape.setType(qs::UNDEFINED_SHAPE);
    EXPECT_EQ(shape.getType(), qs::UNDEFINED_SHAPE);
    qs::LogManager::getInstance().shutDown();
    std::vector<std::string> lines = qstest::logMessages();
    EXPECT_TRUE(qstest::hasLine(lines, "Shape::setType(): Unknown shape type 3. Ignoring."));
    EXPECT_TRUE(qstest::hasLine(lines, "Shape::setType(): Unknown shape type -2. Ignoring."));
}

// Setting channels switches the colour to CUSTOM, and naming a colour afterwards switches it back.
TEST(ShapeSetters, ChannelsMakeTheColourCustom) {
    Shape shape;
    shape.setColor(10, 20, 30);
    EXPECT_EQ(shape.getColor(), qs::CUSTOM);
    shape.setColor(qs::RED);
    EXPECT_EQ(shape.getColor(), qs::RED);
    shape.setSize(7.5f);
    EXPECT_FLOAT_EQ(shape.getSize(), 7.5f);
    shape.setTransparency(12);
    EXPECT_EQ(shape.getTransparency(), 12);
}

TEST(ShapeText, NamedByType) {
    struct Case {
        qs::ShapeType type;
        const char* text;
    };
    const Case cases[] = {{qs::CIRCLE, "circle"},
                          {qs::SQUARE, "square"},
                          {qs::TRIANGLE, "triangle"},
                          {qs::UNDEFINED_SHAPE, "undefined"}};
    for (const Case& c : cases) {
        Shape shape;
        shape.setType(c.type);
        EXPECT_EQ(qs::toString(shape), c.text);
    }
}

TEST(ShapeHeadless, DrawOnlyLogs) {
    startHeadless();
    qs::LogManager::getInstance().setLogLevel(5);
    Shape shape;
    shape.draw(Vector(3, 3));
    qs::LogManager::getInstance().shutDown();
    EXPECT_TRUE(qstest::hasLine(qstest::logMessages(),
                                "Shape::draw(): DisplayManager window not defined."));
}

// Cell (20, 10) is pixel (256, 320); the boxes follow from SFML's circle shape placed as
// each type places it, with size 24 and font scale 2.
TEST(ShapeWindow, EachTypeCoversItsBox) {
    // The circle's box follows from ten points at radius 24: the widest lie 24 x sin 72 = 22.8
    // pixels from the centre, so 268 - 22.8 = 245.2 on the left and 290.8 on the right.
    ASSERT_EQ(qstest::startDisplay(), 0);
    qs::DisplayManager& display = qs::DisplayManager::getInstance();
    struct Case {
        qs::ShapeType type;
        qstest::PixelBox box;
    };
    const Case cases[] = {
        // A decagon of radius 24 around (268, 332), a vertex at the top and the bottom.
        {qs::CIRCLE, {245, 308, 290, 355}},
        // An upright square of side 12 * sqrt(2) from (259.5, 314.8).
        {qs::SQUARE, {260, 315, 276, 331}},
        // A triangle of radius 12 around (256, 320), apex up.
        {qs::TRIANGLE, {246, 308, 266, 325}},
    };
    for (const Case& c : cases) {
        Shape shape;
        shape.setType(c.type);
        shape.setColor(qs::GREEN);
        shape.draw(Vector(20, 10));
        // Captured before swapBuffers(), which ends the frame; the next shape is then measured on
        // an empty one.
        sf::Image image = capture();
        qstest::PixelBox box = qstest::boxOf(image, sf::Color::Green);
        // One pixel of tolerance, as the edges fall between pixels and rounding may go either way.
        EXPECT_NEAR(box.left, c.box.left, 1) << qs::toString(shape);
        EXPECT_NEAR(box.top, c.box.top, 1) << qs::toString(shape);
        EXPECT_NEAR(box.right, c.box.right, 1) << qs::toString(shape);
        EXPECT_NEAR(box.bottom, c.box.bottom, 1) << qs::toString(shape);
        // The box alone would not tell a triangle from a rectangle. With 60 degree corners the
        // width is about 4.6 pixels at row 312 and 18.5 at row 324, so the base passes as more
        // than twice the top.
        if (c.type == qs::TRIANGLE) {
            // Narrow at the apex, wide at the base.
            int top_row = 0, base_row = 0;
            for (int x = 240; x < 272; x++) {
                top_row += image.getPixel(x, 312) == sf::Color::Green;
                base_row += image.getPixel(x, 324) == sf::Color::Green;
            }
            EXPECT_LT(top_row * 2, base_row);
        }
        display.swapBuffers();
    }
    qstest::stopDisplay();
}

// One shape is used throughout and the order of the steps matters, because it carries its colour
// channels from one draw to the next. Pixel (268, 332) is the centre of the default circle.
TEST(ShapeWindow, EngineColourChannelsStayForCustomAndAlphaIsTheTransparency) {
    ASSERT_EQ(qstest::startDisplay(), 0);
    qs::DisplayManager& display = qs::DisplayManager::getInstance();
    Shape shape;
    // Never given channels: drawn white.
    shape.setColor(qs::CUSTOM);
    shape.draw(Vector(20, 10));
    EXPECT_EQ(capture().getPixel(268, 332), sf::Color::White);
    display.swapBuffers();

    shape.setColor(qs::RED);
    // Drawing, not just setting the colour, is what the CUSTOM step after this builds on.
    shape.draw(Vector(20, 10));
    EXPECT_EQ(capture().getPixel(268, 332), sf::Color::Red);
    display.swapBuffers();
    // The channels now hold the red last drawn.
    shape.setColor(qs::CUSTOM);
    shape.draw(Vector(20, 10));
    EXPECT_EQ(capture().getPixel(268, 332), sf::Color::Red);
    display.swapBuffers();

    shape.setColor(10, 200, 30);
    shape.draw(Vector(20, 10));
    EXPECT_EQ(capture().getPixel(268, 332), sf::Color(10, 200, 30));
    display.swapBuffers();

    shape.setTransparency(0);
    shape.draw(Vector(20, 10));
    // With alpha 0 the shape leaves no trace, so all 1024 x 768 pixels keep the black background.
    EXPECT_EQ(qstest::countOf(capture(), sf::Color::Black), 1024 * 768);
    display.swapBuffers();

    shape.setColor(qs::WHITE);
    shape.setTransparency(128);
    shape.draw(Vector(20, 10));
    sf::Color half = capture().getPixel(268, 332);
    // White at alpha 128 over black gives 255 x 128 / 255 = 128 in each channel.
    EXPECT_NEAR(half.r, 128, 1);
    EXPECT_EQ(half.r, half.g);
    qstest::stopDisplay();
}

TEST(ShapeWindow, DrawsInOrderWithTheCells) {
    ASSERT_EQ(qstest::startDisplay(), 0);
    qs::DisplayManager& display = qs::DisplayManager::getInstance();
    Shape shape;
    shape.setType(qs::SQUARE);
    shape.setColor(qs::BLUE);
    // A cell, then a shape over it: the shape is on top.
    display.drawCharacter(Vector(20, 10), '#', qs::WHITE);
    shape.draw(Vector(20, 10));
    EXPECT_EQ(capture().getPixel(268, 323), sf::Color::Blue);
    display.swapBuffers();

    // A shape, then a cell over it: the cell's background blanks the shape where it lies.
    shape.draw(Vector(20, 10));
    // A space has no glyph pixels, so what covers the square here is the cell's background.
    display.drawCharacter(Vector(20, 10), ' ', qs::WHITE);
    sf::Image image = capture();
    EXPECT_EQ(image.getPixel(262, 330), sf::Color::Black);
    EXPECT_EQ(image.getPixel(270, 318), sf::Color::Blue); // right of the cell's 12.8 pixels
    qstest::stopDisplay();
}

} // namespace
