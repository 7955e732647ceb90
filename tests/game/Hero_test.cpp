/*
 * Checks the player's ship: its bounds, shots, nukes and music, and what its end leaves behind,
 * with the mouse reticle along the way. Input set in held_keys and left_held is repeated by each
 * step, while single presses go through key_event and mouse_event between steps. The ship's move
 * and fire waits run down on step events, so a test of ignored input first runs enough steps for
 * the wait to be over.
 */
#include "GameTestSupport.h"

#include <sstream>

#include "Boss.h"
#include "Bullet.h"
#include "EnemyBullet.h"
#include "EventPhase.h"
#include "GameStart.h"
#include "Hero.h"
#include "Reticle.h"
#include "Vorrik.h"
#include "effects/Particle.h"
#include "effects/particles.h"

using gametest::countOf;
using gametest::objectsOf;

namespace {

class HeroTest : public gametest::GameTest {};

TEST_F(HeroTest, StartsAtTheBottomCentreWithItsSettings) {
    Hero* p_hero = new Hero;
    EXPECT_EQ(p_hero->getPosition(), qs::Vector(40, 20));
    EXPECT_EQ(p_hero->getType(), "Hero");
    EXPECT_EQ(p_hero->getSolidness(), qs::HARD);
    EXPECT_EQ(p_hero->getAltitude(), 2);
    EXPECT_EQ(p_hero->getWipesLeft(), 5);
    EXPECT_EQ(p_hero->getAnimation().getSprite()->getLabel(), "ship");
    ASSERT_NE(p_hero->getMusic(), nullptr);
    EXPECT_EQ(p_hero->getMusic()->getLabel(), "InGameBGM");
    EXPECT_EQ(p_hero->getMusic()->getMusic()->getStatus(), sf::SoundSource::Playing);
}

// Held keys move the ship one cell every second step, up to strict bounds on both axes.
TEST_F(HeroTest, HeldKeysReachStrictBounds) {
    struct Case {
        qs::Key key;
        qs::Vector end;
    };
    for (const Case& c : {Case{qs::A, {4, 20}}, Case{qs::D, {78, 20}}, Case{qs::W, {40, 4}},
                          Case{qs::S, {40, 22}}}) {
        Hero* p_hero = new Hero;
        held_keys = {c.key};
        // At one cell every second step, 200 steps allow 100 moves. The longest way, from column
        // 40 to 78, takes 38 moves or 76 steps, so the ship reaches its bound well before the end.
        step(200);
        EXPECT_EQ(p_hero->getPosition(), c.end) << "key " << c.key;
        qs::WorldManager::getInstance().markForDelete(p_hero);
        held_keys.clear();
        step();
    }
}

TEST_F(HeroTest, FirstMoveOnTheSecondStepAndOneCountdownForBothAxes) {
    Hero* p_hero = new Hero;
    held_keys = {qs::D, qs::W};
    step();
    EXPECT_EQ(p_hero->getPosition(), qs::Vector(40, 20));
    step();
    EXPECT_EQ(p_hero->getPosition(),
              qs::Vector(41, 20)); // D came first; W found the countdown reset
    step();
    EXPECT_EQ(p_hero->getPosition(), qs::Vector(41, 20));
    step();
    EXPECT_EQ(p_hero->getPosition(), qs::Vector(42, 20));
}

TEST_F(HeroTest, OnlyHeldReportsMoveAndOnlyPressesNuke) {
    Hero* p_hero = new Hero;
    // The move wait takes two steps. After three it is over, so the ship stays put because of the
    // kind of report and not because of the wait.
    step(3);
    key_event(qs::D, qs::KEY_PRESSED);
    key_event(qs::D, qs::KEY_RELEASED);
    key_event(qs::SPACE, qs::KEY_DOWN);
    EXPECT_EQ(p_hero->getPosition(), qs::Vector(40, 20));
    EXPECT_EQ(p_hero->getWipesLeft(), 5);
}

TEST_F(HeroTest, HeldButtonFiresAPairOnTheFifthStepThenEveryFifth) {
    Hero* p_hero = new Hero;
    left_held = true;
    std::vector<int> pairs_by_step;
    for (int i = 1; i <= 15; i++) {
        // No shot leaves the screen while this counts: the first pair, fired in step 5 from row
        // 20, needs about 17 steps at 1.2 rows each. A rise in the count therefore means a new
        // pair.
        const int before = countOf("Bullet");
        step();
        if (countOf("Bullet") > before) pairs_by_step.push_back(i);
    }
    EXPECT_EQ(pairs_by_step, (std::vector<int>{5, 10, 15}));
    (void)p_hero;
}

TEST_F(HeroTest, ShotsStandBesideTheShipAndFlyUp) {
    new Hero;
    step(5);
    mouse_event(qs::PRESSED, qs::LEFT);
    std::vector<qs::Object*> shots = objectsOf("Bullet");
    ASSERT_EQ(shots.size(), 2u);
    // No update has run since the press, so these are the starting places, half a column to each
    // side of column 40, the right one first.
    EXPECT_EQ(shots[0]->getPosition(), qs::Vector(40.5f, 20));
    EXPECT_EQ(shots[1]->getPosition(), qs::Vector(39.5f, 20));
    for (qs::Object* p_shot : shots) {
        EXPECT_EQ(p_shot->getVelocity(), qs::Vector(0, -1.2f));
        EXPECT_EQ(p_shot->getSolidness(), qs::SOFT);
    }
    step();
    // One step gives 20 - 1.2 = 18.8. The 20 steps that follow would carry the shots to 18.8 - 24
    // = -5.2, above row 0.
    EXPECT_FLOAT_EQ(shots[0]->getPosition().getY(), 18.8f);
    // They fly out of the top and are gone.
    step(20);
    EXPECT_EQ(countOf("Bullet"), 0);
}

TEST_F(HeroTest, ClicksAndOtherButtonsFireNothing) {
    new Hero;
    // Six steps are past the five-step fire wait, so only the button or the action can hold the
    // gun back.
    step(6);
    mouse_event(qs::CLICKED, qs::LEFT);
    mouse_event(qs::PRESSED, qs::RIGHT);
    mouse_event(qs::MOVED, qs::LEFT);
    EXPECT_EQ(countOf("Bullet"), 0);
}

TEST_F(HeroTest, NukesRemoveEnemyShotsOnlyAndCostPointsAndWipes) {
    GameStart* p_title = new GameStart;
    key_event(qs::P, qs::KEY_PRESSED);
    Hero* p_hero = static_cast<Hero*>(objectsOf("Hero").at(0));
    new EnemyBullet(qs::Vector(10, 10));
    new EnemyBullet(qs::Vector(20, 10));
    new Bullet(qs::Vector(30, 15));
    step();
    const int points = gametest::viewObject("Points")->getValue();
    key_event(qs::SPACE, qs::KEY_PRESSED);
    step();
    EXPECT_EQ(countOf("EnemyBullet"), 0);
    EXPECT_EQ(countOf("Bullet"), 1);
    EXPECT_EQ(countOf("Vorrik"), 11);
    EXPECT_EQ(p_hero->getWipesLeft(), 4);
    EXPECT_EQ(gametest::viewObject("WIPE: ")->getValue(), 4);
    EXPECT_EQ(gametest::viewObject("Points")->getValue(), points - 200);

    // Four wipes are left, so four of the six presses cost 200 each and the last two do nothing:
    // 200 + 800 = 1000. No step runs in between, so the score changes by the nukes alone.
    for (int i = 0; i < 6; i++) key_event(qs::SPACE, qs::KEY_PRESSED);
    EXPECT_EQ(p_hero->getWipesLeft(), 0);
    EXPECT_EQ(gametest::viewObject("WIPE: ")->getValue(), 0);
    EXPECT_EQ(gametest::viewObject("Points")->getValue(), points - 1000);
    (void)p_title;
}

TEST_F(HeroTest, QRemovesTheShipAtOnce) {
    new Hero;
    key_event(qs::Q, qs::KEY_DOWN);
    step();
    EXPECT_EQ(countOf("Hero"), 1);
    key_event(qs::Q, qs::KEY_PRESSED);
    step();
    EXPECT_EQ(countOf("Hero"), 0);
    EXPECT_EQ(countOf("GameOver"), 0);
}

TEST_F(HeroTest, BossPhaseSweepsEnemiesAndTheirShotsAndBringsTheBoss) {
    Hero* p_hero = new Hero;
    for (int i = 0; i < 3; i++) new Vorrik;
    new EnemyBullet(qs::Vector(5, 5));
    new Bullet(qs::Vector(5, 15));
    // Taken now because the boss phase gives the ship another music, and getMusic would then
    // return that one.
    qs::Music* p_game_music = p_hero->getMusic();

    // Name and number must both fit: these two phases are answered with 1 but bring no boss.
    for (const EventPhase& other : {EventPhase("boss", 3), EventPhase("fight", 2)}) {
        EXPECT_EQ(p_hero->eventHandler(&other), 1);
        EXPECT_EQ(countOf("Boss"), 0);
    }
    EventPhase boss_phase("boss", 2);
    qs::WorldManager::getInstance().onEvent(&boss_phase);
    EXPECT_EQ(countOf("Boss"), 1);
    // The boss is there at once, but the swept enemies and shots are counted only after the
    // world's update has removed them.
    step();
    EXPECT_EQ(countOf("Vorrik"), 0);
    EXPECT_EQ(countOf("EnemyBullet"), 0);
    EXPECT_EQ(countOf("Bullet"), 1);
    EXPECT_EQ(p_game_music->getMusic()->getStatus(), sf::SoundSource::Paused);
    ASSERT_NE(p_hero->getMusic(), nullptr);
    EXPECT_EQ(p_hero->getMusic()->getLabel(), "Boss1BattleBGM");
    EXPECT_EQ(p_hero->getMusic()->getMusic()->getStatus(), sf::SoundSource::Playing);
}

TEST_F(HeroTest, DestructionStopsTheMusic) {
    Hero* p_hero = new Hero;
    qs::Music* p_music = p_hero->getMusic();
    qs::WorldManager::getInstance().markForDelete(p_hero);
    step();
    EXPECT_EQ(p_music->getMusic()->getStatus(), sf::SoundSource::Stopped);
}

TEST_F(HeroTest, ReticleFollowsOnlyMouseMoves) {
    Reticle* p_reticle = new Reticle;
    EXPECT_EQ(p_reticle->getPosition(), qs::Vector(40, 12));
    qs::EventMouse event;
    event.setMousePosition(qs::Vector(7, 3));
    for (qs::MouseAction action : {qs::CLICKED, qs::PRESSED}) {
        event.setMouseAction(action);
        EXPECT_EQ(p_reticle->eventHandler(&event), 0);
    }
    EXPECT_EQ(p_reticle->getPosition(), qs::Vector(40, 12));
    event.setMouseAction(qs::MOVED);
    EXPECT_EQ(p_reticle->eventHandler(&event), 1);
    EXPECT_EQ(p_reticle->getPosition(), qs::Vector(7, 3));
}

// The ship's end leaves four spark bursts where it was: scales 2, 2, 3 and 3, in that order.
TEST_F(HeroTest, DestructionLeavesFourSparkBurstsInOrder) {
    auto sparks = [] {
        std::ostringstream text;
        for (qs::Object* p_o : objectsOf("Particle")) {
            const auto* p_particle = static_cast<qs::Particle*>(p_o);
            text << p_o->getPosition().getX() << "," << p_o->getPosition().getY() << " "
                 << p_o->getVelocity().getX() << "," << p_o->getVelocity().getY() << " "
                 << p_o->getShape().getSize() << " " << p_particle->getAge() << "\n";
        }
        return text.str();
    };
    const qs::Vector where(30, 10);
    // The same seed makes both runs draw the same random numbers, so a burst that is missing or
    // has another scale changes the text. Colours are not part of it.
    std::srand(77);
    qs::addParticles(qs::SPARKS, where, 2.0f, qs::BLUE);
    qs::addParticles(qs::SPARKS, where, 2.0f, qs::YELLOW);
    qs::addParticles(qs::SPARKS, where, 3.0f, qs::RED);
    qs::addParticles(qs::SPARKS, where, 3.0f, qs::RED);
    const std::string expected = sparks();
    for (qs::Object* p_o : objectsOf("Particle"))
        qs::WorldManager::getInstance().markForDelete(p_o);
    qs::WorldManager::getInstance().update();
    ASSERT_EQ(countOf("Particle"), 0);

    Hero* p_hero = new Hero;
    p_hero->setPosition(where);
    // Seeded after the ship is built and placed, so nothing drawn there can shift the bursts. The
    // plain delete runs the destructor at once, with no update to move or age the sparks before
    // they are read.
    std::srand(77);
    delete p_hero;
    EXPECT_EQ(sparks(), expected);
    // Two empty texts would also have compared equal.
    EXPECT_FALSE(expected.empty());
}

} // namespace
