#ifndef QS_SHAPE_H
#define QS_SHAPE_H

#include "core/Vector.h"
#include "media/Color.h"

namespace qs {

enum ShapeType : int {
    UNDEFINED_SHAPE = -1, ///< not drawn
    CIRCLE = 0,
    SQUARE,
    TRIANGLE,
};

/// A small filled circle, square or triangle drawn at a world position, sized in pixels.
class Shape {
public:
    /// White opaque circle, as large as the cell's smaller side times the font scale.
    Shape();

    /// Draws the shape at a world position; nothing without a window.
    void draw(Vector world_pos);

    Color getColor() const { return color; }
    /// Stores the colour; the channels are left as they are.
    void setColor(Color new_color) { color = new_color; }
    /// Makes the colour CUSTOM with these channels.
    void setColor(unsigned char red, unsigned char green, unsigned char blue);
    float getSize() const { return size; }
    void setSize(float new_size) { size = new_size; }
    ShapeType getType() const { return type; }
    /// Accepts UNDEFINED_SHAPE to TRIANGLE; logs and keeps the old type otherwise.
    void setType(ShapeType new_type);
    /// Fill alpha: 0 invisible, 255 opaque.
    unsigned char getTransparency() const { return transparency; }
    void setTransparency(unsigned char new_transparency) { transparency = new_transparency; }

private:
    Color color;                ///< engine colour, or CUSTOM for the channels below
    unsigned char r, g, b;      ///< fill channels; the last drawn ones for engine colours
    ShapeType type;             ///< what is drawn
    float size;                 ///< pixels
    unsigned char transparency; ///< fill alpha
};

} // namespace qs

#endif
