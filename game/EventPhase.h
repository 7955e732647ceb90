#ifndef GAME_EVENT_PHASE_H
#define GAME_EVENT_PHASE_H

#include <string>

#include "core/Event.h"

const std::string PHASE_EVENT = "phase";

/// A change of the game's phase; the boss phase is "boss", 2.
class EventPhase : public qs::Event {
public:
    EventPhase(std::string phase_name, int phase_number);

    std::string getPhaseName() const { return phase_name; }
    int getPhaseNumber() const { return phase_number; }

private:
    std::string phase_name; ///< what the phase is called
    int phase_number;       ///< its number in the game's order
};

#endif
