// The display manager: start-up, sizes, conversions, colours, and cells and strings read back
// from a real window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>

#include "DisplayTestSupport.h"
#include "TestSupport.h"
#include "core/Config.h"
#include "core/LogManager.h"
#include "media/DisplayManager.h"

namespace {

using qs::DisplayManager;
using qs::Vector;
using qstest::capture;
using qstest::startDisplay;
using qstest::stopDisplay;

// Stops the display before reading, so the messages include what was written up to and during the
// stop.
std::vector<std::string> logAfterStop() {
    stopDisplay();
    return qstest::logMessages();
}

// Headless start-up succeeds without a window but still takes over the sizes, because conversions
// between cells and pixels depend on them. Drawing calls then fail by their return value alone.
TEST(DisplayHeadless, StartsWithoutWindowButWithSizes) {
    // Headless, nothing may need an X server.
    unsetenv("DISPLAY");
    qstest::writeHeadlessConfig("window_horizontal_pixels:800,window_vertical_pixels:600,"
                                "window_horizontal_chars:40,window_vertical_chars:20,");
    // The configuration comes first: the display manager takes both the sizes and the headless
    // switch from it.
    qs::Config::getInstance().loadConfig();
    qs::LogManager::getInstance().startUp();
    DisplayManager& display = DisplayManager::getInstance();

    EXPECT_EQ(display.startUp(), 0);
    EXPECT_TRUE(display.isStarted());
    EXPECT_EQ(display.getWindow(), nullptr);
    EXPECT_EQ(display.getHorizontalPixels(), 800);
    EXPECT_EQ(display.getVerticalPixels(), 600);
    EXPECT_EQ(display.getHorizontalChars(), 40);
    EXPECT_EQ(display.getVerticalChars(), 20);
    // 800 pixels over 40 characters give 20 per cell, and 600 over 20 give 30.
    EXPECT_FLOAT_EQ(qs::charWidth(), 20.0f);
    EXPECT_FLOAT_EQ(qs::charHeight(), 30.0f);

    EXPECT_EQ(display.drawCharacter(Vector(1, 1), 'a', qs::RED), -1);
    EXPECT_EQ(display.drawCharacter(Vector(1, 1), 'a', 1, 2, 3), -1);
    EXPECT_EQ(display.drawString(Vector(1, 1), "abc", qs::LEFT_JUSTIFIED, qs::RED), -1);
    EXPECT_EQ(display.swapBuffers(), -1);
    EXPECT_FALSE(display.setBackgroundColor(qs::BLUE));

    // Headless failures are silent.
    std::vector<std::string> lines = logAfterStop();
    // A headless run would otherwise fill its log, as these calls come back with every frame.
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("not started"), std::string::npos) << line;
}

// The counterpart of the headless case: a display that was never started fails with the same -1,
// but each failed drawing call also writes a line.
TEST(DisplayNotStarted, DrawingWritesNotStarted) {
    qs::LogManager::getInstance().startUp();
    DisplayManager& display = DisplayManager::getInstance();
    EXPECT_EQ(display.drawCharacter(Vector(1, 1), 'a', qs::RED), -1);
    EXPECT_EQ(display.drawString(Vector(1, 1), "abc", qs::LEFT_JUSTIFIED, qs::RED), -1);
    EXPECT_EQ(display.swapBuffers(), -1);
    EXPECT_EQ(display.getWindow(), nullptr);
    qs::LogManager::getInstance().shutDown();

    std::vector<std::string> lines = qstest::logMessages();
    int count = 0;
    // The comparison adds 1 for a match and 0 otherwise. Exactly three are expected, one for each
    // of the drawing and swapping calls; asking for the window writes none.
    for (const std::string& line : lines) count += line == "DisplayManager not started!";
    EXPECT_EQ(count, 3);
}

TEST(DisplayConversions, RoundTripThroughPixels) {
    qstest::writeHeadlessConfig();
    qs::Config::getInstance().loadConfig();
    DisplayManager::getInstance().startUp();
    // The default window of 1024 x 768 pixels with 80 x 24 characters gives cells of 12.8 x 32.
    EXPECT_FLOAT_EQ(qs::charWidth(), 12.8f);
    EXPECT_FLOAT_EQ(qs::charHeight(), 32.0f);

    // Negative positions and positions outside the window are included because the conversions
    // only scale. Clamping to the window would break the way back.
    const Vector cases[] = {{0, 0}, {1, 1}, {79, 23}, {10.5f, 3.25f}, {-4, -2}, {500, 700}};
    for (const Vector& spaces : cases) {
        Vector pixels = qs::spacesToPixels(spaces);
        EXPECT_FLOAT_EQ(pixels.getX(), spaces.getX() * 12.8f);
        EXPECT_FLOAT_EQ(pixels.getY(), spaces.getY() * 32.0f);
        Vector back = qs::pixelsToSpaces(pixels);
        EXPECT_NEAR(back.getX(), spaces.getX(), 1e-4f);
        EXPECT_NEAR(back.getY(), spaces.getY(), 1e-4f);
    }
    // 640 / 12.8 = 50 and 384 / 32 = 12.
    Vector cell = qs::pixelsToSpaces(Vector(640, 384));
    EXPECT_FLOAT_EQ(cell.getX(), 50.0f);
    EXPECT_FLOAT_EQ(cell.getY(), 12.0f);
}

