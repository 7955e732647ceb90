/*
 * Implements the comparison, debug drawing and text form of an axis-aligned box. Everything is
 * derived from the stored corner and extents.
 */
#include "core/Box.h"

#include "core/utility.h"
#include "world/Line.h"

namespace qs {

Box::Box(Vector init_corner, float init_horizontal, float init_vertical)
    : corner(init_corner), horizontal(init_horizontal), vertical(init_vertical) {}

Box::Box() : corner(), horizontal(0), vertical(0) {}

// Compares floats exactly, without a tolerance, so boxes that differ only by rounding are unequal.
bool Box::operator==(const Box& other) const {
    return corner == other.corner && horizontal == other.horizontal && vertical == other.vertical;
}

bool Box::operator!=(const Box& other) const {
    return !(*this == other);
}

// Derives the other corners by adding the extents: corner (2,3) with extents 4 and 5 puts the
// lower right at (6,8).
void Box::draw() const {
    Vector upper_left = corner;
    Vector upper_right = corner + Vector(horizontal, 0);
    Vector lower_left = corner + Vector(0, vertical);
    Vector lower_right = corner + Vector(horizontal, vertical);
    Line(upper_left, upper_right).draw();
    Line(upper_left, lower_left).draw();
    Line(upper_right, lower_right).draw();
    Line(lower_left, lower_right).draw();
}

std::string Box::toString() const {
    return corner.toString() + " h: " + qs::toString(horizontal) + " v: " + qs::toString(vertical);
}

} // namespace qs
