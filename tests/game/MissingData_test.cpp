#include "GameTestSupport.h"

#include "Boss.h"
#include "GameOver.h"
#include "GameStart.h"
#include "setup.h"

using gametest::countOf;

namespace {

// Broken or missing data: the game starts and plays with the loaders' warnings.
class MissingDataTest : public gametest::GameTest {
protected:
    void loadGameResources() override {
        // A copy of the sprites with one file gone and one corrupt, and no sounds at all.
        ASSERT_EQ(std::system(
                      "rm -f sprites sounds && cp -rL " QS_BINARY_DIR "/sprites sprites && "
                      "rm sprites/boss-spr.txt && echo 'not a sprite' > sprites/vorrik-spr.txt && "
                      "head -c 40 " QS_BINARY_DIR
                      "/sprites/gameover-spr.txt > sprites/gameover-spr.txt"),
                  0);
        loadResources();
    }
};

TEST_F(MissingDataTest, TheGamePlaysOnWithWarnings) {
    populateWorld();
    key_event(qs::P, qs::KEY_PRESSED);
    left_held = true;
    held_keys = {qs::D};
    step(100);
    key_event(qs::SPACE, qs::KEY_PRESSED);
    if (qs::ViewObject* p_points = gametest::viewObject("Points")) p_points->setValue(1001);
    step(100);
    new Boss;
    step(60);
    // A defeat screen without its sprite goes on its first step and brings the title back.
    new GameOver(false);
    step();
    EXPECT_EQ(countOf("GameOver"), 0);
    EXPECT_TRUE(gametest::objectsOf("GameStart")[0]->isActive());
    qs::GameManager::getInstance().shutDown();

    const std::vector<std::string> log = qstest::readLines("quasset.log");
    auto mentions = [&](const std::string& text) {
        for (const std::string& line : log)
            if (line.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(mentions("Sprite 'boss' not found"));
    EXPECT_TRUE(mentions("Sprite 'vorrik' not found"));
    EXPECT_TRUE(mentions("Sprite 'gameover' not found"));
    EXPECT_TRUE(mentions("sounds/fire.wav"));
    EXPECT_TRUE(mentions("sounds/start-music.wav"));
    ASSERT_EQ(qs::GameManager::getInstance().startUp(), 0); // for the fixture's shut-down
}

} // namespace
