/*
 * Counts down an explosion's steps and marks it for deletion when they run out.
 */
#include "Explosion.h"

#include "media/Sprite.h"
#include "world/WorldManager.h"

Explosion::Explosion() {
    registerInterest(qs::STEP_EVENT);
    // If the sprite cannot be set the count is 0 and the first step removes it; three frames give
    // three steps.
    steps_left = setSprite("explosion") == 0 ? getAnimation().getSprite()->getFrameCount() : 0;
    setType("Explosion");
    setSolidness(qs::SPECTRAL);
}

int Explosion::eventHandler(const qs::Event* p_event) {
    if (p_event->getType() != qs::STEP_EVENT) return 0;
    onStep();
    return 1;
}

void Explosion::onStep() {
    steps_left--;
    if (steps_left < 1) qs::WorldManager::getInstance().markForDelete(this);
}
