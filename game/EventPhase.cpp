/*
 * Builds a phase event from a name and number, typed PHASE_EVENT.
 */
#include "EventPhase.h"

EventPhase::EventPhase(std::string name, int number)
    : phase_name(std::move(name)), phase_number(number) {
    setType(PHASE_EVENT);
}
