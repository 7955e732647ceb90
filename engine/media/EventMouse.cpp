/*
 * Builds mouse events that start with no action, no button and position (0,0).
 */
#include "media/EventMouse.h"

namespace qs {

EventMouse::EventMouse()
    : mouse_action(UNDEFINED_MOUSE_ACTION), mouse_button(UNDEFINED_MOUSE_BUTTON),
      mouse_position(0, 0) {
    setType(MOUSE_EVENT);
}

EventMouse::~EventMouse() = default;

} // namespace qs
