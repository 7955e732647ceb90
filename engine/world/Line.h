#ifndef QS_LINE_H
#define QS_LINE_H

#include <string>

#include "core/Vector.h"

namespace qs {

/// A line segment between two points in cells.
class Line {
public:
    Line(Vector init_p1, Vector init_p2);
    Line();

    Vector getP1() const { return p1; }
    Vector getP2() const { return p2; }
    void setP1(Vector new_p1) { p1 = new_p1; }
    void setP2(Vector new_p2) { p2 = new_p2; }

    /// Draws the segment in white on the window, its end points taken as window cells.
    void draw() const;
    /// "[(x1,y1)(x2,y2)]".
    std::string toString() const;

private:
    Vector p1; ///< first end point
    Vector p2; ///< second end point
};

} // namespace qs

#endif
