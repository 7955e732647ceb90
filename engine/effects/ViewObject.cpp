/*
 * Shows a label, a value or both at a fixed place on the screen, optionally in a box. The setters
 * record each change in a flag per attribute; serialize() writes the flagged or requested
 * attributes and clears their flags, and deserialize() feeds received text back through the same
 * setters. View events change the value of objects whose label matches their tag. A named location
 * and a free position exclude each other, and the border takes part in working out the former.
 */
#include "effects/ViewObject.h"

#include <algorithm>
#include <climits>

#include "core/LogManager.h"
#include "core/utility.h"
#include "effects/EventView.h"
#include "media/DisplayManager.h"
#include "world/WorldManager.h"
#include "world/geometry.h"

namespace qs {

namespace {

// Indexed by ViewObjectAttribute, like the values in serialize() and the modified flags; the three
// orders must agree. The comma is part of the token: an attribute list holding just "COLOR"
// selects none of them.
const char* const TOKENS[VIEW_OBJECT_ATTRIBUTE_COUNT] = {
    "VIEW_STRING,", "VALUE,", "BORDER,", "COLOR,", "LOCATION,", "DRAW_VALUE,",
};

std::string item(const char* key, const std::string& value) {
    return std::string(key) + ":" + value + ",";
}

// The colour's name, as written, or its number; false for text that is neither.
bool colorFromText(const std::string& text, Color& color) {
    for (int c = BLACK; c <= WHITE; c++) {
        if (text == qs::toString(static_cast<Color>(c))) {
            color = static_cast<Color>(c);
            return true;
        }
    }
    // A sign must be followed by a digit: "+3" gives 3, while "-" and empty text are refused and
    // leave the colour untouched.
    std::size_t digits = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (digits >= text.size() || text[digits] < '0' || text[digits] > '9') return false;
    color = static_cast<Color>(leadingInt(text));
    return true;
}

} // namespace

ViewObject::ViewObject() {
    setSolidness(SPECTRAL);
    setAltitude(MAX_ALTITUDE);
    setType("ViewObject");
    border = true;
    value = 0;
    color = WHITE;
    location = UNDEFINED_LOCATION;
    draw_value = true;
    // Must follow the border's setting, which decides the row: with a view 80 cells wide this
    // gives (40, 1).
    setLocation(TOP_CENTER);
    // Everything counts as changed at first, so the first serialize() with an empty list writes
    // all the attributes.
    for (bool& flag : modified) flag = true;
    registerInterest(VIEW_EVENT);
}

int ViewObject::setPosition(Vector new_position) {
    if (new_position == getPosition()) return 0;
    // A direct move gives up the named location, otherwise a later setBorder() would pull the
    // object back to it.
    location = UNDEFINED_LOCATION;
    int result = Object::setPosition(new_position);
    modified[LOCATION] = true;
    return result;
}

// Like the setters below, it leaves the flag alone when nothing changes, so an unchanged attribute
// is not written again.
void ViewObject::setViewString(std::string new_view_string) {
    if (new_view_string == view_string) return;
    view_string = new_view_string;
    modified[VIEW_STRING] = true;
}

void ViewObject::setValue(int new_value) {
    if (new_value == value) return;
    value = new_value;
    modified[VALUE] = true;
}

void ViewObject::setColor(Color new_color) {
    if (new_color == color) return;
    color = new_color;
    modified[COLOR] = true;
}

void ViewObject::setDrawValue(bool new_draw_value) {
    if (new_draw_value == draw_value) return;
    draw_value = new_draw_value;
    modified[DRAW_VALUE] = true;
}

void ViewObject::setBorder(bool new_border) {
    if (new_border == border) return;
    border = new_border;
    modified[BORDER] = true;
    // The row of a named location depends on the border: at the top it moves from 1 to 0 when the
    // border goes. A freely placed object stays where it is.
    if (location != UNDEFINED_LOCATION) setLocation(location);
}

void ViewObject::setLocation(ViewObjectLocation new_location) {
    if (new_location < TOP_LEFT || new_location > BOTTOM_RIGHT) {
        LogManager::getInstance().writeLog(
            "ViewObject::setLocation(): Warning! Location out of range (%d). Ignored.",
            static_cast<int>(new_location));
        return;
    }
    Box view = WorldManager::getInstance().getView();
    float w = view.getHorizontal();
    float h = view.getVertical();

    float x = 0;
    // Remainder and quotient by 3 give column and row: 5 gives remainder 2, the right column at
    // 5/6 of the width, and quotient 1, the middle row.
    switch (new_location % 3) {
    case 0:
        x = w * 1 / 6;
        break;
    case 1:
        x = new_location == CENTER_CENTER ? w * 1 / 2 : w * 3 / 6;
        break;
    default:
        x = w * 5 / 6;
        break;
    }
    float y = 0;
    switch (new_location / 3) {
    case 0:
        // The border's dashes are drawn one row above and one below the text, so the text keeps a
        // row free for them. In a view 24 rows high the bottom text is at 22 with a border and at
        // 23 without.
        y = border ? 1.0f : 0.0f;
        break;
    case 1:
        y = border ? h * 1 / 2 : h * 1 / 2 - 1;
        break;
    default:
        y = border ? h - 2 : h - 1;
        break;
    }

    // This call resets the location to undefined when the position changes, so the new location
    // has to be stored after it.
    setPosition(Vector(x, y));
    location = new_location;
    modified[LOCATION] = true;
}

int ViewObject::eventHandler(const Event* p_event) {
    if (p_event->getType() == VIEW_EVENT) {
        const EventView* p_view = static_cast<const EventView*>(p_event);
        if (p_view->getTag() != view_string) return 0;
        if (p_view->getDelta()) {
            // Held in the int range: a sum beyond it is undefined, not a larger value.
            long long sum = static_cast<long long>(value) + p_view->getValue();
            // INT_MAX plus 1 stays INT_MAX, and INT_MIN minus 1 stays INT_MIN.
            setValue(static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX)));
        } else {
            setValue(p_view->getValue());
        }
        return 1;
    }
    return Object::eventHandler(p_event);
}

