#ifndef QS_INPUT_MANAGER_H
#define QS_INPUT_MANAGER_H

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

    /// A keyboard event for a key press or release, with its engine key and no action yet.
    static EventKeyboard toEventKeyboard(sf::Event event);

private:
    InputManager();
};

} // namespace qs

#endif
