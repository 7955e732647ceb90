#ifndef QS_GEOMETRY_H
#define QS_GEOMETRY_H

#include "core/Box.h"
#include "core/Vector.h"
#include "world/Circle.h"
#include "world/Line.h"

namespace qs {

class Object;

/// Whether the boxes overlap; every edge counts, so touching boxes overlap.
bool boxIntersectsBox(Box a, Box b);
/// Whether p lies in b, edges included.
bool boxContainsPosition(Box b, Vector p);
/// Whether both the top-left and the bottom-right corner of b lie in a.
bool boxContainsBox(Box a, Box b);
/// Whether a corner of b lies strictly inside the circle.
bool circleIntersectsBox(Circle c, Box b);

float distance(Vector a, Vector b);
/// Distance of the objects' positions; -1 when either is null.
float distance(Object* p_a, Object* p_b);

/// The object's box moved to its position.
Box getWorldBox(Object* p_o);
/// The object's box moved to `where`.
Box getWorldBox(Object* p_o, Vector where);

/// Whether the segments meet; parallel and collinear segments never do.
bool lineIntersectsLine(Line l1, Line l2);
/// Whether the segment meets an edge of b or lies inside it.
bool lineIntersectsBox(Line l, Box b);

/// A view position (window cells) as a world position.
Vector viewToWorld(Vector view_pos);
/// A world position as a view position (window cells).
Vector worldToView(Vector world_pos);

/// The side of p_o2 at which the moving p_o1 meets it: components -1, 0 or 1; (0,0) when none.
Vector getNormal(Object* p_o1, Object* p_o2);

} // namespace qs

#endif
