#ifndef QS_VIEW_OBJECT_H
#define QS_VIEW_OBJECT_H

#include <string>

#include "media/Color.h"
#include "world/Object.h"

namespace qs {

/// Nine places on the screen; divided by 3 the value gives the row, the remainder the column.
enum ViewObjectLocation : int {
    UNDEFINED_LOCATION = -1, ///< placed by position
    TOP_LEFT = 0,
    TOP_CENTER,
    TOP_RIGHT,
    CENTER_LEFT,
    CENTER_CENTER,
    CENTER_RIGHT,
    BOTTOM_LEFT,
    BOTTOM_CENTER,
    BOTTOM_RIGHT,
};

/// The attributes a view object adds; indexes its modified flags and names its tokens.
enum ViewObjectAttribute : int {
    VIEW_STRING = 0,
    VALUE,
    BORDER,
    COLOR,
    LOCATION,
    DRAW_VALUE,
};

const int VIEW_OBJECT_ATTRIBUTE_COUNT = 6;

/// A heads-up display element: a label and a value, optionally framed, at a fixed place on the
/// screen. Its position is a view position, so it stays put when the view scrolls; view events
/// whose tag equals its label change its value.
class ViewObject : public Object {
public:
    /// Spectral, altitude 4, at TOP_CENTER with a border; registered for view events.
    ViewObject();

    /// A new position makes the location UNDEFINED_LOCATION; 0.
    int setPosition(Vector new_position) override;
    /// Takes view events meant for its label (1, or 0 when meant for another); the rest goes
    /// to the base.
    int eventHandler(const Event* p_event) override;
    /// The label, the value and the frame; 0, or -1 for each drawing call that failed.
    int draw() override;
    std::string serialize(std::string attr) override;
    int deserialize(std::string str) override;
    bool isModified() const override;
    using Object::isModified;
    /// Whether the view attribute is modified; false for an index outside them.
    virtual bool isModified(ViewObjectAttribute attr) const;

    std::string getViewString() const { return view_string; }
    void setViewString(std::string new_view_string);
    int getValue() const { return value; }
    void setValue(int new_value);
    bool getBorder() const { return border; }
    /// Re-places the object when it stands at a location: the rows depend on the border.
    void setBorder(bool new_border);
    Color getColor() const { return color; }
    void setColor(Color new_color);
    bool getDrawValue() const { return draw_value; }
    void setDrawValue(bool new_draw_value);
    ViewObjectLocation getLocation() const { return location; }
    /// Places the object at one of the nine locations of the view; a warning outside 0 to 8.
    void setLocation(ViewObjectLocation new_location);

private:
    std::string view_string;     ///< the label, matched against view events' tags
    int value;                   ///< shown after the label
    bool draw_value;             ///< whether the value is shown
    bool border;                 ///< whether the text is framed
    Color color;                 ///< of the text and the frame
    ViewObjectLocation location; ///< the last location placed at, or UNDEFINED_LOCATION
    bool modified[VIEW_OBJECT_ATTRIBUTE_COUNT]; ///< changed since the attribute text wrote it
};

} // namespace qs

#endif
