/*
 * Checks the Vorrik enemy, its shots, explosions and the background stars by stepping a live world
 * and counting its objects by type. Where a constructor or handler draws random numbers, the test
 * works out the expected draws first and then sets the same seed again, so the code under test
 * takes the same numbers. Collisions are arranged by placing objects so that the next update
 * brings them together, or are handed directly to the event handlers.
 */
#include "GameTestSupport.h"

#include <cmath>

#include "Bullet.h"
#include "EnemyBullet.h"
#include "EventNuke.h"
#include "Explosion.h"
#include "Hero.h"
#include "Points.h"
#include "Star.h"
#include "Vorrik.h"
#include "media/ResourceManager.h"

using gametest::countOf;
using gametest::objectsOf;

namespace {

class VorrikTest : public gametest::GameTest {};

TEST_F(VorrikTest, PlacedBeyondTheRightEdgeInTheUpperHalfFromTwoDraws) {
    std::srand(7);
    const std::vector<int> draws = gametest::drawsAfterSeed(7, 0, 2);
    // Back to the start of the sequence, so that the constructor takes the two numbers already in
    // draws.
    std::srand(7);
    Vorrik* p_enemy = new Vorrik;
    // The first draw places x from 83 to 162, the second y from 4 to 11.
    EXPECT_EQ(p_enemy->getPosition(), qs::Vector(static_cast<float>(80 + draws[0] % 80) + 3.0f,
                                                 static_cast<float>(draws[1] % 8) + 4.0f));
    EXPECT_EQ(p_enemy->getVelocity(), qs::Vector(-1, 0));
    EXPECT_EQ(p_enemy->getType(), "Vorrik");
    EXPECT_EQ(p_enemy->getSolidness(), qs::HARD);
    // These enemies all stay in the world, so one may find its spot taken and move further right.
    // That is why x has no upper bound here, while the row keeps both.
    for (int i = 0; i < 30; i++) {
        const qs::Vector where = (new Vorrik)->getPosition();
        EXPECT_GE(where.getX(), 83);
        EXPECT_GE(where.getY(), 4);
        EXPECT_LE(where.getY(), 11);
    }
}

TEST_F(VorrikTest, StepsRightWhileTheSpotIsTaken) {
    std::srand(11);
    const std::vector<int> draws = gametest::drawsAfterSeed(11, 0, 2);
    const qs::Vector spot(static_cast<float>(80 + draws[0] % 80) + 3.0f,
                          static_cast<float>(draws[1] % 8) + 4.0f);
    // A hard block of 9 cells centred on the spot: the enemy (5 wide) must clear it.
    qs::Object* p_block = new qs::Object;
    // The box is relative to the object's position: 9 cells starting 4.5 to the left put the spot
    // in the middle.
    p_block->setBox(qs::Box(qs::Vector(-4.5f, -0.5f), 9, 1));
    p_block->setPosition(spot);
    std::srand(11);
    Vorrik* p_enemy = new Vorrik;
    // The distance the enemy moved from its drawn spot. The half widths, 4.5 and 2.5, add up to 7,
    // so it has to be about that far, and whole because the search goes cell by cell.
    const float clear = p_enemy->getPosition().getX() - spot.getX();
    EXPECT_EQ(p_enemy->getPosition().getY(), spot.getY());
    EXPECT_EQ(clear, std::floor(clear));
    EXPECT_TRUE(
        qs::WorldManager::getInstance().getCollisions(p_enemy, p_enemy->getPosition()).isEmpty());
    // A collision one cell further left proves that the enemy stopped at the first free place and
    // did not jump past it.
    EXPECT_FALSE(qs::WorldManager::getInstance()
                     .getCollisions(p_enemy, p_enemy->getPosition() - qs::Vector(1, 0))
                     .isEmpty());
}

TEST_F(VorrikTest, PairsEveryFiftyStepsAlsoBeyondTheRightEdge) {
    Vorrik* p_enemy = new Vorrik;
    // At one cell a step it is at x = 100 after 100 steps, outside the 80 columns all the while.
    p_enemy->setPosition(qs::Vector(200, 6)); // still beyond the right edge at step 100
    std::vector<int> fired;
    for (int i = 1; i <= 100; i++) {
        // Taken before the step, because the shots start from where the enemy stood before this
        // step's move.
        const qs::Vector before = p_enemy->getPosition();
        const int shots = countOf("EnemyBullet");
        step();
        if (countOf("EnemyBullet") > shots) {
            fired.push_back(i);
            if (i == 50) {
                std::vector<qs::Object*> pair = objectsOf("EnemyBullet");
                ASSERT_EQ(pair.size(), 2u);
                // Made during the step event, before the world's update moved anything.
                for (int k = 0; k < 2; k++) {
                    // The pair starts 5.5 and 6.5 cells to the right of the enemy, then moves once
                    // by its own velocity in the same step. From x = 151 that gives 156.55 and
                    // 157.45, and from row 6 both come to 6.1.
                    const qs::Vector expected =
                        before + qs::Vector(5.5f + k, 0) + pair[k]->getVelocity();
                    EXPECT_NEAR(pair[k]->getPosition().getX(), expected.getX(), 1e-4) << k;
                    EXPECT_NEAR(pair[k]->getPosition().getY(), expected.getY(), 1e-4) << k;
                }
                EXPECT_EQ(pair[0]->getVelocity(), qs::Vector(0.05f, 0.1f));
                EXPECT_EQ(pair[1]->getVelocity(), qs::Vector(-0.05f, 0.1f));
                EXPECT_EQ(pair[0]->getSolidness(), qs::SOFT);
                // 49 moves have been made before step 50: 200 - 49 = 151.
                EXPECT_EQ(before.getX(), 151);
            }
        }
    }
    EXPECT_EQ(fired, (std::vector<int>{50, 100}));
    // Shots that never meet the world get no out event: they stay until swept.
    step(40);
    // The next pair is not due before step 150, so four means that both earlier pairs are still
    // there.
    EXPECT_EQ(countOf("EnemyBullet"), 4);
}

TEST_F(VorrikTest, LeavingOnTheLeftComesBackFromTheRight) {
    Vorrik* p_enemy = new Vorrik;
    bool wrapped = false;
    float last_x = p_enemy->getPosition().getX();
    // A lone enemy starts at x = 162 at most and moves one cell a step, so 200 steps take it past
    // the left edge.
    for (int i = 0; i < 200 && !wrapped; i++) {
        step();
        // The enemy only moves left, so a larger x can only come from the wrap. The loop then
        // stops with the new place in last_x.
        wrapped = p_enemy->getPosition().getX() > last_x;
        last_x = p_enemy->getPosition().getX();
    }
    EXPECT_TRUE(wrapped);
    EXPECT_GE(last_x, 83);
    EXPECT_EQ(countOf("Vorrik"), 1);
}

TEST_F(VorrikTest, AShotDestroysItForTenPointsAndAReplacement) {
    Points* p_points = new Points;
    Vorrik* p_enemy = new Vorrik;
    const qs::Vector where(30, 8);
    qs::WorldManager::getInstance().moveObject(p_enemy, where);
    // The enemy moves first, to (29, 8); the shot flies up into it.
    Bullet* p_shot = new Bullet(qs::Vector(27, 10));
    // One step takes the shot from y = 10 to 8.8, in column 27, which the five-cell enemy around x
    // = 29 covers.
    p_shot->setVelocity(qs::Vector(0, -1.2f));
    step();
    EXPECT_EQ(countOf("Bullet"), 0);
    EXPECT_EQ(countOf("Vorrik"), 1);
    // The count alone would not tell the old enemy from its replacement. The old pointer is only
    // compared, never followed, as its object is gone by now.
    EXPECT_NE(objectsOf("Vorrik")[0], p_enemy);
    ASSERT_EQ(countOf("Explosion"), 1);
    EXPECT_EQ(objectsOf("Explosion")[0]->getPosition(), where - qs::Vector(1, 0));
    EXPECT_EQ(p_points->getValue(), 1 + 10); // step 0 counts one
}

// Shots that meet an enemy already shot down, before the update deletes it, replace it no
// more: the number of enemies stays what it was.
TEST_F(VorrikTest, APairOfShotsReplacesAnEnemyOnce) {
    Vorrik* p_enemy = new Vorrik;
    qs::WorldManager::getInstance().moveObject(p_enemy, qs::Vector(30, 8));
    for (float x : {26.5f, 27.5f}) new Bullet(qs::Vector(x, 8)); // still, so each meets it twice
    step();
    EXPECT_EQ(countOf("Vorrik"), 1);
    EXPECT_EQ(countOf("Explosion"), 1);
    EXPECT_EQ(countOf("Bullet"), 0);
}

TEST_F(VorrikTest, TouchingTheShipEndsTheGame) {
    Hero* p_hero = new Hero;
    Vorrik* p_enemy = new Vorrik;
    // Two cells to the right of the ship, the enemy's own move to the left brings it into contact.
    qs::WorldManager::getInstance().moveObject(p_enemy, p_hero->getPosition() + qs::Vector(2, 0));
    step();
    EXPECT_EQ(countOf("Hero"), 0);
    // Unlike an enemy that is shot, one that rams the ship leaves no replacement behind.
    EXPECT_EQ(countOf("Vorrik"), 0);
    ASSERT_EQ(countOf("GameOver"), 1);
}

TEST_F(VorrikTest, EnemiesAndEnemyShotsIgnoreEachOther) {
    Vorrik* p_a = new Vorrik;
    Vorrik* p_b = new Vorrik;
    // The events are built by hand and passed straight to the handlers, so the objects need not
    // really overlap. A return of 1 means handled, 0 not handled.
    qs::EventCollision both(p_a, p_b, qs::Vector(30, 8));
    EXPECT_EQ(p_a->eventHandler(&both), 1);
    EnemyBullet* p_shot = new EnemyBullet(qs::Vector(27, 8));
    qs::EventCollision with_shot(p_a, p_shot, qs::Vector(30, 8));
    EXPECT_EQ(p_a->eventHandler(&with_shot), 1);
    EXPECT_EQ(p_shot->eventHandler(&with_shot), 1);
    EventNuke nuke;
    EXPECT_EQ(p_a->eventHandler(&nuke), 0);
    // Any deletion the handlers had marked would be carried out in this step, so the unchanged
    // counts show that there was none.
    step();
    EXPECT_EQ(countOf("Vorrik"), 2);
    EXPECT_EQ(countOf("EnemyBullet"), 1);
    EXPECT_EQ(countOf("GameOver"), 0);
}

TEST_F(VorrikTest, EnemyShotTouchingTheShipEndsTheGame) {
    Hero* p_hero = new Hero;
    EnemyBullet* p_shot = new EnemyBullet(p_hero->getPosition() - qs::Vector(3, 3));
    // Starting three rows above the ship and falling one row a step, the shot is level with it by
    // the third step.
    p_shot->setVelocity(qs::Vector(0, 1));
    step(3);
    EXPECT_EQ(countOf("Hero"), 0);
    EXPECT_EQ(countOf("EnemyBullet"), 0);
    EXPECT_EQ(countOf("GameOver"), 1);
}

TEST_F(VorrikTest, ExplosionLivesOneStepPerFrame) {
    const int frames = qs::ResourceManager::getInstance().getSprite("explosion")->getFrameCount();
    // With a single frame, the check after frames - 1 steps would take no step at all and prove
    // nothing.
    ASSERT_GT(frames, 1);
    Explosion* p_explosion = new Explosion;
    EXPECT_EQ(p_explosion->getStepsLeft(), frames);
    EXPECT_EQ(p_explosion->getSolidness(), qs::SPECTRAL);
    step(frames - 1);
    EXPECT_EQ(countOf("Explosion"), 1);
    step();
    EXPECT_EQ(countOf("Explosion"), 0);
}

TEST_F(VorrikTest, StarsDrawSpeedRowAndColumnThenWrapWithThreeMore) {
    std::srand(5);
    const std::vector<int> r = gametest::drawsAfterSeed(5, 0, 6);
    std::srand(5);
    Star* p_star = new Star;
    // The order of the draws matters: speed, then row, then column. A first draw of 0 gives a
    // velocity of -1/2, one of 8 gives -1/10.
    EXPECT_EQ(p_star->getVelocity(), qs::Vector(-1.0f / static_cast<float>(r[0] % 9 + 2), 0));
    EXPECT_EQ(p_star->getPosition(),
              qs::Vector(static_cast<float>(r[2] % 80), static_cast<float>(r[1] % 24)));
    EXPECT_EQ(p_star->getAltitude(), 0);
    EXPECT_EQ(p_star->getSolidness(), qs::SPECTRAL);
    // Drift out on the left: the out event brings it back beyond the right edge.
    p_star->setPosition(qs::Vector(0, 3));
    // One step takes the star from x = 0 to -1, out of the world.
    p_star->setVelocity(qs::Vector(-1, 0));
    std::srand(9);
    // The wrap draws in another order than the constructor: row, column, then speed. The new x
    // lies from 80 to 99. Any other draw made in this step before the star's own would shift these
    // values.
    const std::vector<int> w = gametest::drawsAfterSeed(9, 0, 3);
    std::srand(9);
    step();
    EXPECT_EQ(p_star->getPosition(),
              qs::Vector(80.0f + static_cast<float>(w[1] % 20), static_cast<float>(w[0] % 24)));
    EXPECT_EQ(p_star->getVelocity(), qs::Vector(-1.0f / static_cast<float>(w[2] % 9 + 2), 0));
}

TEST_F(VorrikTest, StarSpeedsAreHalfToATenthOfACell) {
    // Indexed by the divisor itself, 2 to 10; entries 0 and 1 stay unused.
    std::vector<bool> seen(11, false);
    for (int i = 0; i < 300; i++) {
        const float speed = -(new Star)->getVelocity().getX();
        // Rounding removes the float error of the two divisions. The assertions below also keep
        // the index inside the vector.
        const int divisor = static_cast<int>(std::lround(1.0f / speed));
        ASSERT_GE(divisor, 2);
        ASSERT_LE(divisor, 10);
        seen[divisor] = true;
    }
    // 300 stars over nine divisors make about 33 for each, so a missing one points to a wrong
    // range and hardly to chance.
    for (int d = 2; d <= 10; d++) EXPECT_TRUE(seen[d]) << d;
}

// A shot that meets an enemy already swept away, in the update that deletes it, brings no
// replacement: nothing of the play outlives the end screen's sweep or the boss phase's.
TEST_F(VorrikTest, SweptEnemiesHitBeforeTheyGoAreNotReplaced) {
    // Both sweeps run through the same scene: first the end screen after an enemy rams the ship,
    // then the boss phase that the points bring on.
    for (bool boss_phase : {false, true}) {
        Hero* p_hero = new Hero;
        Points* p_points = new Points;
        auto& world = qs::WorldManager::getInstance();
        // In the line of the shot made below, which would normally destroy this enemy and bring a
        // new one.
        world.moveObject(new Vorrik, qs::Vector(30, 8));
        if (boss_phase)
            p_points->setValue(1001);
        else
            world.moveObject(new Vorrik, p_hero->getPosition() + qs::Vector(6, 0)); // rams it
        // Made last, so it moves after the enemies in the update.
        Bullet* p_shot = new Bullet(qs::Vector(27, 10));
        p_shot->setVelocity(qs::Vector(0, -1.2f));
        step();
        EXPECT_EQ(countOf(boss_phase ? "Boss" : "GameOver"), 1) << boss_phase;
        EXPECT_EQ(countOf("Bullet"), 0) << boss_phase;
        EXPECT_EQ(countOf("Vorrik"), 0) << boss_phase;
        // A full restart removes this round's objects, so the next round counts from an empty
        // world. After the last round it leaves the engine running for the fixture's shut-down.
        qs::GameManager::getInstance().shutDown();
        ASSERT_EQ(qs::GameManager::getInstance().startUp(), 0);
        loadGameResources();
    }
}

} // namespace
