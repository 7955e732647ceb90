/*
 * Drains the SFML window's event queue once per call, passes each key press, key release, mouse
 * move and click to onEvent as an engine event, and then repeats a report for whatever is still
 * held. Two flag arrays link the two halves: the queue's presses and releases set and clear them,
 * and the held reports read only them. Two tables drive the translation, one from SFML key codes
 * to engine keys and one listing the keys that can be held, whose row number is also the flag's
 * index. Start-up needs the display manager running unless headless, and in headless mode polling
 * does nothing.
 */
#include "media/InputManager.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

#include "core/Config.h"
#include "core/GameManager.h"
#include "core/LogManager.h"
#include "media/DisplayManager.h"

namespace qs {

namespace {

// The engine key of each SFML key code 0 to 100; UNDEFINED_KEY marks codes with none.
const Key KEY_MAP[sf::Keyboard::KeyCount] = {
    // A to Z (0 to 25)
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    // Num0 to Num9 (26 to 35)
    NUM0,
    NUM1,
    NUM2,
    NUM3,
    NUM4,
    NUM5,
    NUM6,
    NUM7,
    NUM8,
    NUM9,
    // Escape, LControl, LShift, LAlt, LSystem, RControl, RShift, RAlt, RSystem, Menu (36 to 45)
    ESCAPE,
    LEFT_CONTROL,
    LEFT_SHIFT,
    UNDEFINED_KEY,
    UNDEFINED_KEY,
    RIGHT_CONTROL,
    RIGHT_SHIFT,
    UNDEFINED_KEY,
    UNDEFINED_KEY,
    UNDEFINED_KEY,
    // LBracket, RBracket, Semicolon, Comma, Period, Quote, Slash, Backslash, Tilde, Equal,
    // Hyphen (46 to 56)
    UNDEFINED_KEY,
    UNDEFINED_KEY,
    SEMICOLON,
    COMMA,
    PERIOD,
    QUOTE,
    SLASH,
    BACKSLASH,
    TILDE,
    EQUAL,
    UNDEFINED_KEY,
    // Space, Enter, Backspace, Tab (57 to 60)
    SPACE,
    ENTER,
    BACKSPACE,
    TAB,
    // PageUp, PageDown, End, Home, Insert, Delete (61 to 66)
    UNDEFINED_KEY,
    UNDEFINED_KEY,
    UNDEFINED_KEY,
    UNDEFINED_KEY,
    UNDEFINED_KEY,
    UNDEFINED_KEY,
    // Add, Subtract, Multiply, Divide (67 to 70)
    PLUS,
    MINUS,
    MULTIPLY,
    UNDEFINED_KEY,
    // Left, Right, Up, Down (71 to 74)
    LEFT_ARROW,
    RIGHT_ARROW,
    UP_ARROW,
    DOWN_ARROW,
    // Numpad0 to Numpad9 (75 to 84)
    UNDEFINED_KEY,
    UNDEFINED_KEY,
    UNDEFINED_KEY,
    UNDEFINED_KEY,
    UNDEFINED_KEY,
    UNDEFINED_KEY,
    UNDEFINED_KEY,
    UNDEFINED_KEY,
    UNDEFINED_KEY,
    UNDEFINED_KEY,
    // F1 to F15 (85 to 99)
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    UNDEFINED_KEY,
    UNDEFINED_KEY,
    UNDEFINED_KEY,
    // Pause (100)
    PAUSE,
};

// Codes without an engine key are reported shifted past the engine's range.
const int UNMAPPED_KEY_OFFSET = 97;

// One row of the held-key table. The engine key here has to agree with KEY_MAP for the same SFML
// key: presses and releases are translated through KEY_MAP but held reports through this row, so a
// mismatch would press one key and hold another.
struct PolledKey {
    sf::Keyboard::Key sfml;
    Key key;
};

// The keys reported while held, in the order they are polled; F11 and F12 are never held.
const PolledKey POLLED_KEYS[] = {
    {sf::Keyboard::Up, UP_ARROW},
    {sf::Keyboard::Down, DOWN_ARROW},
    {sf::Keyboard::Left, LEFT_ARROW},
    {sf::Keyboard::Right, RIGHT_ARROW},
    {sf::Keyboard::Space, SPACE},
    {sf::Keyboard::Enter, ENTER},
    {sf::Keyboard::Tab, TAB},
    {sf::Keyboard::Escape, ESCAPE},
    {sf::Keyboard::Pause, PAUSE},
    {sf::Keyboard::Subtract, MINUS},
    {sf::Keyboard::Add, PLUS},
    {sf::Keyboard::Tilde, TILDE},
    {sf::Keyboard::Period, PERIOD},
    {sf::Keyboard::Comma, COMMA},
    {sf::Keyboard::Slash, SLASH},
    {sf::Keyboard::Equal, EQUAL},
    {sf::Keyboard::Backslash, BACKSLASH},
    {sf::Keyboard::Multiply, MULTIPLY},
    {sf::Keyboard::Quote, QUOTE},
    {sf::Keyboard::Semicolon, SEMICOLON},
    {sf::Keyboard::LControl, LEFT_CONTROL},
    {sf::Keyboard::RControl, RIGHT_CONTROL},
    {sf::Keyboard::LShift, LEFT_SHIFT},
    {sf::Keyboard::RShift, RIGHT_SHIFT},
    {sf::Keyboard::F1, F1},
    {sf::Keyboard::F2, F2},
    {sf::Keyboard::F3, F3},
    {sf::Keyboard::F4, F4},
    {sf::Keyboard::F5, F5},
    {sf::Keyboard::F6, F6},
    {sf::Keyboard::F7, F7},
    {sf::Keyboard::F8, F8},
    {sf::Keyboard::F9, F9},
    {sf::Keyboard::F10, F10},
    {sf::Keyboard::A, A},
    {sf::Keyboard::B, B},
    {sf::Keyboard::C, C},
    {sf::Keyboard::D, D},
    {sf::Keyboard::E, E},
    {sf::Keyboard::F, F},
    {sf::Keyboard::G, G},
    {sf::Keyboard::H, H},
    {sf::Keyboard::I, I},
    {sf::Keyboard::J, J},
    {sf::Keyboard::K, K},
    {sf::Keyboard::L, L},
    {sf::Keyboard::M, M},
    {sf::Keyboard::N, N},
    {sf::Keyboard::O, O},
    {sf::Keyboard::P, P},
    {sf::Keyboard::Q, Q},
    {sf::Keyboard::R, R},
    {sf::Keyboard::S, S},
    {sf::Keyboard::T, T},
    {sf::Keyboard::U, U},
    {sf::Keyboard::V, V},
    {sf::Keyboard::W, W},
    {sf::Keyboard::X, X},
    {sf::Keyboard::Y, Y},
    {sf::Keyboard::Z, Z},
    {sf::Keyboard::Num1, NUM1},
    {sf::Keyboard::Num2, NUM2},
    {sf::Keyboard::Num3, NUM3},
    {sf::Keyboard::Num4, NUM4},
    {sf::Keyboard::Num5, NUM5},
    {sf::Keyboard::Num6, NUM6},
    {sf::Keyboard::Num7, NUM7},
    {sf::Keyboard::Num8, NUM8},
    {sf::Keyboard::Num9, NUM9},
    {sf::Keyboard::Num0, NUM0},
    {sf::Keyboard::BackSpace, BACKSPACE},
};

// The array takes its size from its rows while key_held takes its size from HELD_KEY_COUNT, and
// one index serves both. Adding or removing a row therefore means changing the constant in the
// header too.
static_assert(sizeof POLLED_KEYS / sizeof POLLED_KEYS[0] == InputManager::HELD_KEY_COUNT,
              "one held flag per polled key");

// The position here is the index into button_held and the order in which held buttons are
// reported.
const sf::Mouse::Button HELD_BUTTONS[InputManager::HELD_BUTTON_COUNT] = {
    sf::Mouse::Left, sf::Mouse::Right, sf::Mouse::Middle};

// The place of an SFML key in the poll, or -1 for keys never reported held.
int polledIndex(sf::Keyboard::Key code) {
    for (int i = 0; i < InputManager::HELD_KEY_COUNT; i++)
        if (POLLED_KEYS[i].sfml == code) return i;
    return -1;
}

// The button's index in button_held, or -1 for the extra buttons, which can be clicked but are not
// tracked as held.
int buttonIndex(sf::Mouse::Button button) {
    for (int i = 0; i < InputManager::HELD_BUTTON_COUNT; i++)
        if (HELD_BUTTONS[i] == button) return i;
    return -1;
}

// Buttons beyond the three named ones become UNDEFINED_MOUSE_BUTTON, so a click with one of them
// still reaches the game, without saying which it was.
MouseButton toMouseButton(sf::Mouse::Button button) {
    switch (button) {
    case sf::Mouse::Left:
        return LEFT;
    case sf::Mouse::Right:
        return RIGHT;
    case sf::Mouse::Middle:
        return MIDDLE;
    default:
        return UNDEFINED_MOUSE_BUTTON;
    }
}

// SFML gives cursor positions in whole window pixels, while engine mouse events carry positions in
// character cells.
Vector cellsAt(int x, int y) {
    return pixelsToSpaces(Vector(static_cast<float>(x), static_cast<float>(y)));
}

} // namespace

// The flag arrays have no initial values of their own, so they are cleared here before anything
// can read them.
InputManager::InputManager() {
    setType("InputManager");
    releaseAll();
}

// Only forgets what is held: no release events are sent, and the held reports simply stop.
void InputManager::releaseAll() {
    key_held.fill(false);
    button_held.fill(false);
}

InputManager& InputManager::getInstance() {
    static InputManager instance;
    return instance;
}

bool InputManager::isValid(std::string event_type) const {
    return event_type == KEYBOARD_EVENT || event_type == MOUSE_EVENT;
}

// Returns 0 on success and -1 when already started or when the display manager is not running. A
// repeated call is turned away before the flags are cleared, so it does not disturb keys held at
// the time.
int InputManager::startUp() {
    LogManager& log = LogManager::getInstance();
    if (isStarted()) {
        log.writeLog("%s::startup(): Warning! %s already started.", getType().c_str(),
                     getType().c_str());
        return -1;
    }
    releaseAll();
    // Comes before the display check, so a headless run starts without a display manager.
    if (Config::getInstance().getHeadless()) {
        log.writeLog(1, "InputManager::startUp(): not doing input since in headless mode.");
        Manager::startUp();
        log.writeLog(5, "InputManager::startUp(): successfully started.");
        return 0;
    }
    DisplayManager& display = DisplayManager::getInstance();
    if (!display.isStarted()) {
        log.writeLog("InputManager::startUp(): Error starting InputManager. DisplayManager must be "
                     "started first.");
        return -1;
    }
    sf::RenderWindow* p_window = display.peekWindow();
    // A null window is only logged: start-up still succeeds, with key repeat left as it was.
    if (!p_window) {
        log.writeLog("InputManager::startUp(): Warning - DisplayManager unexpectedly returned null "
                     "window! Cannot disable keyboard repeat.");
    } else {
        // A held key then gives one press and one release; the poll reports the holding.
        p_window->setKeyRepeatEnabled(false);
        log.writeLog(2, "InputManager::startUp(): Keyboard repeated disabled.");
    }
    Manager::startUp();
    log.writeLog(5, "InputManager::startUp(): successfully started.");
    return 0;
}

void InputManager::shutDown() {
    LogManager& log = LogManager::getInstance();
    sf::RenderWindow* p_window = DisplayManager::getInstance().peekWindow();
    if (p_window) {
        p_window->setKeyRepeatEnabled(true);
        log.writeLog(2, "InputManager::shutDown(): Keyboard repeat enabled.");
    }
    releaseAll();
    Manager::shutDown();
    log.writeLog(5, "InputManager::shutDown(): successfully stopped.");
}

// Reads the key member of SFML's event union, so the event must be a key press or release; the
// caller fills in the action.
EventKeyboard InputManager::toEventKeyboard(sf::Event event) {
    EventKeyboard keyboard;
    int code = static_cast<int>(event.key.code);
    Key key = UNDEFINED_KEY;
    // The range check keeps SFML's unknown key, code -1, from indexing before the table.
    if (code >= 0 && code < sf::Keyboard::KeyCount) key = KEY_MAP[code];
    // A code without an engine key stays distinguishable instead of collapsing into UNDEFINED_KEY:
    // left Alt, code 39, is sent as 39 + 97 = 136.
    if (key == UNDEFINED_KEY) key = static_cast<Key>(code + UNMAPPED_KEY_OFFSET);
    keyboard.setKey(key);
    LogManager::getInstance().writeLog(15,
                                       "InputManager::toEventKeyboard(): Keyboard event '%c' (%d)",
                                       static_cast<int>(key), code);
    return keyboard;
}

// A key held over three polls gives KEY_PRESSED then KEY_DOWN in the first, KEY_DOWN alone in the
// second, and KEY_RELEASED alone in the third if it is let go before that poll. A key pressed and
// released between two polls gives both events but no KEY_DOWN, since its flag is already clear
// when the held reports are made.
void InputManager::getInput() {
    if (Config::getInstance().getHeadless()) return;
    LogManager& log = LogManager::getInstance();
    // Only read from, so the frame's cells stay collected.
    sf::RenderWindow* p_window = DisplayManager::getInstance().peekWindow();
    if (!p_window) {
        log.writeLog("InputManager::getInput(): DisplayManager unexpectedly returned null window!");
        return;
    }

    sf::Event event;
    while (p_window->pollEvent(event)) {
        switch (event.type) {
        case sf::Event::Closed:
            log.writeLog(1, "InputManager::getInput(): Window close event. Setting game over.");
            GameManager::getInstance().setGameOver(true);
            // Leaves before the held reports as well, so a closing window sends nothing more in
            // this poll.
            return;
        case sf::Event::KeyPressed:
        case sf::Event::KeyReleased: {
            bool pressed = event.type == sf::Event::KeyPressed;
            int index = polledIndex(event.key.code);
            // Set before the event goes out, so that a handler calling syncHeld() has the last
            // word on the flag. Keys outside the table, such as F11, send their events but leave
            // no flag.
            if (index >= 0) key_held[index] = pressed;
            EventKeyboard keyboard = toEventKeyboard(event);
            keyboard.setKeyboardAction(pressed ? KEY_PRESSED : KEY_RELEASED);
            onEvent(&keyboard);
            break;
        }
        case sf::Event::MouseMoved: {
            EventMouse mouse;
            mouse.setMouseAction(MOVED);
            mouse.setMouseButton(UNDEFINED_MOUSE_BUTTON);
            mouse.setMousePosition(cellsAt(event.mouseMove.x, event.mouseMove.y));
            onEvent(&mouse);
            break;
        }
        case sf::Event::MouseButtonPressed: {
            int index = buttonIndex(event.mouseButton.button);
            if (index >= 0) button_held[index] = true;
            EventMouse mouse;
            mouse.setMouseAction(CLICKED);
            mouse.setMouseButton(toMouseButton(event.mouseButton.button));
            mouse.setMousePosition(cellsAt(event.mouseButton.x, event.mouseButton.y));
            onEvent(&mouse);
            break;
        }
        // Ends the held reports for the button; no mouse event is sent for the release itself.
        case sf::Event::MouseButtonReleased: {
            int index = buttonIndex(event.mouseButton.button);
            if (index >= 0) button_held[index] = false;
            break;
        }
        case sf::Event::LostFocus:
            // The releases that follow go to another window; none would ever arrive here.
            releaseAll();
            break;
        default:
            break;
        }
    }

    bool any_button = false;
    for (bool held : button_held) any_button = any_button || held;
    if (any_button) {
        // The cursor is read once, and only when a button is down, so all buttons held in this
        // poll report the same position. It is the present position, not that of the last event in
        // the queue.
        sf::Vector2i cursor = sf::Mouse::getPosition(*p_window);
        EventMouse held;
        held.setMouseAction(PRESSED);
        held.setMousePosition(cellsAt(cursor.x, cursor.y));
        // One event object is reused with only its button changed: with left and right down, two
        // PRESSED events go out, left first.
        for (int i = 0; i < HELD_BUTTON_COUNT; i++) {
            if (!button_held[i]) continue;
            held.setMouseButton(toMouseButton(HELD_BUTTONS[i]));
            onEvent(&held);
        }
    }

    // Reports follow the table's order, not the order of pressing: with Space pressed before Up,
    // Up is still reported first.
    for (int i = 0; i < HELD_KEY_COUNT; i++) {
        if (!key_held[i]) continue;
        EventKeyboard keyboard;
        keyboard.setKey(POLLED_KEYS[i].key);
        keyboard.setKeyboardAction(KEY_DOWN);
        onEvent(&keyboard);
    }
}

void InputManager::syncHeld() {
    releaseAll();
    // The flags are already cleared here, so without a window the held set ends up empty.
    if (Config::getInstance().getHeadless() || !DisplayManager::getInstance().peekWindow()) return;
    for (int i = 0; i < HELD_KEY_COUNT; i++)
        key_held[i] = sf::Keyboard::isKeyPressed(POLLED_KEYS[i].sfml);
    for (int i = 0; i < HELD_BUTTON_COUNT; i++)
        button_held[i] = sf::Mouse::isButtonPressed(HELD_BUTTONS[i]);
}

} // namespace qs
