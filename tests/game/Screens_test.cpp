/*
 * Draws the running game in a real window, captures the picture and counts the pixels of one exact
 * colour inside rectangles of character cells. A test first brings the world to the wanted moment
 * with key events and steps, then calls frame() for the picture and cells() for the counts. Lower
 * bounds show that something is drawn in its place, and a count of zero that it is gone.
 */
#include "GameTestSupport.h"

#include <SFML/Graphics/Image.hpp>

#include "Boss.h"
#include "GameOver.h"
#include "Hero.h"
#include "WindowCapture.h"
#include "media/DisplayManager.h"
#include "media/ResourceManager.h"
#include "setup.h"

namespace {

// The game's pictures in a real window (80 x 24 cells of 12.8 x 32 pixels).
class ScreensTest : public gametest::GameTest {
protected:
    // GoogleTest runs the constructor before SetUp(), so the flag is already set there.
    ScreensTest() { windowed = true; }

    // Takes no step, so the picture shows the world exactly as the test left it, and a second call
    // shows the same state.
    sf::Image frame(const std::string& name) {
        qs::DisplayManager::getInstance().swapBuffers(); // and a cleared window to draw on
        qs::WorldManager::getInstance().draw();
        return qstest::captureWindow(name);
    }
    /// Pixels of the colour in the cells from (left, top) to (right, bottom), inclusive.
    static int cells(const sf::Image& image, int left, int top, int right, int bottom,
                     sf::Color color) {
        int n = 0;
        // Column edges are cut down to whole pixels: columns 37 to 43 cover x from 473 up to but
        // not including 563.
        for (int y = top * 32; y < (bottom + 1) * 32; y++)
            for (int x = static_cast<int>(left * 12.8f); x < static_cast<int>((right + 1) * 12.8f);
                 x++)
                if (image.getPixel(x, y) == color) n++;
        return n;
    }
};

TEST_F(ScreensTest, TitleInYellowOverTheStars) {
    populateWorld();
    const sf::Image image = frame("game-title");
    EXPECT_GT(cells(image, 10, 6, 70, 18, sf::Color::Yellow), 3000);
    EXPECT_GT(cells(image, 0, 0, 79, 23, sf::Color::White), 0); // stars
}

TEST_F(ScreensTest, PlayShowsShipScoreAndWipes) {
    populateWorld();
    key_event(qs::P, qs::KEY_PRESSED);
    step(2);
    const sf::Image image = frame("game-play");
    EXPECT_GT(cells(image, 37, 19, 43, 20, sf::Color::Cyan), 100) << "the ship at (40, 20)";
    EXPECT_GT(cells(image, 55, 0, 79, 2, sf::Color::Yellow), 200) << "Points";
    EXPECT_GT(cells(image, 0, 0, 25, 2, sf::Color::Yellow), 200) << "WIPE:";
    // The same rectangle held over 3000 yellow pixels with the title up.
    EXPECT_EQ(cells(image, 10, 6, 70, 18, sf::Color::Yellow), 0) << "no title";
}

TEST_F(ScreensTest, BossAboveTheShipWithItsFan) {
    populateWorld();
    key_event(qs::P, qs::KEY_PRESSED);
    gametest::viewObject("Points")->setValue(1001);
    step(30);
    ASSERT_EQ(gametest::countOf("Boss"), 1);
    const sf::Image image = frame("game-boss");
    // The rectangle follows the loaded sprite's width, rounded down to an even number of cells.
    const int w = qs::ResourceManager::getInstance().getSprite("boss")->getWidth();
    EXPECT_GT(cells(image, 40 - w / 2, 3, 40 + w / 2, 7, sf::Color::Red), 500)
        << "the boss at (40, 5)";
    EXPECT_GT(gametest::countOf("EnemyBullet"), 0);
}

TEST_F(ScreensTest, EndScreensInTheMiddle) {
    populateWorld();
    key_event(qs::P, qs::KEY_PRESSED);
    new GameOver(false);
    step();
    const sf::Image defeat = frame("game-defeat");
    EXPECT_GT(cells(defeat, 12, 8, 67, 16, sf::Color::Red), 3000);
    // The step carries out the deletion.
    qs::WorldManager::getInstance().markForDelete(gametest::objectsOf("GameOver")[0]);
    step();
    key_event(qs::P, qs::KEY_PRESSED); // the title came back
    new GameOver(true);
    step();
    EXPECT_EQ(cells(frame("game-victory"), 10, 6, 70, 18, sf::Color::Yellow), 0) << "no title";
    const sf::Image victory = frame("game-victory");
    EXPECT_GT(cells(victory, 12, 8, 67, 16, sf::Color::Green), 3000);
}

} // namespace
