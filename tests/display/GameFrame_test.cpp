// Frames as a game draws them, through the world: stars behind, ships of several rows that
// overlap, a line of text on top and particles among them. Each way of drawing gives the
// pixels of drawing every cell and shape on its own, in the world's order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "DisplayTestSupport.h"
#include "core/Box.h"
#include "media/DisplayManager.h"
#include "media/Frame.h"
#include "world/Object.h"
#include "world/WorldManager.h"

namespace {

using qs::DisplayManager;
using qs::Vector;

// An object drawn as a frame of characters, the way a sprite draws it.
class Picture : public qs::Object {
public:
    Picture(qs::Frame picture, qs::Color color, int altitude, Vector at)
        : picture(picture), color(color) {
        setSolidness(qs::SPECTRAL);
        setAltitude(altitude);
        setPosition(at);
    }
    int draw() override {
        return DisplayManager::getInstance().drawFrame(getPosition(), picture, color, ' ');
    }

private:
    qs::Frame picture;
    qs::Color color;
};

class Mote : public qs::Object {
public:
    Mote(Vector at, unsigned char r, unsigned char g, unsigned char b, float size) {
        setSolidness(qs::SPECTRAL);
        setAltitude(3);
        setPosition(at);
        qs::Shape circle;
        circle.setColor(r, g, b);
        circle.setSize(size);
        circle.setTransparency(static_cast<unsigned char>(100 + std::rand() % 156));
        setShape(circle);
    }
};

float randomIn(int cells) {
    return static_cast<float>(std::rand() % (cells * 4)) / 4.0f;
}

void populate(int columns, int rows, bool particles, bool title) {
    std::srand(21);
    if (title) {
        // A title screen's block of lettering, enough cells for the grid to take the frame.
        std::string letters;
        for (int i = 0; i < 71 * 11; i++)
            letters += i % 9 == 4 ? ' ' : static_cast<char>(33 + (i * 37) % 94);
        new Picture(qs::Frame(71, 11, letters), qs::GREEN, 1,
                    Vector(static_cast<float>(columns / 2), static_cast<float>(rows / 2)));
    }
    // Stars in the rows above and below the lettering: a cell drawn twice ends the grid's
    // part of the frame, and the test wants the grid to take the lettering.
    for (int i = 0; i < columns / 2; i++) {
        int row = std::rand() % (rows / 2 - 6);
        new Picture(qs::Frame(1, 1, "."), qs::WHITE, 0,
                    Vector(static_cast<float>(std::rand() % columns),
                           static_cast<float>(i % 2 ? row : rows - 1 - row)));
    }
    const qs::Frame ship(5, 3, "  ^  /|W|\\gj qy");
    const qs::Frame wide(4, 2, "<==>MWMW");
    for (int i = 0; i < 12; i++)
        new Picture(i % 3 ? ship : wide, static_cast<qs::Color>(1 + i % 7), 2,
                    Vector(static_cast<float>(3 + std::rand() % (columns - 6)),
                           static_cast<float>(2 + std::rand() % (rows - 4))));
    if (particles)
        for (int i = 0; i < 60; i++)
            new Mote(Vector(randomIn(columns), randomIn(rows)), 255,
                     static_cast<unsigned char>(std::rand() % 256), 0,
                     1.5f + static_cast<float>(std::rand() % 40) / 10);
}

enum Way { CELL_BY_CELL, BATCH, GRID };

sf::Image drawFrameOfTheWorld(Way way) {
    DisplayManager& display = DisplayManager::getInstance();
    display.setCellByCell(way == CELL_BY_CELL);
    display.setGridEnabled(way == GRID);
    display.swapBuffers();
    display.swapBuffers();
    qs::WorldManager::getInstance().draw();
    display.drawString(Vector(static_cast<float>(display.getHorizontalChars() / 2), 0),
                       "Points 0010 | Lives gjpq", qs::CENTER_JUSTIFIED, qs::YELLOW);
    sf::Image image = qstest::capture();
    display.swapBuffers();
    return image;
}

struct Game {
    const char* name;
    const char* config;
    int columns, rows;
    bool particles;
    bool title;
};

void PrintTo(const Game& game, std::ostream* out) {
    *out << game.name;
}

class GameFrames : public testing::TestWithParam<Game> {};

TEST_P(GameFrames, EachWayGivesThePixelsOfDrawingOneByOne) {
    const Game& game = GetParam();
    ASSERT_EQ(qstest::startDisplay(game.config), 0);
    qs::WorldManager& world = qs::WorldManager::getInstance();
    ASSERT_EQ(world.startUp(), 0);
    world.setBoundary(
        qs::Box(Vector(), static_cast<float>(game.columns), static_cast<float>(game.rows)));
    world.setView(
        qs::Box(Vector(), static_cast<float>(game.columns), static_cast<float>(game.rows)));
    populate(game.columns, game.rows, game.particles, game.title);

    sf::Image reference = drawFrameOfTheWorld(CELL_BY_CELL);
    for (Way way : {BATCH, GRID}) {
        sf::Image drawn = drawFrameOfTheWorld(way);
        qstest::ImageDiff diff = qstest::compareImages(drawn, reference);
        const char* name = way == GRID ? "grid" : "batch";
        // A particle's edge on a pixel centre may fall either way (see the shape tests).
        EXPECT_LE(diff.over_one, 3) << name << ": " << diff.pixels << " pixels differ";
        int pixels = static_cast<int>(drawn.getSize().x * drawn.getSize().y);
        EXPECT_LT(diff.pixels, pixels / 1000) << name;
        EXPECT_GT(qstest::countOf(drawn, sf::Color::Yellow), 100) << name;
    }
    world.shutDown();
    qstest::stopDisplay();
}

INSTANTIATE_TEST_SUITE_P(
    Worlds, GameFrames,
    testing::Values(Game{"Cells", "frame_time:33,", 80, 24, false, false},
                    Game{"CellsAndParticles", "frame_time:33,", 80, 24, true, false},
                    Game{"Title", "frame_time:33,", 80, 24, false, true},
                    Game{"TitleAndParticles", "frame_time:33,", 80, 24, true, true},
                    Game{"Large",
                         "window_horizontal_pixels:1920,window_vertical_pixels:1080,"
                         "window_horizontal_chars:160,window_vertical_chars:48,",
                         160, 48, true, true}),
    [](const testing::TestParamInfo<Game>& info) { return std::string(info.param.name); });

} // namespace
