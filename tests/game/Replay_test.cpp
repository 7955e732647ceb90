#include "GameTestSupport.h"

#include <sstream>

#include "GameStart.h"
#include "Hero.h"
#include "core/LogManager.h"
#include "setup.h"

using gametest::countOf;

namespace {

// Scripted play from the title: a fixed seed and the same input give the same world.
class ReplayTest : public gametest::GameTest {
protected:
    ReplayTest() { config_extra = "random_seed:4242,"; }

    /// Every object's type and position in the world's order, and the score.
    std::string playAndDescribe(int steps) {
        populateWorld();
        for (int i = 0; i < steps; i++) {
            if (i == 3) key_event(qs::P, qs::KEY_PRESSED);
            if (i == 10) left_held = true;
            if (i == 40) held_keys = {qs::D};
            if (i == 120) held_keys = {qs::A, qs::W};
            if (i == 200) key_event(qs::SPACE, qs::KEY_PRESSED);
            if (i == 260) held_keys = {qs::S};
            step();
        }
        std::ostringstream world;
        const qs::ObjectList all = qs::WorldManager::getInstance().getAllObjects(true);
        for (int i = 0; i < all.getCount(); i++)
            world << all[i]->getType() << " " << all[i]->getPosition().getX() << " "
                  << all[i]->getPosition().getY() << "\n";
        const qs::ViewObject* p_points = gametest::viewObject("Points");
        world << "points " << (p_points ? p_points->getValue() : -1) << "\n";
        return world.str();
    }
    void restart() {
        qs::GameManager::getInstance().shutDown();
        ASSERT_EQ(qs::GameManager::getInstance().startUp(), 0);
        step_count = 0;
        held_keys.clear();
        left_held = false;
        loadGameResources();
    }
};

TEST_F(ReplayTest, TwoRunsEndInTheSameWorld) {
    const std::string first = playAndDescribe(400);
    // The run did something: the ship flew, shot and spent a wipe among enemies and their shots.
    EXPECT_EQ(countOf("Hero"), 1);
    EXPECT_EQ(static_cast<Hero*>(gametest::objectsOf("Hero")[0])->getWipesLeft(), 4);
    EXPECT_EQ(countOf("Vorrik"), 11);
    EXPECT_GT(countOf("EnemyBullet"), 0);
    EXPECT_GT(countOf("Bullet"), 0);
    restart();
    const std::string second = playAndDescribe(400);
    EXPECT_EQ(first, second);
    restart();
    config_extra = "";
    EXPECT_NE(playAndDescribe(401), first);
}

} // namespace
