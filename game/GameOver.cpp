/*
 * Ends a game and hands the world back to the title. The constructor starts the end music, marks
 * the play objects for deletion and lets step events run down a counter. When it runs out the
 * object marks itself, and its destructor wakes the inactive GameStart and swaps the music.
 */
#include "GameOver.h"

#include "GameStart.h"
#include "media/ResourceManager.h"
#include "media/Sprite.h"
#include "setup.h"
#include "world/WorldManager.h"

GameOver::GameOver(bool is_victory) : steps_left(0), victory(is_victory), music(nullptr) {
    setType("GameOver");
    if (setSprite(victory ? "win" : "gameover") == 0) {
        const qs::Sprite* p_sprite = getAnimation().getSprite();
        // A sprite of 5 frames at slowdown 4 gives 20 steps, one pass of the animation. Without a
        // sprite the count stays 0 and the first step ends the screen.
        steps_left = p_sprite->getFrameCount() * p_sprite->getSlowdown();
    }
    music = qs::ResourceManager::getInstance().getMusic(victory ? "VictoryBGM" : "GameDead");
    if (music) music->play(true);
    setLocation(qs::CENTER_CENTER);
    registerInterest(qs::STEP_EVENT);

    auto& world = qs::WorldManager::getInstance();
    const qs::ObjectList all = world.getAllObjects(true);
    for (int i = 0; i < all.getCount(); i++) {
        const std::string type = all[i]->getType();
        // GameStart is not in this list, because the destructor needs it alive.
        if (type == "Vorrik" || type == "Bullet" || type == "ViewObject" || type == "EnemyBullet" ||
            type == "Boss" || type == "Hero")
            sweepAway(all[i]);
    }
}

GameOver::~GameOver() {
    const qs::ObjectList all = qs::WorldManager::getInstance().getAllObjects(true);
    for (int i = 0; i < all.getCount(); i++) {
        if (all[i]->getType() != "GameStart") continue;
        auto* p_title = static_cast<GameStart*>(all[i]);
        p_title->setActive(true);
        if (p_title->getMusic()) p_title->getMusic()->stop();
        p_title->setMusic(qs::ResourceManager::getInstance().getMusic("start music"));
        if (music) music->stop();
        p_title->playMusic();
    }
}

int GameOver::eventHandler(const qs::Event* p_event) {
    if (p_event->getType() != qs::STEP_EVENT) return 0;
    onStep();
    return 1;
}

int GameOver::draw() {
    return qs::Object::draw();
}

void GameOver::onStep() {
    steps_left--;
    if (steps_left < 1) qs::WorldManager::getInstance().markForDelete(this);
}