TEST(DisplayConversions, LogAtLevelThirty) {
    qstest::writeHeadlessConfig();
    qs::Config::getInstance().loadConfig();
    qs::LogManager::getInstance().startUp();
    DisplayManager::getInstance().startUp();
    // The conversions report themselves only at this high level, as they run for every cell drawn.
    // Their results are ignored here; the log lines are what is tested.
    qs::LogManager::getInstance().setLogLevel(30);
    qs::spacesToPixels(Vector(1, 2));
    qs::pixelsToSpaces(Vector(12.8f, 64));
    std::vector<std::string> lines = logAfterStop();
    EXPECT_TRUE(
        qstest::hasLine(lines, "spacesToPixels(int): spaces (1.00,2.00) = pixels (12.80,64.00)"));
    EXPECT_TRUE(
        qstest::hasLine(lines, "pixelsToSpaces(): pixels (12.80,64.00) = spaces (1.00,2.00)"));
}

TEST(Colors, EngineColoursConvertToTheirChannels) {
    struct Case {
        qs::Color color;
        sf::Color rgb;
    };
    const Case cases[] = {
        {qs::BLACK, {0, 0, 0}},      {qs::RED, {255, 0, 0}},       {qs::GREEN, {0, 255, 0}},
        {qs::YELLOW, {255, 255, 0}}, {qs::BLUE, {0, 0, 255}},      {qs::MAGENTA, {255, 0, 255}},
        {qs::CYAN, {0, 255, 255}},   {qs::WHITE, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        // The starting value 7 occurs in none of the expected colours, so a channel that
        // colorToRGB() leaves unwritten shows up as a difference.
        unsigned char r = 7, g = 7, b = 7;
        qs::colorToRGB(c.color, r, g, b);
        EXPECT_EQ(sf::Color(r, g, b), c.rgb) << c.color;
        EXPECT_EQ(qs::colorToSFML(c.color), c.rgb) << c.color;
    }
}

// A value without channels of its own leaves the caller's variables alone in colorToRGB(), while
// colorToSFML(), which has to return something, gives white.
TEST(Colors, CustomAndUnknownKeepChannelsAndGiveWhite) {
    qs::LogManager::getInstance().startUp();
    qs::LogManager::getInstance().setLogLevel(5);
    // 8 is the custom colour, which is legitimate and so not reported as unsupported. 9 and -1 lie
    // just outside the known values on either side.
    for (int value : {8, 9, -1}) {
        qs::Color color = static_cast<qs::Color>(value);
        unsigned char r = 10, g = 20, b = 30;
        qs::colorToRGB(color, r, g, b);
        EXPECT_EQ(sf::Color(r, g, b), sf::Color(10, 20, 30)) << value;
        EXPECT_EQ(qs::colorToSFML(color), sf::Color::White) << value;
    }
    qs::LogManager::getInstance().shutDown();
    std::vector<std::string> lines = qstest::logMessages();
    EXPECT_TRUE(qstest::hasLine(lines, "colorToRGB(): Color 9 not supported."));
    EXPECT_TRUE(qstest::hasLine(lines, "colorToRGB(): Color -1 not supported."));
    EXPECT_FALSE(qstest::hasLine(lines, "colorToRGB(): Color 8 not supported."));
    EXPECT_TRUE(qstest::hasLine(lines, "colorToSFML(): Color is CUSTOM."));
    EXPECT_TRUE(qstest::hasLine(lines, "colorToSFML(): Color 9 not supported."));
}

TEST(DisplayWindow, OpensWithConfiguredSizes) {
    ASSERT_EQ(startDisplay("window_title:Cells,"), 0);
    DisplayManager& display = DisplayManager::getInstance();
    sf::RenderWindow* p_window = display.getWindow();
    ASSERT_NE(p_window, nullptr);
    EXPECT_EQ(p_window->getSize(), sf::Vector2u(1024, 768));
    EXPECT_EQ(display.getHorizontalChars(), 80);
    EXPECT_EQ(display.getVerticalChars(), 24);
    EXPECT_EQ(display.getCharacterSize(), 25u);
    // The whole window lies on the screen.
    sf::Vector2i at = p_window->getPosition();
    // Position plus size is compared with the desktop, so a window that starts on the screen but
    // reaches over its right or lower edge fails too.
    sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    EXPECT_GE(at.x, 0);
    EXPECT_GE(at.y, 0);
    EXPECT_LE(at.x + 1024, static_cast<int>(desktop.width));
    EXPECT_LE(at.y + 768, static_cast<int>(desktop.height));

    // A second start is refused without touching the first: same pointer, window still open.
    // Making a new window here would leave callers with a pointer to the old one.
    EXPECT_EQ(display.startUp(), -1);
    EXPECT_EQ(display.getWindow(), p_window);
    EXPECT_TRUE(p_window->isOpen());

    std::vector<std::string> lines = logAfterStop();
    EXPECT_TRUE(qstest::hasLine(
        lines, "DisplayManager::startup(): Warning! DisplayManager already started."));
    EXPECT_EQ(display.getWindow(), nullptr);
    EXPECT_FALSE(display.isStarted());
}

TEST(DisplayWindow, MissingFontFailsWithItsName) {
    DisplayManager& display = DisplayManager::getInstance();
    // The window can be opened but the font cannot be loaded. The whole start then counts as
    // failed, and drawing is refused as if there had been no start.
    EXPECT_EQ(startDisplay("font_file:no-such-font.ttf,"), -1);
    EXPECT_FALSE(display.isStarted());
    EXPECT_EQ(display.drawCharacter(Vector(1, 1), 'a', qs::RED), -1);
    std::vector<std::string> lines = logAfterStop();
    EXPECT_TRUE(qstest::hasLine(
        lines, "DisplayManager::startUp(): Unable to load font from file 'no-such-font.ttf'."));
}

TEST(DisplayWindow, WindowWithoutPixelsIsRefused) {
    for (const char* config : {"window_horizontal_pixels:0,", "window_vertical_pixels:-768,"}) {
        EXPECT_EQ(startDisplay(config), -1) << config;
        EXPECT_EQ(DisplayManager::getInstance().getWindow(), nullptr);
        std::vector<std::string> lines = logAfterStop();
        EXPECT_TRUE(
            qstest::hasLine(lines, "DisplayManager::startUp(): Unable to allocate window!"));
        // Puts both sizes back in the Config singleton before the next pass. Each case names one
        // size only, so a width of 0 left from the first would have the second refused for the
        // wrong reason.
        qs::Config::getInstance().loadConfig(
            "window_horizontal_pixels:1024,window_vertical_pixels:768,");
    }
}

// Sizes the X server or the driver cannot take hung, ended the process or died at the first
// swap; they are refused before the window is made.
TEST(DisplayWindow, SizesBeyondTheDriverAreRefused) {
    // The driver's limit for a texture's side also serves as the limit for the window. One pixel
    // more is the smallest size that has to be refused, tried once for the width and once for the
    // height.
    const int largest = static_cast<int>(sf::Texture::getMaximumSize());
    const std::string beyond = std::to_string(largest + 1);
    const std::string cases[] = {
        "window_horizontal_pixels:100000,window_vertical_pixels:100000,",
        "window_horizontal_pixels:65536,window_vertical_pixels:600,",
        "window_horizontal_pixels:40000,window_vertical_pixels:40000,",
        "window_horizontal_pixels:" + beyond + ",window_vertical_pixels:600,",
        "window_horizontal_pixels:600,window_vertical_pixels:" + beyond + ",",
    };
    // Each of these cases sets width and height, so none depends on what the one before it left in
    // the configuration.
    for (const std::string& config : cases) {
        EXPECT_EQ(startDisplay(config), -1) << config;
        EXPECT_EQ(DisplayManager::getInstance().getWindow(), nullptr) << config;
        EXPECT_FALSE(DisplayManager::getInstance().isStarted()) << config;
        std::vector<std::string> lines = logAfterStop();
        EXPECT_TRUE(qstest::hasLine(lines, "DisplayManager::startUp(): Unable to allocate window!"))
            << config;
    }
    // A wide window within the bound still opens.
    ASSERT_EQ(startDisplay("window_horizontal_pixels:3000,window_vertical_pixels:200,"), 0);
    // This start comes after several refused ones in the same process, so it also shows that a
    // refusal leaves nothing behind that blocks the next window.
    EXPECT_EQ(DisplayManager::getInstance().getWindow()->getSize(), sf::Vector2u(3000, 200));
    stopDisplay();
}

// A font scale of 100 took gigabytes and seconds, 1e30 overflowed the glyph size.
TEST(DisplayWindow, FontScaleIsBoundedByTheWindowAndTheFontTexture) {
    // One start with an extreme or an ordinary scale: the glyph size it must end up with, and the
    // log line that explains a reduced size, or null where nothing may be reported.
    struct Case {
        const char* config;
        unsigned int size;
        const char* line;
    };
    // The wanted glyph size is the cell width times the scale, cut to a whole number. 320 pixels
    // over 80 characters are 4, times 1e30 gives 4e+30, held at the smaller window side, 200. 240
    // over 80 are 3: times 100 gives 300, held at 240, and times 2.5 gives 7.5, cut to 7 without a
    // message.
    const Case cases[] = {
        {"font_scale:1e30,window_horizontal_pixels:320,window_vertical_pixels:200,", 200,
         "DisplayManager::startUp(): font_scale 1e+30 gives glyphs of 4e+30 pixels, more than "
         "the window and the font texture hold; using 200."},
        {"font_scale:100,window_horizontal_pixels:240,window_vertical_pixels:300,", 240,
         "DisplayManager::startUp(): font_scale 100 gives glyphs of 300 pixels, more than the "
         "window and the font texture hold; using 240."},
        {"font_scale:2.5,window_horizontal_pixels:240,window_vertical_pixels:300,", 7, nullptr},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(startDisplay(c.config), 0) << c.config;
        DisplayManager& display = DisplayManager::getInstance();
        EXPECT_EQ(display.getCharacterSize(), c.size) << c.config;
        // The glyphs are there at that size.
        ASSERT_EQ(display.drawCharacter(Vector(0, 0), 'H', qs::WHITE), 0);
        // A size alone proves little: if the font texture could not hold the glyph, the cell would
        // come out empty. White pixels show that it was really drawn.
        EXPECT_GT(qstest::countOf(capture(), sf::Color::White), 0) << c.config;
        std::vector<std::string> lines = logAfterStop();
        // For the ordinary scale no line may mention font_scale at all, so the bound does not
        // report sizes it has not changed.
        if (c.line)
            EXPECT_TRUE(qstest::hasLine(lines, c.line)) << c.config;
        else
            for (const std::string& line : lines)
                EXPECT_EQ(line.find("font_scale"), std::string::npos) << line;
    }
}

// Cell counts below 1 gave infinite or negative cells in silence.
TEST(DisplayStart, CellCountsBelowOneAreRefused) {
    struct Case {
        const char* config;
        const char* line;
    };
    const Case cases[] = {
        {"window_horizontal_chars:0,",
         "DisplayManager::startUp(): Window of (0, 24) cells: both counts must be 1 or more."},
        {"window_vertical_chars:-3,",
         "DisplayManager::startUp(): Window of (80, -3) cells: both counts must be 1 or more."},
    };
    // Both modes are tried because the cell size is a division by these counts, and the headless
    // display computes it too.
    for (bool headless : {true, false}) {
        for (const Case& c : cases) {
            std::string config = std::string(c.config) + (headless ? "headless:true," : "");
            EXPECT_EQ(startDisplay(config), -1) << config;
            EXPECT_FALSE(DisplayManager::getInstance().isStarted()) << config;
            EXPECT_EQ(DisplayManager::getInstance().getWindow(), nullptr) << config;
            std::vector<std::string> lines = logAfterStop();
            EXPECT_TRUE(qstest::hasLine(lines, c.line)) << config;
            // Restores the headless switch along with the counts, because the passes with a window
            // do not name it in their own configuration.
            qs::Config::getInstance().loadConfig(
                "window_horizontal_chars:80,window_vertical_chars:24,headless:false,");
        }
    }
}

// The window's cell count overflowed an int for 100000 x 100000 and 2147483647 x 24 cells.
TEST(DisplayStart, HugeCellCountsStart) {
    struct Case {
        const char* config;
        int horizontal, vertical;
    };
    // 100000 x 100000 is 10000000000 cells, far beyond 2147483647, the largest int. The other
    // cases put that largest value itself in one count and then in both.
    const Case cases[] = {
        {"window_horizontal_chars:100000,window_vertical_chars:100000,", 100000, 100000},
        {"window_horizontal_chars:2147483647,window_vertical_chars:24,", 2147483647, 24},
        {"window_horizontal_chars:2147483647,window_vertical_chars:2147483647,", 2147483647,
         2147483647},
    };
    for (bool headless : {false, true}) {
        for (const Case& c : cases) {
            std::string config = std::string(c.config) + (headless ? "headless:true," : "");
            ASSERT_EQ(startDisplay(config), 0) << config;
            DisplayManager& display = DisplayManager::getInstance();
            // The counts are kept as configured, not cut down to something that could be drawn.
            EXPECT_EQ(display.getHorizontalChars(), c.horizontal);
            EXPECT_EQ(display.getVerticalChars(), c.vertical);
            EXPECT_EQ(display.getWindow() != nullptr, !headless) << config;
            if (!headless) {
                // Frames go on, also once the grid's pass is asked for, which cannot draw cells
                // so small.
                EXPECT_EQ(display.drawCharacter(Vector(0, 0), 'a', qs::WHITE), 0);
                EXPECT_EQ(display.swapBuffers(), 0);
                // The grid is asked for in the middle of a run. The frame after that still goes
                // through, the grid then reports itself unavailable, and a further frame shows
                // that drawing carries on without it.
                display.setGridEnabled(true);
                EXPECT_EQ(display.drawCharacter(Vector(1, 1), 'b', qs::WHITE), 0);
                EXPECT_EQ(display.swapBuffers(), 0);
                EXPECT_FALSE(display.isGridAvailable());
                EXPECT_EQ(display.drawCharacter(Vector(2, 2), 'c', qs::WHITE), 0);
                EXPECT_EQ(display.swapBuffers(), 0);
            }
            stopDisplay();
            qs::Config::getInstance().loadConfig(
                "window_horizontal_chars:80,window_vertical_chars:24,headless:false,");
        }
    }
}

TEST(DisplayCells, BackgroundRectangleSitsAFifthDownAndATenthLeft) {
    ASSERT_EQ(startDisplay("window_background_color:blue,"), 0);
    DisplayManager& display = DisplayManager::getInstance();
    // Cell (x, y) covers pixels from (12.8x - 1.28, 32y + 6.4) for 12.8 x 32.
    struct Case {
        Vector cell;
        qstest::PixelBox expected;
    };
    // A pixel belongs to the box if its centre lies inside. Cell (5, 5) spans 62.72 to 75.52
    // across and 166.4 to 198.4 down, so pixels 63 to 75 and 166 to 197. Cell (0, 0) would begin
    // at -1.28 and is cut off at the window's edge.
    const Case cases[] = {
        {{0, 0}, {0, 6, 11, 37}},
        {{5, 5}, {63, 166, 75, 197}},
        {{79, 22}, {1010, 710, 1022, 741}},
        {{2.5f, 1.5f}, {31, 54, 43, 85}},
    };
    for (const Case& c : cases) {
        // Red makes the blue rectangle stand out. The drawing from outside also matters: on a
        // freshly cleared window the background would have the colour already there.
        display.getWindow()->clear(sf::Color::Red);
        // A space has no glyph, so whatever turns blue comes from the background rectangle alone.
        ASSERT_EQ(display.drawCharacter(c.cell, ' ', qs::WHITE), 0);
        qstest::PixelBox box = qstest::boxOf(capture(), sf::Color::Blue);
        EXPECT_EQ(box.left, c.expected.left) << c.cell.toString();
        EXPECT_EQ(box.top, c.expected.top) << c.cell.toString();
        EXPECT_EQ(box.right, c.expected.right) << c.cell.toString();
        EXPECT_EQ(box.bottom, c.expected.bottom) << c.cell.toString();
    }
    stopDisplay();
}

TEST(DisplayCells, GlyphLandsAtTheCellsPixelInItsColour) {
    ASSERT_EQ(startDisplay(), 0);
    DisplayManager& display = DisplayManager::getInstance();
    sf::Font font;
    ASSERT_TRUE(font.loadFromFile("qs-font.ttf"));
    // Asks for the same glyph as the display draws, size 25 and bold. The bounds are relative to
    // the baseline, so top is negative for a letter standing on it.
    sf::FloatRect bounds = font.getGlyph('H', 25, true).bounds;

    struct Case {
        Vector cell;
        qs::Color color;
        sf::Color rgb;
    };
    const Case cases[] = {
        {{0, 0}, qs::GREEN, sf::Color::Green},
        {{10, 4}, qs::YELLOW, sf::Color::Yellow},
        {{40.5f, 12}, qs::MAGENTA, sf::Color::Magenta},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(display.drawCharacter(c.cell, 'H', c.color), 0);
        sf::Image image = capture();
        qstest::PixelBox box = qstest::boxOf(image, c.rgb);
        float x = c.cell.getX() * 12.8f;
        // The baseline lies one character size, 25 pixels, below the top of the cell, and the
        // glyph's bounds are measured from there.
        float y = c.cell.getY() * 32.0f + 25;
        // Solid pixels end within the anti-aliased edge of the glyph's bounds.
        EXPECT_NEAR(box.left, x + bounds.left, 1.5) << c.cell.toString();
        // The box names the last pixel inside, while left plus width is the edge after it, hence
        // the + 1.
        EXPECT_NEAR(box.right + 1, x + bounds.left + bounds.width, 1.5) << c.cell.toString();
        EXPECT_NEAR(box.top, y + bounds.top, 1.5) << c.cell.toString();
        EXPECT_NEAR(box.bottom + 1, y + bounds.top + bounds.height, 1.5) << c.cell.toString();
        // The strokes are solid colour; the rest of the window is the background.
        EXPECT_GT(qstest::countOf(image, c.rgb), 60);
        EXPECT_EQ(image.getPixel(1023, 767), sf::Color::Black);
        // Starts a new frame, so the next case finds its glyph on an empty window.
        display.swapBuffers();
    }
    stopDisplay();
}

TEST(DisplayCells, RgbFormUsesTheGivenChannels) {
    ASSERT_EQ(startDisplay(), 0);
    DisplayManager& display = DisplayManager::getInstance();
    // The colour is none of the engine's named ones, so it can reach the window only through the
    // three channels given here.
    ASSERT_EQ(display.drawCharacter(Vector(3, 3), '#', 10, 200, 30), 0);
    EXPECT_GT(qstest::countOf(capture(), sf::Color(10, 200, 30)), 30);
    stopDisplay();
}

TEST(DisplayStrings, JustificationPlacesTheFirstCharacter) {
    ASSERT_EQ(startDisplay(), 0);
    DisplayManager& display = DisplayManager::getInstance();
    struct Case {
        std::string text;
        qs::Justification just;
        float start;
    };
    // The position is column 10. Centring moves the start left by half the length in whole
    // characters: 5 / 2 = 2 and 4 / 2 = 2 both give 8. Right justification moves it by the full
    // length, to 5 and 6. The value 7 is no known justification and acts like left.
    const Case cases[] = {
        {"ABCDE", qs::LEFT_JUSTIFIED, 10}, {"ABCDE", qs::CENTER_JUSTIFIED, 8},
        {"ABCDE", qs::RIGHT_JUSTIFIED, 5}, {"ABCD", qs::CENTER_JUSTIFIED, 8},
        {"ABCD", qs::RIGHT_JUSTIFIED, 6},  {"ABC", static_cast<qs::Justification>(7), 10},
    };
    for (const Case& c : cases) {
        // Draws the string in one call, then the same characters one by one from the expected
        // start on a new frame. Both go the same way to the window, so not a single pixel may
        // differ.
        ASSERT_EQ(display.drawString(Vector(10, 5), c.text, c.just, qs::CYAN), 0);
        sf::Image drawn = capture();
        display.swapBuffers();
        for (std::size_t i = 0; i < c.text.size(); i++)
            display.drawCharacter(Vector(c.start + static_cast<float>(i), 5), c.text[i], qs::CYAN);
        sf::Image expected = capture();
        display.swapBuffers();
        EXPECT_EQ(qstest::compareImages(drawn, expected).pixels, 0) << c.text << " " << c.just;
        // Two empty pictures would be equal as well, so there has to be enough of the text's
        // colour.
        EXPECT_GT(qstest::countOf(drawn, sf::Color::Cyan), 100);
    }
    EXPECT_EQ(display.drawString(Vector(10, 5), "", qs::CENTER_JUSTIFIED, qs::CYAN), 0);
    stopDisplay();
}

// The batch must give the pixels of drawing every cell with its own rectangle and text.
struct Screen {
    const char* name;
    const char* config;
    // These must agree with the counts that config leads to. The tests place cells by them and do
    // not ask the display.
    int columns, rows;
};

// Names the case in test listings instead of a dump of its bytes.
void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

// Runs each of its tests once per Screen, each time with a display started from that screen's
// configuration.
class BatchMatchesCellByCell : public testing::TestWithParam<Screen> {};

// The ways of drawing a frame: the reference, and the two that must give its pixels.
enum Way { CELL_BY_CELL, BATCH, GRID };
// Everything but the reference. Tests draw the reference once and compare each of these with it.
const Way FAST_WAYS[] = {BATCH, GRID};
const char* nameOf(Way way) {
    return way == CELL_BY_CELL ? "cell by cell" : way == BATCH ? "batch" : "grid";
}

// Sets both switches on every call. The display manager remembers them, so setting just one would
// leave the way used before partly in force; BATCH is the state with both off.
void drawBy(Way way) {
    DisplayManager& display = DisplayManager::getInstance();
    display.setCellByCell(way == CELL_BY_CELL);
    display.setGridEnabled(way == GRID);
}

// Draws the cells as one frame and returns its picture. Each cell is a position and a character
// code; colours come from the generator, so the same seed gives the same picture whichever way is
// used.
sf::Image drawCells(Way way, const std::vector<std::pair<Vector, int>>& cells, unsigned int seed) {
    DisplayManager& display = DisplayManager::getInstance();
    drawBy(way);
    // A fresh frame: the batch knows nothing was drawn on it yet.
    display.swapBuffers();
    std::srand(seed);
    for (const auto& cell : cells)
        display.drawCharacter(cell.first, static_cast<char>(cell.second),
                              static_cast<qs::Color>(std::rand() % 8));
    // Taken before the swap, which ends the frame and leaves a new one to the next caller.
    sf::Image image = capture();
    display.swapBuffers();
    return image;
}

TEST_P(BatchMatchesCellByCell, FullScreenAndScatteredOverlappingCells) {
    ASSERT_EQ(startDisplay(GetParam().config), 0);
    std::srand(7);
    std::vector<std::pair<Vector, int>> full;
    for (int y = 0; y < GetParam().rows; y++)
        for (int x = 0; x < GetParam().columns; x++)
            full.push_back(
                {Vector(static_cast<float>(x), static_cast<float>(y)), std::rand() % 256});
    // Out of order, off the grid and on top of each other, as sprites overlap.
    std::vector<std::pair<Vector, int>> scattered;
    for (int i = 0; i < 3000; i++) {
        // Quarter steps across and third steps down: with 80 x 24 cells x runs from 0 to 79.75 and
        // y from 0 to 23.67. The codes run from 33 to 126, the visible ASCII characters, whereas
        // the full screen takes any byte value.
        float x = static_cast<float>(std::rand() % (GetParam().columns * 4)) / 4.0f;
        float y = static_cast<float>(std::rand() % (GetParam().rows * 3)) / 3.0f;
        scattered.push_back({Vector(x, y), 33 + std::rand() % 94});
    }
    // The grid is made once the first frame is shown; asked for here, whatever the window.
    DisplayManager::getInstance().setGridEnabled(true);
    // The first swap shows a frame; the grid can be made from then on, and the second swap leaves
    // it time to be there.
    DisplayManager::getInstance().swapBuffers();
    DisplayManager::getInstance().swapBuffers();
    // Without this check a grid that could not be made would go unnoticed: the frames would be
    // drawn another way, and the comparison would pass without testing it.
    ASSERT_TRUE(DisplayManager::getInstance().isGridAvailable());
    for (const auto* cells : {&full, &scattered}) {
        sf::Image reference = drawCells(CELL_BY_CELL, *cells, 11);
        for (Way way : FAST_WAYS) {
            sf::Image drawn = drawCells(way, *cells, 11);
            qstest::ImageDiff diff = qstest::compareImages(drawn, reference);
            // One level per channel is allowed for rounding, and fewer than one pixel in a
            // thousand may show it: 786 of the 786432 in the default window.
            EXPECT_LE(diff.max_channel, 1) << nameOf(way) << ": " << diff.pixels << " differ";
            EXPECT_LT(diff.pixels, static_cast<int>(drawn.getSize().x * drawn.getSize().y / 1000))
                << nameOf(way);
            // Most of the window is glyphs and cell backgrounds, not an empty frame.
            int pixels = static_cast<int>(drawn.getSize().x * drawn.getSize().y);
            EXPECT_LT(qstest::countOf(drawn, sf::Color::Black), pixels * 9 / 10) << nameOf(way);
        }
    }
    stopDisplay();
}

// Glyphs are loaded as cells first show them, and the font's page grows under the quads
// collected so far: a first frame of every byte value, through the batch before anything
// else loaded a glyph, gives the pixels of drawing it cell by cell.
TEST_P(BatchMatchesCellByCell, GlyphsLoadedWhileTheFrameIsCollected) {
    ASSERT_EQ(startDisplay(GetParam().config), 0);
    std::vector<std::pair<Vector, int>> every_byte;
    // Fills rows from the top: with 80 columns the 256 codes take rows 0 to 3, with 160 columns
    // rows 0 and 1.
    for (int i = 0; i < 256; i++)
        every_byte.push_back({Vector(static_cast<float>(i % GetParam().columns),
                                     static_cast<float>(i / GetParam().columns)),
                              i});
    // The batch has to come first. Drawing the reference loads every glyph, and after that the
    // font's page would not grow under the batch any more.
    sf::Image drawn = drawCells(BATCH, every_byte, 5);
    sf::Image reference = drawCells(CELL_BY_CELL, every_byte, 5);
    qstest::ImageDiff diff = qstest::compareImages(drawn, reference);
    EXPECT_LE(diff.max_channel, 1) << diff.pixels << " differ";
    EXPECT_LT(diff.pixels, static_cast<int>(drawn.getSize().x * drawn.getSize().y / 1000));
    // Guards against two equally empty frames. Colours are random, so two of them are counted
    // together.
    EXPECT_GT(qstest::countOf(drawn, sf::Color::White) + qstest::countOf(drawn, sf::Color::Red),
              1000);
    stopDisplay();
}

// Strings of cells, each starting at a cell position.
struct Scene {
    const char* name;
    // Each string begins at its position and goes one cell to the right per character. Rows are
    // drawn in the order listed, and that order decides which background comes after which glyph.
    std::vector<std::pair<Vector, std::string>> rows;
    bool painted_first; // the window is drawn on from outside before the cells
    int shake;          // shake scale of the frame
};

sf::Image drawScene(Way way, const Scene& scene) {
    DisplayManager& display = DisplayManager::getInstance();
    drawBy(way);
    // Called for every scene, also with scale 0 and duration 0, so no shake is left over from the
    // scene before. A shaking scene lasts one frame, the one drawn here.
    display.shake(scene.shake, scene.shake, scene.shake > 0 ? 1 : 0, false);
    // The same seed both ways: the same shake offsets, the same colours.
    std::srand(3);
    // Picks the shake offsets for the coming frame, so it has to follow the seeding. It also
    // begins the frame on which everything below is collected.
    display.swapBuffers();
    // Goes straight to the window, past the display manager's own drawing. The window then no
    // longer has the background colour, so no cell's background may be left out.
    if (scene.painted_first) display.getWindow()->clear(sf::Color(90, 40, 20));
    // Rows of cells below the scene first: enough for the grid to take the frame, so that the
    // scene's cells go to it too, until one of them is off the grid or drawn twice.
    for (int y = 15; y < display.getVerticalChars(); y++)
        for (int x = 0; x < display.getHorizontalChars(); x++)
            display.drawCharacter(Vector(static_cast<float>(x), static_cast<float>(y)),
                                  static_cast<char>(33 + (x * 7 + y * 3) % 94),
                                  static_cast<qs::Color>(1 + std::rand() % 7));
    // Drawn after the filler rows and thus with the next random colours in turn. The order of the
    // calls must stay the same for every way, or the colours would no longer match.
    for (const auto& row : scene.rows)
        for (std::size_t i = 0; i < row.second.size(); i++)
            display.drawCharacter(
                Vector(row.first.getX() + static_cast<float>(i), row.first.getY()), row.second[i],
                static_cast<qs::Color>(1 + std::rand() % 7));
    sf::Image image = capture();
    display.swapBuffers();
    return image;
}

// A background over nothing but the glyph before it cuts that glyph short instead of being
// drawn; each way a glyph can be cut, or must not be, gives the pixels of drawing cell by cell.
TEST_P(BatchMatchesCellByCell, GlyphsCutByTheBackgroundsAfterThem) {
    ASSERT_EQ(startDisplay(GetParam().config), 0);
    // A background lies a tenth of a cell to the left of its cell. In the scene with the left part
    // cut, the # at 29.5 covers columns 29.4 to 30.4 and so takes away the beginning of the M at
    // 30. Scenes stay well above row 15, where the filler rows begin.
    const std::vector<Scene> scenes = {
        {"a glyph with nothing after it", {{Vector(10, 5), "W"}}, false, 0},
        {"tall glyphs rising above the next background",
         {{Vector(5, 3), "bdfhklij|{}W"}, {Vector(5, 4), "HIJKL0123"}},
         false,
         0},
        {"descenders over the row below",
         {{Vector(5, 8), "gjpqy|gjpqy@Q"}, {Vector(5, 9), "MWMWMWMWMWMWM"}},
         false,
         0},
        {"a background over the whole glyph",
         {{Vector(20, 5), "."}, {Vector(20, 5), "M"}},
         false,
         0},
        {"the left part cut", {{Vector(30, 5), "M"}, {Vector(29.5f, 5), "#"}}, false, 0},
        {"the bottom and the top cut",
         {{Vector(40, 5), "|"},
          {Vector(40, 5.5f), "-"},
          {Vector(45, 5), "|"},
          {Vector(45, 4.5f), "-"}},
         false,
         0},
        {"cut twice, by cells without a glyph",
         {{Vector(60, 5), "M "}, {Vector(60, 5.4f), " "}, {Vector(62, 5), "W"}},
         false,
         0},
        {"a corner overlap", {{Vector(50, 5), "W"}, {Vector(50.5f, 5.5f), "W"}}, false, 0},
        {"rows drawn from the bottom up",
         {{Vector(5, 8), "MWgjpqy|@Q"}, {Vector(5, 7), "bdfhklij|{"}, {Vector(5, 6), "_,.-~gWM"}},
         false,
         0},
        {"glyphs on the grid, then one beside it and one drawn again",
         {{Vector(5, 3), "bdfhklij|{}W"},
          {Vector(5, 4), "gjpqy.MW"},
          {Vector(8.5f, 3), "W"},
          {Vector(6, 4), "M"},
          {Vector(5, 5), "MWMW"}},
         false,
         0},
        {"a window drawn on first",
         {{Vector(5, 3), "bdfhklij|{}W"}, {Vector(5, 4), "gjpqy.MW"}},
         true,
         0},
        {"glyphs shaken off their backgrounds",
         {{Vector(5, 8), "gjpqy|WMbdfh"}, {Vector(5, 9), "MWMW.,MWMWMW"}},
         false,
         3},
    };
    for (const Scene& scene : scenes) {
        // Drawn anew for each scene, right before the ways that are compared with it.
        sf::Image reference = drawScene(CELL_BY_CELL, scene);
        for (Way way : FAST_WAYS) {
            sf::Image drawn = drawScene(way, scene);
            qstest::ImageDiff diff = qstest::compareImages(drawn, reference);
            EXPECT_LE(diff.max_channel, 1)
                << scene.name << ", " << nameOf(way) << ": " << diff.pixels << " differ";
            // The rows below round a few pixels one level apart.
            int pixels = static_cast<int>(drawn.getSize().x * drawn.getSize().y);
            EXPECT_LT(diff.pixels, pixels / 1000) << scene.name << ", " << nameOf(way);
            // A weak check that something was drawn: not every pixel may be black.
            EXPECT_LT(qstest::countOf(drawn, sf::Color::Black), pixels) << scene.name;
        }
    }
    stopDisplay();
}

// The default screen sets only a frame time and relies on the default 80 x 24 cells. The large one
// changes pixels and counts, so its cells are 12 x 22.5 pixels, a height that puts every other row
// between two pixels.
INSTANTIATE_TEST_SUITE_P(Screens, BatchMatchesCellByCell,
                         testing::Values(Screen{"Default", "frame_time:33,", 80, 24},
                                         Screen{"Large",
                                                "window_horizontal_pixels:1920,"
                                                "window_vertical_pixels:1080,"
                                                "window_horizontal_chars:160,"
                                                "window_vertical_chars:48,",
                                                160, 48}),
                         [](const testing::TestParamInfo<Screen>& info) {
                             // The name becomes part of the test's name, so it may hold only
                             // letters, digits and underscores and must differ from screen to
                             // screen.
                             return std::string(info.param.name);
                         });

TEST(DisplayShake, OffsetsFollowTheScaleAndRunOut) {
    ASSERT_EQ(startDisplay(), 0);
    DisplayManager& display = DisplayManager::getInstance();
    // The expected offsets for a scale s are s + 1 - 2k with k from 0 to s: 3, 1 or -1 for scale
    // 2, and always 1 for scale 0. A duration of 3 covers three swaps; the fourth brings both
    // offsets back to 0.
    display.shake(2, 0, 3, false);
    for (int i = 0; i < 3; i++) {
        ASSERT_EQ(display.swapBuffers(), 0);
        int x = display.getShakeOffsetX();
        EXPECT_TRUE(x == 3 || x == 1 || x == -1) << x;
        EXPECT_EQ(display.getShakeOffsetY(), 1);
    }
    display.swapBuffers();
    EXPECT_EQ(display.getShakeOffsetX(), 0);
    EXPECT_EQ(display.getShakeOffsetY(), 0);

    // Adjusting adds to the running shake: scale 0 + 1 and duration 0 + 2.
    display.shake(0, 1, 1, false);
    // The last argument makes this an addition: the vertical scale stays 1 + 0 and the duration
    // becomes 1 + 1, so two frames shake instead of one.
    display.shake(0, 0, 1, true);
    for (int i = 0; i < 2; i++) {
        display.swapBuffers();
        EXPECT_EQ(display.getShakeOffsetX(), 1);
        int y = display.getShakeOffsetY();
        EXPECT_TRUE(y == 2 || y == 0) << y;
    }
    display.swapBuffers();
    EXPECT_EQ(display.getShakeOffsetY(), 0);

    // A negative scale shakes like scale 0 instead of dividing by zero.
    display.shake(-1, -5, 1, false);
    display.swapBuffers();
    EXPECT_EQ(display.getShakeOffsetX(), 1);
    EXPECT_EQ(display.getShakeOffsetY(), 1);
    stopDisplay();
}

// A shake moves glyphs by the offsets while cell backgrounds stay in place. The same cell is drawn
// once still and once shaken, and the edges of its two colours are compared.
TEST(DisplayShake, MovesTheGlyphButNotTheBackground) {
    ASSERT_EQ(startDisplay("window_background_color:blue,"), 0);
    DisplayManager& display = DisplayManager::getInstance();
    display.getWindow()->clear(sf::Color::Red);
    display.drawCharacter(Vector(5, 5), 'H', qs::WHITE);
    sf::Image still = capture();
    display.shake(3, 3, 1, false);
    // The offsets are chosen at the swap, so they can be read only after it, and they hold for the
    // frame drawn next.
    display.swapBuffers();
    int dx = display.getShakeOffsetX(), dy = display.getShakeOffsetY();
    // The swap began a new frame, so it is painted red again. Both pictures then start alike, and
    // the blue rectangle is drawn in each.
    display.getWindow()->clear(sf::Color::Red);
    display.drawCharacter(Vector(5, 5), 'H', qs::WHITE);
    sf::Image shaken = capture();
    qstest::PixelBox a = qstest::boxOf(still, sf::Color::White);
    qstest::PixelBox b = qstest::boxOf(shaken, sf::Color::White);
    // White gives the edges of the glyph, which must have moved by exactly the offsets reported,
    // to the pixel.
    EXPECT_EQ(b.left - a.left, dx);
    EXPECT_EQ(b.top - a.top, dy);
    EXPECT_EQ(qstest::boxOf(still, sf::Color::Blue).left,
              qstest::boxOf(shaken, sf::Color::Blue).left);
    stopDisplay();
}

} // namespace
