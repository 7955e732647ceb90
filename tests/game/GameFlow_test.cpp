/*
 * Plays whole games through the engine, from title to end screen and back, and checks what stands
 * in the world and which music sounds after each stage. Keys go through the input manager or,
 * where a test wants the answer itself, straight to an object's handler. Objects made with new
 * belong to the world, and the tests find them again by type name. Marked objects are removed in
 * the world's update, so counts of swept objects are read after a step.
 */
#include "GameTestSupport.h"

#include <SFML/Audio/Music.hpp>

#include "Boss.h"
#include "Bullet.h"
#include "EnemyBullet.h"
#include "Explosion.h"
#include "GameOver.h"
#include "GameStart.h"
#include "Hero.h"
#include "Points.h"
#include "Star.h"
#include "Vorrik.h"
#include "media/ResourceManager.h"
#include "setup.h"

using gametest::countOf;
using gametest::objectsOf;

namespace {

class GameFlowTest : public gametest::GameTest {
protected:
    // Looks the title up afresh on each call, active or not, since objectsOf includes inactive
    // objects. The cast is unchecked and rests on the type name, and at(0) throws if the world
    // holds no title.
    GameStart* title() { return static_cast<GameStart*>(objectsOf("GameStart").at(0)); }
    sf::SoundSource::Status status(const std::string& music) {
        return qs::ResourceManager::getInstance().getMusic(music)->getMusic()->getStatus();
    }
    // An end screen lives for one pass of its animation: its frames times the steps each frame is
    // held. Ten frames at a slowdown of 6, for instance, give 60 steps.
    int endScreenSteps(const std::string& sprite) {
        const qs::Sprite* p_sprite = qs::ResourceManager::getInstance().getSprite(sprite);
        return p_sprite->getFrameCount() * p_sprite->getSlowdown();
    }
};

TEST_F(GameFlowTest, TheResourceTableLoadsEveryFile) {
    const char* sprites[] = {"vrin",         "boss",      "vorrik",    "ship",     "bullet",
                             "enemy-bullet", "explosion", "gamestart", "gameover", "win"};
    for (const char* label : sprites)
        EXPECT_NE(qs::ResourceManager::getInstance().getSprite(label), nullptr) << label;
    const char* sounds[] = {"fire", "explode", "nuke", "game over", "enemydead", "enemyhit"};
    for (const char* label : sounds)
        EXPECT_NE(qs::ResourceManager::getInstance().getSound(label), nullptr) << label;
    const char* musics[] = {"GameDead",  "start music", "gameplay",
                            "InGameBGM", "VictoryBGM",  "Boss1BattleBGM"};
    for (const char* label : musics)
        EXPECT_NE(qs::ResourceManager::getInstance().getMusic(label), nullptr) << label;
}

// The sizes are collision boxes on an 80 x 24 screen, and the lifetimes are frame counts.
TEST_F(GameFlowTest, SpritesFitTheScreenAndThePlay) {
    auto& rm = qs::ResourceManager::getInstance();
    EXPECT_LE(rm.getSprite("ship")->getHeight(), 3);
    EXPECT_LE(rm.getSprite("ship")->getWidth(), 7);
    EXPECT_EQ(rm.getSprite("bullet")->getWidth(), 1);
    EXPECT_EQ(rm.getSprite("enemy-bullet")->getWidth(), 1);
    // The boss at (40, 5) must leave the ship room below it (the ship's top row is 4).
    EXPECT_LE(rm.getSprite("boss")->getHeight(), 6);
    EXPECT_LE(rm.getSprite("vorrik")->getHeight(), 2);
    for (const char* screen : {"gamestart", "gameover", "win"}) {
        EXPECT_LE(rm.getSprite(screen)->getWidth(), 80) << screen;
        EXPECT_LE(rm.getSprite(screen)->getHeight(), 22) << screen;
    }
    EXPECT_GE(rm.getSprite("explosion")->getFrameCount(), 4);
    EXPECT_GE(endScreenSteps("gameover"), 60);
    EXPECT_LE(endScreenSteps("gameover"), 300);
    EXPECT_GE(endScreenSteps("win"), 60);
}

TEST_F(GameFlowTest, PopulateWorldMakesSixteenStarsAndTheTitle) {
    populateWorld();
    EXPECT_EQ(countOf("Star"), 16);
    ASSERT_EQ(countOf("GameStart"), 1);
    EXPECT_EQ(title()->getPosition(), qs::Vector(40, 12));
    EXPECT_EQ(title()->getLocation(), qs::CENTER_CENTER);
    EXPECT_EQ(title()->getAltitude(), 4);
    EXPECT_EQ(title()->getSolidness(), qs::SPECTRAL);
    EXPECT_EQ(status("start music"), sf::SoundSource::Playing);
}

TEST_F(GameFlowTest, PStartsOneGameAndPausesTheTitleMusic) {
    populateWorld();
    key_event(qs::P, qs::KEY_PRESSED);
    key_event(qs::P, qs::KEY_DOWN); // the same step's held report finds the title inactive
    EXPECT_EQ(countOf("Hero"), 1);
    EXPECT_EQ(countOf("Vorrik"), 11);
    EXPECT_EQ(countOf("ViewObject"), 2);
    ASSERT_NE(gametest::viewObject("Points"), nullptr);
    qs::ViewObject* p_wipes = gametest::viewObject("WIPE: ");
    ASSERT_NE(p_wipes, nullptr);
    EXPECT_EQ(p_wipes->getValue(), 5);
    EXPECT_EQ(p_wipes->getColor(), qs::YELLOW);
    EXPECT_EQ(p_wipes->getLocation(), qs::TOP_LEFT);
    EXPECT_FALSE(title()->isActive());
    EXPECT_EQ(status("start music"), sf::SoundSource::Paused);
    EXPECT_EQ(status("InGameBGM"), sf::SoundSource::Playing);
}

TEST_F(GameFlowTest, QOnTheTitleEndsTheLoopAndOtherKeysDoNothing) {
    populateWorld();
    // The title answers 1 to a keyboard event even when the key means nothing to it, and 0 to a
    // step event, so the return value alone does not show that a game began or ended.
    for (qs::KeyboardAction action : {qs::KEY_PRESSED, qs::KEY_RELEASED, qs::KEY_DOWN}) {
        qs::EventKeyboard other;
        other.setKey(qs::X);
        other.setKeyboardAction(action);
        EXPECT_EQ(title()->eventHandler(&other), 1);
    }
    qs::EventStep not_keyboard(0);
    EXPECT_EQ(title()->eventHandler(&not_keyboard), 0);
    EXPECT_FALSE(qs::GameManager::getInstance().getGameOver());
    EXPECT_EQ(countOf("Hero"), 0);
    key_event(qs::Q, qs::KEY_RELEASED);
    EXPECT_TRUE(qs::GameManager::getInstance().getGameOver());
}

TEST_F(GameFlowTest, DefeatSweepsThePlayAndTheTitleReturnsWithItsMusicFromTheStart) {
    populateWorld();
    key_event(qs::P, qs::KEY_PRESSED);
    new Bullet(qs::Vector(10, 10));
    new EnemyBullet(qs::Vector(10, 10));
    new Explosion;
    new Boss;
    step(40);
    qs::Music* p_title_music = title()->getMusic();

    GameOver* p_over = new GameOver(false);
    EXPECT_FALSE(p_over->isVictory());
    EXPECT_EQ(p_over->getType(), "GameOver");
    EXPECT_EQ(p_over->getPosition(), qs::Vector(40, 12));
    EXPECT_EQ(p_over->getAnimation().getSprite()->getLabel(), "gameover");
    EXPECT_EQ(status("GameDead"), sf::SoundSource::Playing);
    step();
    for (const char* gone : {"Vorrik", "Bullet", "ViewObject", "EnemyBullet", "Hero", "Boss"})
        EXPECT_EQ(countOf(gone), 0) << gone;
    EXPECT_EQ(countOf("Star"), 16);
    EXPECT_EQ(countOf("GameStart"), 1);
    EXPECT_EQ(countOf("GameOver"), 1);

    const int lifetime = endScreenSteps("gameover");
    // One step has already run since the screen appeared, so lifetime - 2 more leave exactly one.
    // With a lifetime of 60 that is 1 + 58 + 1: still there after step 59, gone after step 60.
    step(lifetime - 2);
    EXPECT_EQ(countOf("GameOver"), 1);
    EXPECT_FALSE(title()->isActive());
    step();
    EXPECT_EQ(countOf("GameOver"), 0);
    EXPECT_TRUE(title()->isActive());
    EXPECT_EQ(title()->getMusic(), p_title_music);
    EXPECT_EQ(status("start music"), sf::SoundSource::Playing);
    // The playing status alone would not tell a restart from a resume. An offset under half a
    // second does, and it leaves room for the real time that passes before this line.
    EXPECT_LT(p_title_music->getMusic()->getPlayingOffset().asSeconds(), 0.5f);
    EXPECT_EQ(status("GameDead"), sf::SoundSource::Stopped);
}

TEST_F(GameFlowTest, VictoryScreenShowsWinWithItsMusic) {
    populateWorld();
    GameOver* p_over = new GameOver(true);
    EXPECT_EQ(p_over->getAnimation().getSprite()->getLabel(), "win");
    EXPECT_EQ(p_over->getStepsLeft(), endScreenSteps("win"));
    EXPECT_EQ(status("VictoryBGM"), sf::SoundSource::Playing);
}

TEST_F(GameFlowTest, SeveralEndScreensInOneStepAllGoTogether) {
    populateWorld();
    key_event(qs::P, qs::KEY_PRESSED);
    Hero* p_hero = static_cast<Hero*>(objectsOf("Hero").at(0));
    // Two enemy shots and an enemy reach the ship in the same step.
    for (float dx : {-1.0f, 1.0f}) {
        // With the ship at (40, 20) the shots start at (36, 18) and (38, 18), two rows above its
        // centre, and fall one row per step.
        EnemyBullet* p_shot = new EnemyBullet(p_hero->getPosition() + qs::Vector(dx - 3, -2));
        p_shot->setVelocity(qs::Vector(0, 1));
    }
    step(2);
    const int screens = countOf("GameOver");
    EXPECT_EQ(screens, 2);
    EXPECT_EQ(countOf("Hero"), 0);
    // One of the two steps above already counted against the screens' lifetime, hence the - 1. The
    // title must end up active with its music playing, although two screens return to it.
    step(endScreenSteps("gameover") - 1);
    EXPECT_EQ(countOf("GameOver"), 0);
    EXPECT_TRUE(title()->isActive());
    EXPECT_EQ(status("start music"), sf::SoundSource::Playing);
}

TEST_F(GameFlowTest, HoldingPWhileTheEndScreenGoesStartsAFreshGame) {
    populateWorld();
    key_event(qs::P, qs::KEY_PRESSED);
    key_event(qs::SPACE, qs::KEY_PRESSED);
    // The spent wipe and the score of 700 mark the old game, so a value carried over into the new
    // one would be seen.
    gametest::viewObject("Points")->setValue(700);
    new GameOver(false);
    held_keys = {qs::P};
    // Held keys are reported before the world's update. In the last of these steps P still finds
    // the title inactive, and the title wakes only afterwards; the next step's report then starts
    // the game.
    step(endScreenSteps("gameover"));
    EXPECT_TRUE(title()->isActive());
    step();
    ASSERT_EQ(countOf("Hero"), 1);
    EXPECT_EQ(static_cast<Hero*>(objectsOf("Hero")[0])->getWipesLeft(), 5);
    EXPECT_EQ(gametest::viewObject("WIPE: ")->getValue(), 5);
    EXPECT_LE(gametest::viewObject("Points")->getValue(), 1);
    EXPECT_EQ(countOf("Vorrik"), 11);
    EXPECT_FALSE(title()->isActive());
}

TEST_F(GameFlowTest, QDuringPlayLeavesAGameWithoutShipOrTitle) {
    populateWorld();
    key_event(qs::P, qs::KEY_PRESSED);
    step();
    key_event(qs::Q, qs::KEY_PRESSED);
    step();
    EXPECT_EQ(countOf("Hero"), 0);
    EXPECT_EQ(countOf("GameOver"), 0);
    EXPECT_FALSE(qs::GameManager::getInstance().getGameOver()); // the title is inactive
    // A score of 2000 is well past the one that brings the boss, but it is the ship that answers
    // the boss phase. With the ship gone no boss is made and the enemies stay.
    gametest::viewObject("Points")->setValue(2000);
    step(3);
    EXPECT_EQ(countOf("Boss"), 0);
    EXPECT_EQ(countOf("Vorrik"), 11);
}

// A full game from the title to the boss and back: the phases follow the score.
TEST_F(GameFlowTest, ScorePastAThousandBringsTheBossThenVictory) {
    populateWorld();
    key_event(qs::P, qs::KEY_PRESSED);
    // One point past the thousand. The next step turns the score into the boss phase, which the
    // ship answers by making the boss and changing the music.
    gametest::viewObject("Points")->setValue(1001);
    step();
    ASSERT_EQ(countOf("Boss"), 1);
    EXPECT_EQ(status("Boss1BattleBGM"), sf::SoundSource::Playing);
    EXPECT_EQ(status("InGameBGM"), sf::SoundSource::Paused);
    Boss* p_boss = static_cast<Boss*>(objectsOf("Boss")[0]);
    // Placed far from the boss at (40, 5), so that the handmade collision events below are the
    // hits that count.
    Bullet* p_shot = new Bullet(qs::Vector(0, 20));
    qs::EventCollision hit(p_shot, p_boss, p_boss->getPosition());
    // The hits go straight to the handler with no world update between them, so an object marked
    // for deletion during the loop is still allocated for the next call. The results are read
    // after the step that follows.
    for (int i = 0; i < 401; i++) p_boss->eventHandler(&hit);
    step();
    EXPECT_EQ(countOf("Boss"), 0);
    EXPECT_EQ(countOf("Hero"), 0);
    ASSERT_EQ(countOf("GameOver"), 1);
    EXPECT_TRUE(static_cast<GameOver*>(objectsOf("GameOver")[0])->isVictory());
    EXPECT_EQ(status("Boss1BattleBGM"), sf::SoundSource::Stopped);
}

// Each class's own operations are there to be called one by one, not only through events.
TEST_F(GameFlowTest, TheOperationsCanBeCalledOneByOne) {
    populateWorld();
    title()->startGame();
    EXPECT_FALSE(title()->isActive());
    ASSERT_EQ(countOf("Hero"), 1);
    Hero* p_hero = static_cast<Hero*>(objectsOf("Hero")[0]);
    p_hero->fire(); // the countdowns start full
    p_hero->moveHorizontal(1);
    EXPECT_EQ(countOf("Bullet"), 0);
    EXPECT_EQ(p_hero->getPosition(), qs::Vector(40, 20));
    // Five calls run out both waits: a move needs two steps and the gun needs five.
    for (int i = 0; i < 5; i++) p_hero->onStep();
    p_hero->moveVertical(-1);
    p_hero->moveHorizontal(1); // the one countdown is spent
    p_hero->fire();
    p_hero->nuke();
    EXPECT_EQ(p_hero->getPosition(), qs::Vector(40, 19));
    EXPECT_EQ(countOf("Bullet"), 2);
    EXPECT_EQ(p_hero->getWipesLeft(), 4);

    Vorrik* p_enemy = static_cast<Vorrik*>(objectsOf("Vorrik")[0]);
    p_enemy->setPosition(qs::Vector(-10, 6));
    p_enemy->onOut();
    // An enemy that left on the left side is put past the right edge, at column 83 or beyond on
    // the 80-column screen.
    EXPECT_GE(p_enemy->getPosition().getX(), 83);
    p_enemy->fire();
    for (int i = 0; i < 50; i++) p_enemy->onStep();
    EXPECT_EQ(countOf("EnemyBullet"), 2);

    Boss* p_boss = new Boss;
    p_boss->setPosition(qs::Vector(10, 15));
    p_boss->holdPosition();
    EXPECT_EQ(p_boss->getPosition(), qs::Vector(40, 5));
    // This call finds the boss's countdown still running and adds nothing, so the count stays at
    // the two shots from before. The 25 steps then bring 13 more, which makes 15.
    p_boss->fireSpread();
    EXPECT_EQ(countOf("EnemyBullet"), 2);
    for (int i = 0; i < 25; i++) p_boss->onStep();
    EXPECT_EQ(countOf("EnemyBullet"), 2 + 13);

    // Both are driven by their own onStep, outside the game loop, until they have no steps left.
    // The world's update in step() then removes them.
    Explosion* p_explosion = new Explosion;
    GameOver* p_over = new GameOver(false);
    while (p_explosion->getStepsLeft() > 0) p_explosion->onStep();
    while (p_over->getStepsLeft() > 0) p_over->onStep();
    step();
    EXPECT_EQ(countOf("Explosion"), 0);
    EXPECT_EQ(countOf("GameOver"), 0);
    EXPECT_TRUE(title()->isActive());
}

} // namespace
