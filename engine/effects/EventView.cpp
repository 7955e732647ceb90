/*
 * Gives view events the type by which ViewObject's handler recognises and casts them.
 */
#include "effects/EventView.h"

namespace qs {

EventView::EventView() : EventView("", 0, false) {}

EventView::EventView(std::string new_tag, int new_value, bool new_delta)
    : tag(new_tag), value(new_value), delta(new_delta) {
    setType(VIEW_EVENT);
}

} // namespace qs
