/*
 * Connects the game's files to the engine: it registers resources under labels, fills the world at
 * the start and gives play objects shared helpers for sounds and deletion. Resources must be
 * loaded before the world is populated, because GameStart fetches its sprite and music in its
 * constructor.
 */
#include "setup.h"

#include "GameStart.h"
#include "Star.h"
#include "Vorrik.h"
#include "media/ResourceManager.h"
#include "world/WorldManager.h"

void loadResources() {
    auto& rm = qs::ResourceManager::getInstance();
    rm.loadSprite("sprites/vrin-spr.txt", "vrin");
    rm.loadSprite("sprites/boss-spr.txt", "boss");
    rm.loadSprite("sprites/vorrik-spr.txt", "vorrik");
    rm.loadSprite("sprites/player-spr.txt", "ship");
    rm.loadSprite("sprites/bullet-spr.txt", "bullet");
    rm.loadSprite("sprites/bullet-enemy.txt", "enemy-bullet");
    rm.loadSprite("sprites/explosion-spr.txt", "explosion");
    rm.loadSprite("sprites/gamestart-spr.txt", "gamestart");
    rm.loadSprite("sprites/gameover-spr.txt", "gameover");
    rm.loadSprite("sprites/win-spr.txt", "win");
    // Labels are looked up as strings elsewhere, "enemydead" for instance by Vorrik, so renaming
    // one here alone silences its sound without an error from playSound.
    rm.loadSound("sounds/fire.wav", "fire");
    rm.loadSound("sounds/explode.wav", "explode");
    rm.loadSound("sounds/nuke.wav", "nuke");
    rm.loadSound("sounds/game-over.wav", "game over");
    rm.loadSound("sounds/enemy-dead.wav", "enemydead");
    rm.loadSound("sounds/enemy-hit.wav", "enemyhit");
    rm.loadMusic("sounds/GameDead.wav", "GameDead");
    rm.loadMusic("sounds/start-music.wav", "start music");
    rm.loadMusic("sounds/gameplay.wav", "gameplay");
    rm.loadMusic("sounds/InGameBGM.wav", "InGameBGM");
    rm.loadMusic("sounds/VictoryBGM.wav", "VictoryBGM");
    rm.loadMusic("sounds/Boss1BattleBGM.wav", "Boss1BattleBGM");
}

void populateWorld() {
    for (int i = 0; i < 16; i++) new Star;
    new GameStart;
}

void playSound(const std::string& label) {
    if (qs::Sound* p_sound = qs::ResourceManager::getInstance().getSound(label))
        p_sound->play(false);
}

void sweepAway(qs::Object* p_o) {
    // The plain mark would leave going false, and a late hit could then create a new enemy.
    if (auto* p_enemy = dynamic_cast<Vorrik*>(p_o))
        p_enemy->sweep();
    else
        qs::WorldManager::getInstance().markForDelete(p_o);
}
