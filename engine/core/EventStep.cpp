/*
 * Builds the step event; the default constructor delegates with a count of 0.
 */
#include "core/EventStep.h"

namespace qs {

EventStep::EventStep() : EventStep(0) {}

EventStep::EventStep(int init_step_count) : step_count(init_step_count) {
    setType(STEP_EVENT);
}

} // namespace qs
