#ifndef QS_EVENT_VIEW_H
#define QS_EVENT_VIEW_H

#include <string>

#include "core/Event.h"

namespace qs {

/// Changes the value of every view object whose label equals the tag ("qs-view").
class EventView : public Event {
public:
    EventView();
    /// With `delta` the value is added to the view object's value, otherwise it replaces it.
    EventView(std::string new_tag, int new_value, bool new_delta);

    std::string getTag() const { return tag; }
    void setTag(std::string new_tag) { tag = new_tag; }
    int getValue() const { return value; }
    void setValue(int new_value) { value = new_value; }
    bool getDelta() const { return delta; }
    void setDelta(bool new_delta) { delta = new_delta; }

private:
    std::string tag; ///< the label of the view objects meant
    int value;       ///< the amount
    bool delta;      ///< add instead of replace
};

} // namespace qs

#endif
