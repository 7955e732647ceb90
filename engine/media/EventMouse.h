#ifndef QS_EVENT_MOUSE_H
#define QS_EVENT_MOUSE_H

#include "core/Event.h"
#include "core/Vector.h"

namespace qs {

enum MouseAction : int {
    UNDEFINED_MOUSE_ACTION = -1,
    CLICKED = 0, ///< a button went down
    PRESSED,     ///< a button is held; reported every step
    MOVED,       ///< the cursor moved
};

enum MouseButton : int {
    UNDEFINED_MOUSE_BUTTON = -1,
    LEFT = 0,
    RIGHT,
    MIDDLE,
};

/// A click, held button or cursor move ("qs-mouse"); the position is in window cells.
class EventMouse : public Event {
public:
    EventMouse();
    ~EventMouse() override;

    MouseAction getMouseAction() const { return mouse_action; }
    void setMouseAction(MouseAction new_action) { mouse_action = new_action; }
    MouseButton getMouseButton() const { return mouse_button; }
    void setMouseButton(MouseButton new_button) { mouse_button = new_button; }
    /// Cells from the window's top-left corner (view cells, not world cells).
    Vector getMousePosition() const { return mouse_position; }
    void setMousePosition(Vector new_position) { mouse_position = new_position; }

private:
    MouseAction mouse_action; ///< UNDEFINED_MOUSE_ACTION until set
    MouseButton mouse_button; ///< UNDEFINED_MOUSE_BUTTON until set
    Vector mouse_position;    ///< (0,0) until set
};

} // namespace qs

#endif
