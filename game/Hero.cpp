/*
 * Drives the player's ship from four kinds of event. Key and mouse handlers ask for moves, shots
 * and wipes, while step events run down the two countdowns that decide whether a move or shot is
 * granted. The boss phase, announced by Points, clears enemies and their shots, adds the Boss and
 * changes the track. The destructor silences whichever track is current.
 */
#include "Hero.h"

#include "Boss.h"
#include "Bullet.h"
#include "EventNuke.h"
#include "EventPhase.h"
#include "core/EventStep.h"
#include "effects/EventView.h"
#include "effects/particles.h"
#include "media/ResourceManager.h"
#include "setup.h"
#include "world/WorldManager.h"

Hero::Hero()
    : music(nullptr), fire_interval(5), fire_countdown(5), move_interval(2), move_countdown(2),
      wipes_left(5) {
    setType("Hero");
    setSprite("ship");
    const qs::Box world = qs::WorldManager::getInstance().getBoundary();
    // In a world of 80 by 24 the ship starts at (40, 20), near the bottom.
    setPosition(qs::Vector(world.getHorizontal() / 2.0f, world.getVertical() - 4.0f));
    registerInterest(qs::KEYBOARD_EVENT);
    registerInterest(qs::MOUSE_EVENT);
    registerInterest(PHASE_EVENT);
    registerInterest(qs::STEP_EVENT);
    music = qs::ResourceManager::getInstance().getMusic("InGameBGM");
    if (music) music->play(true);
}

Hero::~Hero() {
    if (music) music->stop();
    // A world that is shutting down takes no new objects: the sparks would be owned by no one.
    if (!qs::WorldManager::getInstance().isStarted()) return;
    const qs::Vector where = getPosition();
    qs::addParticles(qs::SPARKS, where, 2.0f, qs::BLUE);
    qs::addParticles(qs::SPARKS, where, 2.0f, qs::YELLOW);
    qs::addParticles(qs::SPARKS, where, 3.0f, qs::RED);
    qs::addParticles(qs::SPARKS, where, 3.0f, qs::RED);
}

int Hero::eventHandler(const qs::Event* p_event) {
    const std::string type = p_event->getType();
    if (type == qs::KEYBOARD_EVENT) {
        onKeyboard(static_cast<const qs::EventKeyboard*>(p_event));
        return 1;
    }
    if (type == qs::MOUSE_EVENT) {
        onMouse(static_cast<const qs::EventMouse*>(p_event));
        return 1;
    }
    if (type == qs::STEP_EVENT) {
        onStep();
        return 1;
    }
    if (type == PHASE_EVENT) {
        onPhase(static_cast<const EventPhase*>(p_event));
        return 1;
    }
    return 0;
}

void Hero::onKeyboard(const qs::EventKeyboard* p_keyboard_event) {
    const qs::KeyboardAction action = p_keyboard_event->getKeyboardAction();
    switch (p_keyboard_event->getKey()) {
    case qs::SPACE:
        // A wipe needs the press itself, so holding SPACE spends one; the movement keys below act
        // on KEY_DOWN, which repeats while held.
        if (action == qs::KEY_PRESSED) nuke();
        break;
    case qs::Q:
        if (action == qs::KEY_PRESSED) qs::WorldManager::getInstance().markForDelete(this);
        break;
    case qs::A:
        if (action == qs::KEY_DOWN) moveHorizontal(-1);
        break;
    case qs::D:
        if (action == qs::KEY_DOWN) moveHorizontal(+1);
        break;
    case qs::W:
        if (action == qs::KEY_DOWN) moveVertical(-1);
        break;
    case qs::S:
        if (action == qs::KEY_DOWN) moveVertical(+1);
        break;
    default:
        break;
    }
}

void Hero::onMouse(const qs::EventMouse* p_mouse_event) {
    if (p_mouse_event->getMouseAction() == qs::PRESSED &&
        p_mouse_event->getMouseButton() == qs::LEFT)
        fire();
}

// With move_interval 2, a move sets the countdown to 2 and two steps bring it to 0, so the ship
// moves at most once every second step.
void Hero::onStep() {
    if (move_countdown > 0) move_countdown--;
    if (fire_countdown > 0) fire_countdown--;
}

void Hero::onPhase(const EventPhase* p_phase_event) {
    if (p_phase_event->getPhaseName() != "boss" || p_phase_event->getPhaseNumber() != 2) return;
    auto& world = qs::WorldManager::getInstance();
    const qs::ObjectList all = world.getAllObjects(true);
    // sweepAway sets each enemy's going flag, so a shot that hits one before deletion creates no
    // new Vorrik in the boss fight.
    for (int i = 0; i < all.getCount(); i++) {
        const std::string type = all[i]->getType();
        if (type == "Vorrik" || type == "EnemyBullet") sweepAway(all[i]);
    }
    new Boss;
    if (music) music->pause();
    music = qs::ResourceManager::getInstance().getMusic("Boss1BattleBGM");
    if (music) music->play(true);
}

void Hero::moveHorizontal(int dx) {
    if (move_countdown > 0) return;
    // The countdown starts before the edge test, so a move refused at the edge still uses up the
    // interval, for both axes.
    move_countdown = move_interval;
    const qs::Vector where(getPosition().getX() + static_cast<float>(dx), getPosition().getY());
    const float width = qs::WorldManager::getInstance().getBoundary().getHorizontal();
    // Limits are exclusive: at width 80, whole-cell moves from x 40 stay within 4 to 78.
    if (where.getX() > 3.0f && where.getX() < width - 1.0f)
        qs::WorldManager::getInstance().moveObject(this, where);
}

void Hero::moveVertical(int dy) {
    if (move_countdown > 0) return;
    move_countdown = move_interval;
    const qs::Vector where(getPosition().getX(), getPosition().getY() + static_cast<float>(dy));
    const float height = qs::WorldManager::getInstance().getBoundary().getVertical();
    // At height 24 this keeps y within 4 to 22.
    if (where.getY() > 3.0f && where.getY() < height - 1.0f)
        qs::WorldManager::getInstance().moveObject(this, where);
}

void Hero::fire() {
    if (fire_countdown > 0) return;
    // Set only when a pair is really fired; further presses are ignored for 5 steps.
    fire_countdown = fire_interval;
    const qs::Vector here = getPosition();
    Bullet* p_first = new Bullet(qs::Vector(here.getX() - 2.5f, here.getY()));
    Bullet* p_second = new Bullet(qs::Vector(here.getX() - 3.5f, here.getY()));
    p_first->setVelocity(qs::Vector(0.0f, -1.2f));
    p_second->setVelocity(qs::Vector(0.0f, -1.2f));
    playSound("fire");
}

void Hero::nuke() {
    if (wipes_left == 0) return;
    wipes_left--;
    auto& world = qs::WorldManager::getInstance();
    // Both events live on the stack and are valid only until this method returns. The first makes
    // Points take off 200; the second lowers the wipe display by 1 to match wipes_left.
    EventNuke nuke_event;
    world.onEvent(&nuke_event);
    qs::EventView view_event("WIPE: ", -1, true);
    world.onEvent(&view_event);
    playSound("nuke");
}
