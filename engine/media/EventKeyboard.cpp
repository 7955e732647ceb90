/*
 * Holds which key an engine keyboard event concerns and what happened to it, both undefined until
 * the setters run, and turns printable keys into text. The constructor stamps the event type that
 * InputManager's validity check compares against.
 */
#include "media/EventKeyboard.h"

#include <string>

#include "core/utility.h"

namespace qs {

EventKeyboard::EventKeyboard() : key(UNDEFINED_KEY), keyboard_action(UNDEFINED_KEYBOARD_ACTION) {
    setType(KEYBOARD_EVENT);
}

void EventKeyboard::setKey(Key new_key) {
    key = new_key;
}

Key EventKeyboard::getKey() const {
    return key;
}

void EventKeyboard::setKeyboardAction(KeyboardAction new_action) {
    keyboard_action = new_action;
}

KeyboardAction EventKeyboard::getKeyboardAction() const {
    return keyboard_action;
}

std::string toString(Key key) {
    // The offset from A or NUM1 becomes the character, so both runs of the enum must stay
    // contiguous: D is A + 3, giving 'D'. NUM0 comes after NUM9, where this sum would give ':',
    // hence its own case below.
    if (key >= A && key <= Z) return std::string(1, static_cast<char>('A' + (key - A)));
    if (key >= NUM1 && key <= NUM9) return std::string(1, static_cast<char>('1' + (key - NUM1)));
    switch (key) {
    case SPACE:
        return " ";
    case MINUS:
        return "-";
    case PLUS:
        return "+";
    case TILDE:
        return "~";
    case PERIOD:
        return ".";
    case COMMA:
        return ",";
    case SLASH:
        return "/";
    case EQUAL:
        return "=";
    case BACKSLASH:
        return "\\";
    case MULTIPLY:
        return "*";
    case QUOTE:
        return "\"";
    case SEMICOLON:
        return ";";
    case NUM0:
        return "0";
    default:
        return "";
    }
}

} // namespace qs
