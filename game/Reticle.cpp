/*
 * Draws a '+' in place of a sprite, starting at the middle of the world and jumping to the mouse
 * position whenever a move is reported.
 */
#include "Reticle.h"

#include "media/DisplayManager.h"
#include "media/EventMouse.h"
#include "world/WorldManager.h"

Reticle::Reticle() {
    setType("Reticle");
    setSolidness(qs::SPECTRAL);
    setAltitude(qs::MAX_ALTITUDE);
    registerInterest(qs::MOUSE_EVENT);
    const qs::Box world = qs::WorldManager::getInstance().getBoundary();
    setPosition(qs::Vector(world.getHorizontal() / 2.0f, world.getVertical() / 2.0f));
}

int Reticle::eventHandler(const qs::Event* p_event) {
    if (p_event->getType() != qs::MOUSE_EVENT) return 0;
    const auto* p_mouse_event = static_cast<const qs::EventMouse*>(p_event);
    // Presses are left unhandled with 0; the ship reads those from its own registration.
    if (p_mouse_event->getMouseAction() != qs::MOVED) return 0;
    setPosition(p_mouse_event->getMousePosition());
    return 1;
}

int Reticle::draw() {
    return qs::DisplayManager::getInstance().drawCharacter(getPosition(), '+', qs::RED);
}
