#ifndef QS_INPUT_MANAGER_H
#define QS_INPUT_MANAGER_H

#include <array>
#include <string>

#include "core/Manager.h"
#include "media/EventKeyboard.h"
#include "media/EventMouse.h"

namespace sf {
class Event;
}

namespace qs {

/// Turns the window's keyboard and mouse input into engine events, once per game-loop step.
class InputManager : public Manager {
public:
    static InputManager& getInstance();

    /// Only keyboard and mouse events are registered here.
    bool isValid(std::string event_type) const override;
    /// Turns key repeat off (nothing when headless); needs the display manager started.
    int startUp() override;
    /// Turns key repeat back on.
    void shutDown() override;

    /// One poll: the window's events in queue order, then held buttons, then held keys.
    /// A close request sets game over and leaves the rest for later.
    void getInput();
    /// Takes the window library's present state of every key and button that is reported
    /// held as the held set, sending nothing; for code that read the window's events itself.
    void syncHeld();

    /// A keyboard event for a key press or release, with its engine key and no action yet.
    static EventKeyboard toEventKeyboard(sf::Event event);

    static const int HELD_KEY_COUNT = 71;   ///< keys reported while held
    static const int HELD_BUTTON_COUNT = 3; ///< left, right, middle

private:
    InputManager();
    void releaseAll();

    // What the window's queue says is down, so that the held reports follow the presses and
    // releases delivered, never the library's state read a moment later.
    std::array<bool, HELD_KEY_COUNT> key_held;       ///< per polled key, in poll order
    std::array<bool, HELD_BUTTON_COUNT> button_held; ///< per button, in poll order
};

} // namespace qs

#endif