int ViewObject::draw() {
    std::string text = view_string;
    if (draw_value) text += " " + qs::toString(value);
    if (border) text = " " + text + " ";

    DisplayManager& display = DisplayManager::getInstance();
    // The position is kept in view coordinates and converted at each draw, so the object stays put
    // on the screen when the view moves.
    Vector p = viewToWorld(getPosition());
    int result = display.drawString(p, text, CENTER_JUSTIFIED, color);
    if (!border) return result;

    int n = static_cast<int>(text.size());
    std::string dashes(static_cast<std::size_t>(n), '-');
    result += display.drawString(Vector(p.getX(), p.getY() - 1), dashes, CENTER_JUSTIFIED, color);
    result += display.drawString(Vector(p.getX(), p.getY() + 1), dashes, CENTER_JUSTIFIED, color);
    // The sides stand just outside the text. Label "Score" with value 10 makes " Score 10 ", n =
    // 10: the left bar is at x - 6, the right one 11 further, at x + 5.
    float left = p.getX() - static_cast<float>(n / 2) - 1;
    result += display.drawCharacter(Vector(left, p.getY()), '|', color);
    result += display.drawCharacter(Vector(left + static_cast<float>(n + 1), p.getY()), '|', color);
    return result;
}

std::string ViewObject::serialize(std::string attr) {
    LogManager::getInstance().writeLog(25, "ViewObject::serialize(): attr is '%s'", attr.c_str());
    std::string text = Object::serialize(attr);

    const std::string values[VIEW_OBJECT_ATTRIBUTE_COUNT] = {
        item("view_string", view_string),
        item("view_value", qs::toString(value)),
        item("view_border", qs::toString(border)),
        item("view_color", qs::toString(color)),
        item("view_location", qs::toString(static_cast<int>(location))),
        item("view_draw_value", qs::toString(draw_value)),
    };
    for (int i = 0; i < VIEW_OBJECT_ATTRIBUTE_COUNT; i++) {
        ViewObjectAttribute a = static_cast<ViewObjectAttribute>(i);
        // Three ways to be chosen: "ALL", an empty list with the attribute's flag set, or its
        // token in the list. With the other flags clear, setValue(5) makes an empty list add
        // "view_value:5," once; a second call adds nothing here.
        bool selected = attr == "ALL" || (attr.empty() && isModified(a)) ||
                        attr.find(TOKENS[i]) != std::string::npos;
        if (!selected) continue;
        text += values[i];
        modified[i] = false;
    }
    return text;
}

int ViewObject::deserialize(std::string str) {
    int result = Object::deserialize(str);
    // The base parses nothing from empty text; looking up would read the last text's items.
    if (str.empty()) return result;
    LogManager& log = LogManager::getInstance();
    // Empty text makes match() search the items of the latest text it was given, so the base must
    // have handled str first and no other text may be looked up in between. A missing key gives ""
    // and leaves its attribute as it is.
    auto value_of = [](const char* key) { return match("", key); };
    std::string v;

    if (!(v = value_of("view_string")).empty()) {
        log.writeLog(10, "ViewObject::deserialize(): view_string is %s", v.c_str());
        setViewString(v);
    }
    if (!(v = value_of("view_value")).empty()) {
        // Text without a leading number counts as 0.
        int new_value = leadingInt(v);
        log.writeLog(10, "ViewObject::deserialize(): value is %d", new_value);
        setValue(new_value);
    }
    if (!(v = value_of("view_border")).empty()) {
        log.writeLog(10, "ViewObject::deserialize(): border is %s", v.c_str());
        // Only "true" turns the border on; other non-empty text turns it off.
        setBorder(v == "true");
    }
    Color new_color;
    // new_color is still unset here and is read only after colorFromText() has succeeded and
    // filled it.
    if (!(v = value_of("view_color")).empty() && colorFromText(v, new_color)) {
        log.writeLog(10, "ViewObject::deserialize(): color is %d", static_cast<int>(new_color));
        setColor(new_color);
    }
    if (!(v = value_of("view_location")).empty()) {
        int new_location = leadingInt(v);
        log.writeLog(10, "ViewObject::deserialize(): location is %d", new_location);
        // Comes after the border, which decides the row, and after the base's part, so that a
        // named location has the last word on the position. setLocation() refuses values out of
        // range.
        setLocation(static_cast<ViewObjectLocation>(new_location));
    }
    if (!(v = value_of("view_draw_value")).empty()) {
        log.writeLog(10, "ViewObject::deserialize(): draw_value is %s", v.c_str());
        setDrawValue(v == "true");
    }
    return result;
}

// True at the first flag found set; the base is asked only when none of them is.
bool ViewObject::isModified() const {
    for (int i = 0; i < VIEW_OBJECT_ATTRIBUTE_COUNT; i++) {
        LogManager::getInstance().writeLog(10, "ViewObject::isModified(): %d is %s", i,
                                           modified[i] ? "true" : "false");
        if (modified[i]) return true;
    }
    return Object::isModified();
}

bool ViewObject::isModified(ViewObjectAttribute attr) const {
    // Keeps the index inside the flag array; an attribute outside it counts as unmodified.
    if (attr < VIEW_STRING || attr >= VIEW_OBJECT_ATTRIBUTE_COUNT) return false;
    return modified[attr];
}

} // namespace qs
