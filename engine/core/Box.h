#ifndef QS_BOX_H
#define QS_BOX_H

#include <string>

#include "core/Vector.h"

namespace qs {

/// An axis-aligned box: its top-left corner and its two extents (stored as given).
class Box {
public:
    Box(Vector init_corner, float init_horizontal, float init_vertical);
    Box();

    Vector getCorner() const { return corner; }
    void setCorner(Vector new_corner) { corner = new_corner; }
    float getHorizontal() const { return horizontal; }
    void setHorizontal(float new_horizontal) { horizontal = new_horizontal; }
    float getVertical() const { return vertical; }
    void setVertical(float new_vertical) { vertical = new_vertical; }

    bool operator==(const Box& other) const;
    bool operator!=(const Box& other) const;

    /// Draws the four edges as lines on the window (a debugging aid).
    void draw() const;
    /// "(x,y) h: H v: V".
    std::string toString() const;

private:
    Vector corner;    ///< top-left corner
    float horizontal; ///< extent along x
    float vertical;   ///< extent along y
};

} // namespace qs

#endif
