#include "effects/Pause.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

#include "core/LogManager.h"
#include "core/Platform.h"
#include "media/DisplayManager.h"
#include "media/InputManager.h"

namespace qs {

namespace {

// Reads and drops the window's events until a key is pressed: the close request too, so a
// paused game cannot be closed.
void waitForKeyPress(sf::RenderWindow& window) {
    LogManager& log = LogManager::getInstance();
    bool pressed = false;
    while (!pressed) {
        sf::Event event;
        while (window.pollEvent(event)) {
            if (event.type != sf::Event::KeyPressed) continue;
            log.writeLog(10, "Pause::eventHandler(): Keypress (%d)",
                         static_cast<int>(event.key.code));
            pressed = true;
        }
        platform::sleepMicroseconds(30);
    }
}

} // namespace

Pause::Pause(Key new_pause_key) : pause_key(new_pause_key) {
    LogManager::getInstance().writeLog(
        "Pause::Pause(): Pause enabled.  Press any other key to resume.");
    setSolidness(SPECTRAL);
    setType("Pause");
    registerInterest(KEYBOARD_EVENT);
}

int Pause::eventHandler(const Event* p_event) {
    LogManager& log = LogManager::getInstance();
    log.writeLog(10, "Pause::eventHandler(): Got event");
    if (p_event->getType() != KEYBOARD_EVENT) return 0;
    const EventKeyboard* p_keyboard = static_cast<const EventKeyboard*>(p_event);
    if (p_keyboard->getKey() != pause_key) return 1;

    log.writeLog(1, "Pause::eventHandler(): Game paused.");
    sf::RenderWindow* p_window = DisplayManager::getInstance().getWindow();
    if (!p_window) {
        log.writeLog("Pause::eventHandler(): DisplayManager unexpectedly returned null window!  "
                     "Cannot pause.");
        return 0;
    }
    waitForKeyPress(*p_window);
    // The pause read the presses and releases past the input manager: what it holds now is what
    // the keyboard shows, so a pause key still down pauses again and a released one stays up.
    InputManager::getInstance().syncHeld();
    log.writeLog(1, "Pause::eventHandler(): Game resumed.");
    return 1;
}

} // namespace qs
