// Shapes: defaults, setters, text form, and each type's pixels in a real window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
#include "world/WorldManager.h"

namespace {

using qs::Shape;
using qs::Vector;
using qstest::capture;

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
    for (const Case& c : cases) {
        int hp, vp, hc, vc;
        float scale;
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
        qs::DisplayManager::getInstance().shutDown();
    }
}

TEST(ShapeDefaults, BeforeTheDisplayHasSizesTheConfiguredCellIsUsed) {
    Shape shape;
    EXPECT_FLOAT_EQ(shape.getSize(), 24.0f);
}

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

TEST(ShapeHeadless, DrawOnlyLogsAtLevelFive) {
    startHeadless();
    Shape shape;
    qs::LogManager::getInstance().setLogLevel(4);
    shape.draw(Vector(3, 3));
    qs::LogManager::getInstance().setLogLevel(5);
    shape.draw(Vector(3, 3));
    qs::LogManager::getInstance().shutDown();
    std::vector<std::string> lines = qstest::logMessages();
    EXPECT_EQ(
        std::count(lines.begin(), lines.end(), "Shape::draw(): DisplayManager window not defined."),
        1);
}

TEST(ShapeWindow, DrawingLogsThePixelAtLevelTwenty) {
    ASSERT_EQ(qstest::startDisplay(), 0);
    Shape shape;
    qs::LogManager::getInstance().setLogLevel(19);
    shape.draw(Vector(20, 10));
    qs::LogManager::getInstance().setLogLevel(20);
    shape.draw(Vector(20.5f, 10));
    qstest::stopDisplay();
    std::vector<std::string> lines = qstest::logMessages();
    EXPECT_FALSE(qstest::hasLine(lines, "Shape::draw(): Drawing at (256.00, 320.00)"));
    EXPECT_TRUE(qstest::hasLine(lines, "Shape::draw(): Drawing at (262.40, 320.00)"));
}

// Cell (20, 10) is pixel (256, 320); the boxes follow from SFML's circle shape placed as
// each type places it, with size 24 and font scale 2.
TEST(ShapeWindow, EachTypeCoversItsBox) {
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
        sf::Image image = capture();
        qstest::PixelBox box = qstest::boxOf(image, sf::Color::Green);
        EXPECT_NEAR(box.left, c.box.left, 1) << qs::toString(shape);
        EXPECT_NEAR(box.top, c.box.top, 1) << qs::toString(shape);
        EXPECT_NEAR(box.right, c.box.right, 1) << qs::toString(shape);
        EXPECT_NEAR(box.bottom, c.box.bottom, 1) << qs::toString(shape);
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

// The view's corner is taken off before scaling to pixels; the square's radius is the size
// over the font scale read at the draw. Boxes as in the test above.
TEST(ShapeWindow, PlacementFollowsTheViewAndTheSquareTheFontScale) {
    ASSERT_EQ(qstest::startDisplay(), 0);
    qs::DisplayManager& display = qs::DisplayManager::getInstance();
    struct Case {
        qs::ShapeType type;
        float font_scale;
        Vector view_corner;
        Vector at; // always cell (20, 10) of the view
        qstest::PixelBox box;
    };
    const Case cases[] = {
        {qs::CIRCLE, 2, Vector(5, 2), Vector(25, 12), {245, 308, 290, 355}},
        {qs::TRIANGLE, 2, Vector(-10, 3), Vector(10, 13), {246, 308, 266, 325}},
        {qs::SQUARE, 2, Vector(7, -4), Vector(27, 6), {260, 315, 276, 331}},
        // Radius 24 from (268, 306.29): side 24 * sqrt(2).
        {qs::SQUARE, 1, Vector(0, 0), Vector(20, 10), {251, 323, 284, 356}},
        // Radius 6: side 6 * sqrt(2).
        {qs::SQUARE, 4, Vector(0, 0), Vector(20, 10), {264, 311, 271, 318}},
    };
    for (const Case& c : cases) {
        qs::Config::getInstance().setFontScale(c.font_scale);
        qs::WorldManager::getInstance().setView(qs::Box(c.view_corner, 80, 24));
        Shape shape;
        shape.setSize(24);
        shape.setType(c.type);
        shape.setColor(qs::GREEN);
        shape.draw(c.at);
        qstest::PixelBox box = qstest::boxOf(capture(), sf::Color::Green);
        std::string what = qs::toString(shape) + " scale " + qs::toString(c.font_scale);
        EXPECT_NEAR(box.left, c.box.left, 1) << what;
        EXPECT_NEAR(box.top, c.box.top, 1) << what;
        EXPECT_NEAR(box.right, c.box.right, 1) << what;
        EXPECT_NEAR(box.bottom, c.box.bottom, 1) << what;
        display.swapBuffers();
    }
    qstest::stopDisplay();
}

// A circle's point count is its size, at least 3 and at most 10: the pixels it fills are the
// area of that regular polygon, n / 2 * r^2 * sin(2 pi / n) with the size as radius.
TEST(ShapeWindow, CirclePointsFollowTheSize) {
    ASSERT_EQ(qstest::startDisplay(), 0);
    qs::DisplayManager& display = qs::DisplayManager::getInstance();
    struct Case {
        float size;
        int points;
    };
    // Rounding would give 3.9 four points and 7.9 eight; no cap would give 24 and 40.
    const Case cases[] = {{2.5f, 3}, {3.9f, 3}, {7.9f, 7}, {24, 10}, {40, 10}};
    for (const Case& c : cases) {
        Shape shape;
        shape.setSize(c.size);
        shape.setColor(qs::GREEN);
        shape.draw(Vector(20, 10));
        double area = c.points / 2.0 * c.size * c.size * std::sin(2 * std::acos(-1.0) / c.points);
        int filled = qstest::countOf(capture(), sf::Color::Green);
        // The edge pixels' centres fall either way: a little slack, well below the next count.
        EXPECT_NEAR(filled, area, 2 + area / 100) << "size " << c.size;
        display.swapBuffers();
    }
    qstest::stopDisplay();
}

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
    EXPECT_EQ(qstest::countOf(capture(), sf::Color::Black), 1024 * 768);
    display.swapBuffers();

    shape.setColor(qs::WHITE);
    shape.setTransparency(128);
    shape.draw(Vector(20, 10));
    sf::Color half = capture().getPixel(268, 332);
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
    display.drawCharacter(Vector(20, 10), ' ', qs::WHITE);
    sf::Image image = capture();
    EXPECT_EQ(image.getPixel(262, 330), sf::Color::Black);
    EXPECT_EQ(image.getPixel(270, 318), sf::Color::Blue); // right of the cell's 12.8 pixels
    qstest::stopDisplay();
}

