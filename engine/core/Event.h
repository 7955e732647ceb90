#ifndef QS_EVENT_H
#define QS_EVENT_H

#include <string>

namespace qs {

// The engine's event types; the path result's is EVENT_TYPE_PATH (path/EventPath.h), and the
// game adds its own.
const std::string UNDEFINED_EVENT = "qs-undefined";
const std::string STEP_EVENT = "qs-step";
const std::string COLLISION_EVENT = "qs-collision";
const std::string OUT_EVENT = "qs-out";
const std::string KEYBOARD_EVENT = "qs-keyboard";
const std::string MOUSE_EVENT = "qs-mouse";
const std::string VIEW_EVENT = "qs-view";
const std::string NETWORK_EVENT = "qs-network";
const std::string KEYBOARD_NETWORK_EVENT = "qs-keyboard-network";
const std::string MOUSE_NETWORK_EVENT = "qs-mouse-network";
const std::string CUSTOM_NETWORK_EVENT = "qs-custom-network";

/// Base of all events: a type string; derived events add their payload.
class Event {
public:
    Event();
    virtual ~Event();

    void setType(std::string new_type);
    std::string getType() const;

private:
    std::string event_type; ///< "qs-undefined" until a derived event sets its own
};

} // namespace qs

#endif
