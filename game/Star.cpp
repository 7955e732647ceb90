/*
 * Scatters a dot at random over the world and reuses it for good: leaving the world moves it
 * beyond the right edge with a new speed instead of deleting it.
 */
#include "Star.h"

#include "media/DisplayManager.h"
#include "setup.h"
#include "world/WorldManager.h"

namespace {

// One draw: 1/2 to 1/10 of a cell per step leftward, always slower than the enemies.
qs::Vector driftVelocity() {
    // A draw of 13 gives 13 % 9 + 2 = 6, so the star moves 1/6 cell per step.
    return qs::Vector(-1.0f / static_cast<float>(qs::randomDraw() % 9 + 2), 0.0f);
}

} // namespace

Star::Star() {
    setType("Star");
    setSolidness(qs::SPECTRAL);
    setVelocity(driftVelocity());
    setAltitude(0);
    const qs::Box world = qs::WorldManager::getInstance().getBoundary();
    const float y = static_cast<float>(qs::randomDraw() % static_cast<int>(world.getVertical()));
    const float x = static_cast<float>(qs::randomDraw() % static_cast<int>(world.getHorizontal()));
    setPosition(qs::Vector(x, y));
}

int Star::eventHandler(const qs::Event* p_event) {
    if (p_event->getType() != qs::OUT_EVENT) return 0;
    onOut();
    return 1;
}

int Star::draw() {
    return qs::DisplayManager::getInstance().drawCharacter(getPosition(), '.', qs::WHITE);
}

void Star::onOut() {
    const qs::Box world = qs::WorldManager::getInstance().getBoundary();
    const float y = static_cast<float>(qs::randomDraw() % static_cast<int>(world.getVertical()));
    // At width 80 this gives 80 to 99, so returning stars do not line up at the edge.
    const float x = world.getHorizontal() + static_cast<float>(qs::randomDraw() % 20);
    setPosition(qs::Vector(x, y));
    setVelocity(driftVelocity());
}