// Shapes join the cells' batch: the frame must be the one of drawing every cell and every
// shape on its own, in call order.
struct ShapeScene {
    const char* name;
    int cells;      // random cells on the grid and off it
    int shapes;     // random shapes among them
    bool from_grid; // shapes at cell positions, where glyphs and backgrounds meet them
    int block;      // when not 0, runs of this many shapes and then as many cells in turn
};

sf::Image drawShapeScene(bool one_by_one, const ShapeScene& scene) {
    qs::DisplayManager& display = qs::DisplayManager::getInstance();
    display.setCellByCell(one_by_one);
    display.swapBuffers();
    std::srand(5);
    Shape shape;
    int total = scene.cells + scene.shapes;
    for (int i = 0; i < total; i++) {
        float x = static_cast<float>(std::rand() % 320) / 4.0f;
        float y = static_cast<float>(std::rand() % 72) / 3.0f;
        if (scene.from_grid) {
            x = std::floor(x);
            y = std::floor(y);
        }
        bool cell = std::rand() % total >= scene.shapes;
        if (scene.block > 0) cell = i / scene.block % 2 == 1;
        if (cell) {
            display.drawCharacter(Vector(x, y), static_cast<char>(33 + std::rand() % 94),
                                  static_cast<qs::Color>(1 + std::rand() % 7));
            continue;
        }
        shape.setType(static_cast<qs::ShapeType>(std::rand() % 3));
        shape.setSize(static_cast<float>(std::rand() % 120) / 10.0f);
        if (std::rand() % 2)
            shape.setColor(static_cast<qs::Color>(std::rand() % 8));
        else
            shape.setColor(static_cast<unsigned char>(std::rand() % 256),
                           static_cast<unsigned char>(std::rand() % 256),
                           static_cast<unsigned char>(std::rand() % 256));
        shape.setTransparency(
            static_cast<unsigned char>(std::rand() % 3 ? 255 : std::rand() % 256));
        shape.draw(Vector(x, y));
    }
    sf::Image image = capture();
    display.swapBuffers();
    return image;
}

TEST(ShapeWindow, BatchedShapesGiveThePixelsOfDrawingEachInOrder) {
    ASSERT_EQ(qstest::startDisplay(), 0);
    const ShapeScene scenes[] = {
        {"shapes alone", 0, 2000, false, 0},
        {"shapes over a full screen of cells", 1920, 400, true, 0},
        {"cells and shapes mixed off the grid", 3000, 3000, false, 0},
        {"a few shapes among many cells", 4000, 50, false, 0},
        // Long runs of shapes are drawn apart from the cells around them.
        {"runs of shapes between runs of cells", 1500, 1500, false, 100},
    };
    for (const ShapeScene& scene : scenes) {
        sf::Image batched = drawShapeScene(false, scene);
        sf::Image reference = drawShapeScene(true, scene);
        qstest::ImageDiff diff = qstest::compareImages(batched, reference);
        // The batch places a shape's points itself, the driver those of a shape drawn on its
        // own: a pixel centre on an edge can fall either way.
        EXPECT_LE(diff.over_one, 3) << scene.name << ": " << diff.pixels << " pixels differ";
        int pixels = static_cast<int>(batched.getSize().x * batched.getSize().y);
        EXPECT_LT(diff.pixels, pixels / 1000) << scene.name;
        // The frame holds what was drawn, not an empty window.
        EXPECT_LT(qstest::countOf(batched, sf::Color::Black), pixels * 99 / 100) << scene.name;
    }
    qstest::stopDisplay();
}

} // namespace
