#ifndef QS_EVENT_OUT_H
#define QS_EVENT_OUT_H

#include "core/Event.h"

namespace qs {

/// Sent to an object on the move that takes its box wholly outside the world boundary.
class EventOut : public Event {
public:
    EventOut();
};

} // namespace qs

#endif
