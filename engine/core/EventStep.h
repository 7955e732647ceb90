#ifndef QS_EVENT_STEP_H
#define QS_EVENT_STEP_H

#include "core/Event.h"

namespace qs {

/// Sent once per game-loop step with the loop's step count.
class EventStep : public Event {
public:
    EventStep();
    explicit EventStep(int init_step_count);

    void setStepCount(int new_step_count) { step_count = new_step_count; }
    int getStepCount() const { return step_count; }

private:
    int step_count; ///< the loop's step count when the event was built
};

} // namespace qs

#endif
