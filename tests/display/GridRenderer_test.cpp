// The grid's shader pass where shaders are missing: the batch draws every frame instead, with
// the same pixels. (The frames the grid draws are compared with drawing cell by cell in the
// display manager's tests.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <SFML/Graphics/Shader.hpp>

#include "DisplayTestSupport.h"
#include "media/DisplayManager.h"

namespace {

using qs::DisplayManager;
using qs::Vector;

void fillWindow(int columns, int rows) {
    std::srand(9);
    for (int y = 0; y < rows; y++)
        for (int x = 0; x < columns; x++)
            DisplayManager::getInstance().drawCharacter(
                Vector(static_cast<float>(x), static_cast<float>(y)),
                static_cast<char>(33 + std::rand() % 94),
                static_cast<qs::Color>(1 + std::rand() % 7));
}

sf::Image fullScreen(bool cell_by_cell) {
    DisplayManager& display = DisplayManager::getInstance();
    display.setCellByCell(cell_by_cell);
    display.swapBuffers();
    fillWindow(80, 24);
    sf::Image image = qstest::capture();
    display.swapBuffers();
    return image;
}

TEST(GridWithoutShaders, TheBatchDrawsEveryFrame) {
    // The driver hides its shader extensions from this process's first context on.
    setenv("MESA_EXTENSION_OVERRIDE",
           "-GL_ARB_shader_objects -GL_ARB_vertex_shader -GL_ARB_fragment_shader "
           "-GL_ARB_shading_language_100",
           1);
    ASSERT_EQ(qstest::startDisplay(), 0);
    EXPECT_FALSE(sf::Shader::isAvailable());
    DisplayManager& display = DisplayManager::getInstance();
    display.swapBuffers();
    EXPECT_FALSE(display.isGridAvailable());
    display.setGridEnabled(true);
    sf::Image drawn = fullScreen(false);
    sf::Image reference = fullScreen(true);
    qstest::ImageDiff diff = qstest::compareImages(drawn, reference);
    EXPECT_LE(diff.max_channel, 1) << diff.pixels << " pixels differ";
    EXPECT_LT(qstest::countOf(drawn, sf::Color::Black), 1024 * 768 * 9 / 10);
    EXPECT_FALSE(display.isGridAvailable());
    qstest::stopDisplay();
}

// The grid is made once the first frame is shown, where a full window of cells draws faster
// in its pass than through the batch: when asked for, from the second frame on; otherwise once
// a frame shown had cells enough to pay well for it, not just to break even.
TEST(GridWithShaders, TakesFineGridsOnItsOwnAndOthersWhenAsked) {
    struct Case {
        const char* config;
        bool ask, used;
        int columns, rows, breaking_even_rows;
    };
    const char* coarse = "window_horizontal_chars:40,window_vertical_chars:12,";
    const char* large =
        "window_horizontal_pixels:1920,window_vertical_pixels:1080,window_horizontal_chars:160,"
        "window_vertical_chars:48,";
    const Case cases[] = {
        {"frame_time:33,", false, true, 80, 24, 13},
        {coarse, false, false, 40, 12, 12},
        {coarse, true, true, 40, 12, 12},
        {large, false, true, 160, 48, 20},
        {large, true, true, 160, 48, 20},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(qstest::startDisplay(c.config), 0);
        EXPECT_TRUE(sf::Shader::isAvailable());
        DisplayManager& display = DisplayManager::getInstance();
        if (c.ask) display.setGridEnabled(true);
        display.swapBuffers();
        EXPECT_FALSE(display.isGridAvailable()) << c.config;
        fillWindow(c.columns, c.breaking_even_rows);
        display.swapBuffers();
        EXPECT_EQ(display.isGridAvailable(), c.ask) << c.config << c.ask;
        fillWindow(c.columns, c.rows);
        display.swapBuffers();
        EXPECT_EQ(display.isGridAvailable(), c.used) << c.config << c.ask;
        qstest::stopDisplay();
    }
}

// Full windows in the orders that give backgrounds the most glyphs over them, plain and
// shaken, on the three grids the pass is measured on: cells starting at five sub-pixel
// phases across, at two down, and on whole pixels.
struct Grid {
    const char* name;
    const char* config;
    int columns, rows;
};

class FullWindows : public testing::TestWithParam<Grid> {};

TEST_P(FullWindows, InAnyOrderGiveThePixelsOfDrawingOneByOne) {
    const Grid& grid = GetParam();
    ASSERT_EQ(qstest::startDisplay(grid.config), 0);
    DisplayManager& display = DisplayManager::getInstance();
    display.swapBuffers();
    fillWindow(grid.columns, grid.rows);
    display.swapBuffers();
    ASSERT_TRUE(display.isGridAvailable());
    const int cells = grid.columns * grid.rows;
    const int pixels = display.getHorizontalPixels() * display.getVerticalPixels();
    struct Order {
        const char* name;
        bool backwards, by_columns;
    };
    const Order orders[] = {
        {"rows", false, false}, {"rows backwards", true, false}, {"columns", false, true}};
    for (const Order& o : orders) {
        for (int shake : {0, 2}) {
            sf::Image images[2];
            for (bool cell_by_cell : {true, false}) {
                display.setCellByCell(cell_by_cell);
                // The same shake offsets for both ways.
                std::srand(5);
                display.shake(shake, shake, shake ? 2 : 0, false);
                display.swapBuffers();
                std::srand(9);
                for (int i = 0; i < cells; i++) {
                    int k = o.backwards ? cells - 1 - i : i;
                    int x = o.by_columns ? k / grid.rows : k % grid.columns;
                    int y = o.by_columns ? k % grid.rows : k / grid.columns;
                    display.drawCharacter(Vector(static_cast<float>(x), static_cast<float>(y)),
                                          static_cast<char>(33 + std::rand() % 94),
                                          static_cast<qs::Color>(1 + std::rand() % 7));
                }
                images[cell_by_cell ? 0 : 1] = qstest::capture();
            }
            qstest::ImageDiff diff = qstest::compareImages(images[1], images[0]);
            EXPECT_LE(diff.max_channel, 1) << o.name << " shake " << shake << ": " << diff.pixels;
            EXPECT_LT(diff.pixels, pixels / 1000) << o.name << " shake " << shake;
            EXPECT_LT(qstest::countOf(images[1], sf::Color::Black), pixels * 9 / 10);
        }
    }
    display.swapBuffers();
    qstest::stopDisplay();
}

INSTANTIATE_TEST_SUITE_P(
    Grids, FullWindows,
    testing::Values(Grid{"Default", "", 80, 24},
                    Grid{"Large",
                         "window_horizontal_pixels:1920,window_vertical_pixels:1080,"
                         "window_horizontal_chars:160,window_vertical_chars:48,",
                         160, 48},
                    Grid{"Fine",
                         "window_horizontal_pixels:2560,window_vertical_pixels:1440,"
                         "window_horizontal_chars:320,window_vertical_chars:96,",
                         320, 96}),
    [](const testing::TestParamInfo<Grid>& info) { return std::string(info.param.name); });

} // namespace
