/*
 * Gives events their type string, which starts as undefined until a derived constructor sets it.
 */
#include "core/Event.h"

#include <utility>

namespace qs {

Event::Event() : event_type(UNDEFINED_EVENT) {}

Event::~Event() = default;

void Event::setType(std::string new_type) {
    event_type = std::move(new_type);
}

std::string Event::getType() const {
    return event_type;
}

} // namespace qs
