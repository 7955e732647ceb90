#ifndef GAME_EVENT_NUKE_H
#define GAME_EVENT_NUKE_H

#include <string>

#include "core/Event.h"

const std::string NUKE_EVENT = "nuke";

/// A screen wipe: every enemy shot removes itself and the score loses 200.
class EventNuke : public qs::Event {
public:
    EventNuke();
};

#endif
