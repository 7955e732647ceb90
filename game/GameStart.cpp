/*
 * Runs the menu between games. The object registers for the keyboard once, and P creates the ship,
 * the enemies and the score, then makes the title inactive instead of deleting it. GameOver later
 * finds the same object and sets it active.
 */
#include "GameStart.h"

#include "Hero.h"
#include "Points.h"
#include "Vorrik.h"
#include "core/GameManager.h"
#include "media/EventKeyboard.h"
#include "media/ResourceManager.h"

GameStart::GameStart() {
    setType("GameStart");
    setSprite("gamestart");
    setLocation(qs::CENTER_CENTER);
    registerInterest(qs::KEYBOARD_EVENT);
    music = qs::ResourceManager::getInstance().getMusic("start music");
    playMusic();
}

int GameStart::eventHandler(const qs::Event* p_event) {
    if (p_event->getType() != qs::KEYBOARD_EVENT) return 0;
    // Any action of the key counts, so a P held while an end screen goes starts the next game.
    switch (static_cast<const qs::EventKeyboard*>(p_event)->getKey()) {
    case qs::P:
        startGame();
        break;
    case qs::Q:
        qs::GameManager::getInstance().setGameOver(true);
        break;
    default:
        break;
    }
    return 1;
}

int GameStart::draw() {
    return qs::Object::draw();
}

void GameStart::playMusic() {
    if (music) music->play(true);
}

void GameStart::startGame() {
    new Hero;
    for (int i = 0; i < 11; i++) new Vorrik;
    new Points;
    qs::ViewObject* p_wipes = new qs::ViewObject;
    p_wipes->setLocation(qs::TOP_LEFT);
    p_wipes->setViewString("WIPE: ");
    // Same number as the ship's wipes_left; each nuke then sends -1 to the view labelled "WIPE: ",
    // so label and count must match Hero.
    p_wipes->setValue(5);
    p_wipes->setColor(qs::YELLOW);
    if (music) music->pause();
    setActive(false);
}
