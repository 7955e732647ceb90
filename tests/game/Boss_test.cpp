/*
 * Runs the boss, its fans of shots and the score in a stepped game world and checks positions,
 * counts and points after exact numbers of steps. Objects made with new join the world by
 * themselves, and step() moves the loop on. Hits handed straight to the boss's handler take effect
 * at once, while deletions and the points they bring wait for the next step's update. Random draws
 * come from the C generator, which the fan test seeds to work out each shot.
 */
#include "GameTestSupport.h"

#include <cmath>

#include "Boss.h"
#include "Bullet.h"
#include "EventNuke.h"
#include "EventPhase.h"
#include "GameOver.h"
#include "Hero.h"
#include "Points.h"
#include "Vorrik.h"
#include "effects/EventView.h"

using gametest::countOf;
using gametest::objectsOf;

namespace {

class BossTest : public gametest::GameTest {};

// Maps a draw from 0 to 32767 onto 0 to 1, both ends included.
float fraction(int r) {
    return static_cast<float>(r) / 32767.0f;
}

TEST_F(BossTest, HoldsItsPlaceThroughTheWorldsMove) {
    Boss* p_boss = new Boss;
    EXPECT_EQ(p_boss->getPosition(), qs::Vector(40, 5));
    EXPECT_EQ(p_boss->getSolidness(), qs::HARD);
    EXPECT_EQ(p_boss->getHitPoints(), 400);
    p_boss->setPosition(qs::Vector(10, 15));
    p_boss->setVelocity(qs::Vector(1, 1));
    step();
    // The step puts it back, then its velocity takes it one cell on.
    EXPECT_EQ(p_boss->getPosition(), qs::Vector(41, 6));
    p_boss->setVelocity(qs::Vector(0, 0));
    step();
    EXPECT_EQ(p_boss->getPosition(), qs::Vector(40, 5));
}

TEST_F(BossTest, ItsHoldMoveHitsAShipInItsPlace) {
    Hero* p_hero = new Hero;
    p_hero->setPosition(qs::Vector(40, 6));
    new Boss;
    // The boss's move to (40, 5) on construction already hits the ship, before a step has run.
    EXPECT_EQ(countOf("GameOver"), 1);
    // Its first step's hold move meets the ship again, before the update deletes them both.
    step();
    EXPECT_EQ(countOf("Hero"), 0);
    EXPECT_EQ(countOf("Boss"), 0);
    EXPECT_EQ(countOf("GameOver"), 2);
}

TEST_F(BossTest, FansOfThirteenEveryTwentyFiveStepsFromThirtyTwoDraws) {
    Boss* p_boss = new Boss;
    std::vector<int> fans;
    for (int i = 1; i <= 50; i++) {
        const int before = countOf("EnemyBullet");
        // Seeded just before the step that fires, so that the fan's draws begin at the start of
        // the known sequence.
        if (i == 25) std::srand(1234);
        step();
        if (countOf("EnemyBullet") > before) {
            fans.push_back(i);
            EXPECT_EQ(countOf("EnemyBullet") - before, 13);
        }
        if (i == 25) {
            const std::vector<int> r = gametest::drawsAfterSeed(1234, 0, 33);
            std::srand(1234);
            for (int k = 0; k < 32; k++) std::rand();
            // The fan took exactly 32 draws: the generator's next value is the 33rd.
            const int next = qs::randomDraw();
            EXPECT_EQ(next, r[32]);

            // Draws 2 to 7 give six sideways offsets, each a fraction times its factor plus 0.05:
            // 0.5 with -10 gives -4.95.
            const float k_of[6] = {-10, -5, -1, 1, 5, 10};
            float o[6];
            for (int j = 0; j < 6; j++)
                o[j] = static_cast<float>(static_cast<double>(fraction(r[2 + j]) * k_of[j]) + 0.05);
            // Each offset serves a pair of shots, once as it is and once negated; the shot at
            // index 4 goes out from the middle.
            const float dx[13] = {o[0], -o[0], o[1], -o[1], 0,    o[2], -o[2],
                                  o[3], -o[3], o[4], -o[4], o[5], -o[5]};
            std::vector<qs::Object*> shots = objectsOf("EnemyBullet");
            ASSERT_EQ(shots.size(), 13u);
            int draw = 8;
            for (int s = 0; s < 13; s++) {
                // Made during the step event, then moved once by the update.
                const qs::Vector v = shots[s]->getVelocity();
                EXPECT_FLOAT_EQ(shots[s]->getPosition().getX(), 40 + dx[s] + 3 + v.getX())
                    << "shot " << s + 1;
                // The middle shot has a fixed velocity and takes no draws, so draw must not
                // advance for it.
                if (s == 4) {
                    EXPECT_EQ(v, qs::Vector(0, 0.2f));
                    continue;
                }
                const float vy =
                    static_cast<float>(static_cast<double>(fraction(r[draw])) * 0.2 + 0.1);
                // The first shot of each pair gets the negated fraction: u = 0.5 gives -0.45 for
                // it and 0.55 for its partner.
                const bool plus = s == 0 || s == 2 || s == 5 || s == 7 || s == 9 || s == 11;
                const float u = fraction(r[draw + 1]);
                const float vx = static_cast<float>(static_cast<double>(plus ? -u : u) + 0.05);
                draw += 2;
                EXPECT_FLOAT_EQ(v.getX(), vx) << "shot " << s + 1;
                EXPECT_FLOAT_EQ(v.getY(), vy) << "shot " << s + 1;
            }
            EXPECT_EQ(draw, 32);
        }
    }
    EXPECT_EQ(fans, (std::vector<int>{25, 50}));
    (void)p_boss;
}

TEST_F(BossTest, TheFourHundredAndFirstHitDestroysItForAThousand) {
    Points* p_points = new Points;
    Boss* p_boss = new Boss;
    Bullet* p_shot = new Bullet(qs::Vector(0, 20));
    qs::EventCollision hit(p_shot, p_boss, p_boss->getPosition());
    // 400 hits bring the hit points to 0, but the boss goes only when a hit finds them already at
    // 0.
    for (int i = 0; i < 400; i++) p_boss->eventHandler(&hit);
    EXPECT_EQ(p_boss->getHitPoints(), 0);
    step();
    EXPECT_EQ(countOf("Boss"), 1);
    const int before = p_points->getValue();
    p_boss->eventHandler(&hit);
    EXPECT_EQ(countOf("Explosion"), 1);
    ASSERT_EQ(countOf("GameOver"), 1);
    EXPECT_TRUE(static_cast<GameOver*>(objectsOf("GameOver")[0])->isVictory());
    // The end screen sweeps the score display in the same update that deletes the boss.
    qs::ViewObject* p_watch = new qs::ViewObject;
    // A plain view object with the score's tag starts at 0 and catches the 1000 points, which the
    // swept display can no longer show.
    p_watch->setViewString("Points");
    step();
    EXPECT_EQ(countOf("Boss"), 0);
    EXPECT_EQ(p_watch->getValue(), 1000);
    (void)before;
}

TEST_F(BossTest, TwoShotsOfAPairAtZeroMakeTwoVictoryScreens) {
    Boss* p_boss = new Boss;
    Bullet* p_shot = new Bullet(qs::Vector(0, 20));
    qs::EventCollision hit(p_shot, p_boss, p_boss->getPosition());
    // No update runs between the hits, so the boss is still there for the 402nd, and both it and
    // the 401st find 0 hit points.
    for (int i = 0; i < 402; i++) p_boss->eventHandler(&hit);
    EXPECT_EQ(countOf("GameOver"), 2);
    EXPECT_EQ(countOf("Explosion"), 2);
}

TEST_F(BossTest, ScoreRules) {
    Points* p_points = new Points;
    EXPECT_EQ(p_points->getValue(), 0);
    EXPECT_EQ(p_points->getType(), "ViewObject");
    EXPECT_EQ(p_points->getViewString(), "Points");
    EXPECT_EQ(p_points->getColor(), qs::YELLOW);
    EXPECT_EQ(p_points->getLocation(), qs::TOP_RIGHT);
    step(91); // loop steps 0, 30, 60 and 90
    EXPECT_EQ(p_points->getValue(), 4);
    Vorrik* p_enemy = new Vorrik;
    // The 10 points come when the enemy is deleted in the next step's update, 4 + 10 = 14.
    qs::WorldManager::getInstance().markForDelete(p_enemy);
    step();
    EXPECT_EQ(p_points->getValue(), 14);
    EventNuke nuke;
    qs::WorldManager::getInstance().onEvent(&nuke);
    // A nuke costs 200 and the score may go below zero: 14 - 200 = -186.
    EXPECT_EQ(p_points->getValue(), -186);
    qs::EventView other("WIPE: ", 50, true);
    qs::WorldManager::getInstance().onEvent(&other);
    EXPECT_EQ(p_points->getValue(), -186);
}

TEST_F(BossTest, PhaseOnlyAboveAThousandAndOnce) {
    Points* p_points = new Points;
    Hero* p_hero = new Hero;
    step(1); // step 0: +1
    // Set after step 0 has added its time point, so the next five steps leave exactly 1000, which
    // is not enough.
    p_points->setValue(1000);
    step(5);
    EXPECT_EQ(p_points->getPhase(), 1);
    EXPECT_EQ(countOf("Boss"), 0);
    p_points->setValue(1001);
    step();
    EXPECT_EQ(p_points->getPhase(), 2);
    EXPECT_EQ(countOf("Boss"), 1);
    p_points->setValue(5000);
    step(3);
    EXPECT_EQ(countOf("Boss"), 1);
    (void)p_hero;
}

TEST_F(BossTest, SweptEnemiesAddTenEach) {
    Points* p_points = new Points;
    new Hero;
    for (int i = 0; i < 11; i++) new Vorrik;
    // Above 1000, so the next step changes the phase and sweeps the enemies; each deletion adds
    // 10, and 11 * 10 = 110.
    p_points->setValue(1001);
    step_count = 1; // no time point in this step
    step();
    EXPECT_EQ(countOf("Vorrik"), 0);
    EXPECT_EQ(p_points->getValue(), 1001 + 110);
}

} // namespace
