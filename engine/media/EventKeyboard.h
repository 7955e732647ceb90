#ifndef QS_EVENT_KEYBOARD_H
#define QS_EVENT_KEYBOARD_H

#include "core/Event.h"

namespace qs {

/// The engine's keys. A window key without an engine key is reported as its window-library
/// code plus 97, which lies outside this range.
enum Key : int {
    UNDEFINED_KEY = -1,
    SPACE = 0,
    ENTER,
    ESCAPE,
    TAB,
    LEFT_ARROW,
    RIGHT_ARROW,
    UP_ARROW,
    DOWN_ARROW,
    PAUSE,
    MINUS,
    PLUS,
    TILDE,
    PERIOD,
    COMMA,
    SLASH,
    EQUAL,
    BACKSLASH,
    MULTIPLY,
    QUOTE,
    SEMICOLON,
    LEFT_CONTROL,
    RIGHT_CONTROL,
    LEFT_SHIFT,
    RIGHT_SHIFT,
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
    NUM1,
    NUM2,
    NUM3,
    NUM4,
    NUM5,
    NUM6,
    NUM7,
    NUM8,
    NUM9,
    NUM0,
    BACKSPACE,
};

enum KeyboardAction : int {
    UNDEFINED_KEYBOARD_ACTION = -1,
    KEY_PRESSED = 0, ///< the key went down
    KEY_RELEASED,    ///< the key went up
    KEY_DOWN,        ///< the key is held; reported every step
};

/// A key press, release or held key ("qs-keyboard").
class EventKeyboard : public Event {
public:
    EventKeyboard();

    virtual void setKey(Key new_key);
    virtual Key getKey() const;
    virtual void setKeyboardAction(KeyboardAction new_action);
    virtual KeyboardAction getKeyboardAction() const;

private:
    Key key;                        ///< UNDEFINED_KEY until set
    KeyboardAction keyboard_action; ///< UNDEFINED_KEYBOARD_ACTION until set
};

} // namespace qs

#endif
