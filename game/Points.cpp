/*
 * Keeps the score by letting the base class handle events first, then taking 200 off for a nuke
 * and adding 1 every 30th step.
 */
#include "Points.h"

#include "EventNuke.h"
#include "EventPhase.h"
#include "core/EventStep.h"
#include "world/WorldManager.h"

Points::Points() {
    setLocation(qs::TOP_RIGHT);
    setViewString("Points");
    setColor(qs::YELLOW);
    registerInterest(qs::STEP_EVENT);
    registerInterest(NUKE_EVENT);
    phase = 1;
}

int Points::eventHandler(const qs::Event* p_event) {
    if (qs::ViewObject::eventHandler(p_event) == 1) return 1;
    if (p_event->getType() == NUKE_EVENT) {
        setValue(getValue() - 200);
        return 1;
    }
    if (p_event->getType() == qs::STEP_EVENT) {
        // 1001 is the first score to qualify; phase then stays 2, so a score that drops and climbs
        // back announces nothing.
        if (getValue() > 1000 && phase == 1) {
            phase = 2;
            EventPhase boss_phase("boss", 2);
            qs::WorldManager::getInstance().onEvent(&boss_phase);
        }
        if (static_cast<const qs::EventStep*>(p_event)->getStepCount() % 30 == 0)
            setValue(getValue() + 1);
        return 1;
    }
    return 0;
}
