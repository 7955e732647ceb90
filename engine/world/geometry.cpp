/*
 * Tests boxes, circles and segments for overlap, places an object's box in the world, and finds
 * the side at which a moving object meets another. The helpers stack up: getWorldBox() shifts a
 * box to a position, boxIntersectsBox() compares the results, and getNormal() calls both again and
 * again while it searches along the velocity. Shapes arrive by value, so no caller's shape
 * changes; the view conversions also depend on the world manager's current view.
 */
#include "world/geometry.h"

#include <cmath>

#include "core/LogManager.h"
#include "core/utility.h"
#include "world/Object.h"
#include "world/WorldManager.h"

namespace qs {

bool boxIntersectsBox(Box a, Box b) {
    float ax1 = a.getCorner().getX();
    float ax2 = ax1 + a.getHorizontal();
    float bx1 = b.getCorner().getX();
    float bx2 = bx1 + b.getHorizontal();
    // Checking both starts covers a box that encloses the other: with a at 0 to 10 and b at 3 to
    // 5, 0 is outside b but 3 is inside a.
    bool x_overlap = valueInRange(ax1, bx1, bx2) || valueInRange(bx1, ax1, ax2);

    float ay1 = a.getCorner().getY();
    float ay2 = ay1 + a.getVertical();
    float by1 = b.getCorner().getY();
    float by2 = by1 + b.getVertical();
    bool y_overlap = valueInRange(ay1, by1, by2) || valueInRange(by1, ay1, ay2);

    return x_overlap && y_overlap;
}

bool boxContainsPosition(Box b, Vector p) {
    float x1 = b.getCorner().getX();
    float y1 = b.getCorner().getY();
    return valueInRange(p.getX(), x1, x1 + b.getHorizontal()) &&
           valueInRange(p.getY(), y1, y1 + b.getVertical());
}

bool boxContainsBox(Box a, Box b) {
    Vector far_corner = b.getCorner() + Vector(b.getHorizontal(), b.getVertical());
    return boxContainsPosition(a, b.getCorner()) && boxContainsPosition(a, far_corner);
}

bool circleIntersectsBox(Circle c, Box b) {
    Vector corner = b.getCorner();
    const Vector corners[4] = {
        corner,
        corner + Vector(b.getHorizontal(), 0),
        corner + Vector(0, b.getVertical()),
        corner + Vector(b.getHorizontal(), b.getVertical()),
    };
    for (const Vector& p : corners) {
        // The comparison is strict: centre (0,0), radius 5 and a corner at (3,4) give distance 5,
        // which does not count.
        if (distance(c.getCenter(), p) < c.getRadius()) return true;
    }
    return false;
}

float distance(Vector a, Vector b) {
    float dx = a.getX() - b.getX();
    float dy = a.getY() - b.getY();
    return std::sqrt(dx * dx + dy * dy);
}

float distance(Object* p_a, Object* p_b) {
    if (!p_a || !p_b) return -1.0f;
    return distance(p_a->getPosition(), p_b->getPosition());
}

Box getWorldBox(Object* p_o) {
    if (!p_o) return Box();
    return getWorldBox(p_o, p_o->getPosition());
}

Box getWorldBox(Object* p_o, Vector where) {
    if (!p_o) return Box();
    Box box = p_o->getBox();
    // The object's own corner is an offset from its position: corner (-1,-1) at where (10,5)
    // becomes (9,4).
    box.setCorner(box.getCorner() + where);
    return box;
}

bool lineIntersectsLine(Line l1, Line l2) {
    float x1 = l1.getP1().getX(), y1 = l1.getP1().getY();
    float x2 = l1.getP2().getX(), y2 = l1.getP2().getY();
    float x3 = l2.getP1().getX(), y3 = l2.getP1().getY();
    float x4 = l2.getP2().getX(), y4 = l2.getP2().getY();

    // Cross product of the two directions. It is 0 for parallel segments and for one of zero
    // length, and returning then avoids the division below.
    float d = (x2 - x1) * (y4 - y3) - (x4 - x3) * (y2 - y1);
    if (d == 0) return false;

    // ua and ub tell how far along l1 and l2 the lines cross, 0 at P1 and 1 at P2. For (0,0)-(4,4)
    // and (0,4)-(4,0), d is -32 and both are 0.5.
    float ua = ((y1 - y3) * (x4 - x3) - (x1 - x3) * (y4 - y3)) / d;
    float ub = ((y1 - y3) * (x2 - x1) - (x1 - x3) * (y2 - y1)) / d;
    return ua >= 0 && ua <= 1 && ub >= 0 && ub <= 1;
}

bool lineIntersectsBox(Line l, Box b) {
    Vector ul = b.getCorner();
    Vector ur = ul + Vector(b.getHorizontal(), 0);
    Vector ll = ul + Vector(0, b.getVertical());
    Vector lr = ul + Vector(b.getHorizontal(), b.getVertical());
    // A segment along the top edge is parallel to it and fails that test, but the side edges or
    // the containment test catch it.
    if (lineIntersectsLine(l, Line(ul, ur)) || lineIntersectsLine(l, Line(ur, lr)) ||
        lineIntersectsLine(l, Line(ll, lr)) || lineIntersectsLine(l, Line(ul, ll)))
        return true;
    // A segment wholly inside crosses no edge.
    return boxContainsPosition(b, l.getP1()) && boxContainsPosition(b, l.getP2());
}

Vector viewToWorld(Vector view_pos) {
    return view_pos + WorldManager::getInstance().getView().getCorner();
}

Vector worldToView(Vector world_pos) {
    return world_pos - WorldManager::getInstance().getView().getCorner();
}

Vector getNormal(Object* p_o1, Object* p_o2) {
    if (!p_o1 || !p_o2) return Vector(0, 0);
    Vector velocity = p_o1->getVelocity();
    Vector start = p_o1->getPosition();
    Vector collision_pos = start;
    Box b2 = getWorldBox(p_o2);

    // Bisect the step for the last position short of the obstacle.
    float fraction = 0.5f;
    float step = 1.0f;
    // The probe starts at half the velocity and moves by 0.5, 0.25 and so on down to 1/128: free
    // at 0.5 tries 1.0, a hit there tries 0.75.
    for (int i = 1; i <= 7; i++) {
        Vector scaled = velocity;
        scaled.scale(fraction);
        Vector test_pos = start + scaled;
        step *= 0.5f;
        if (boxIntersectsBox(getWorldBox(p_o1, test_pos), b2)) {
            fraction -= step;
        } else {
            // Overlapping probes are not stored, so if each one overlaps, the start position
            // remains.
            collision_pos = test_pos;
            fraction += step;
        }
    }
    Box b1 = getWorldBox(p_o1, collision_pos);

    float x = b2.getCorner().getX();
    float y = b2.getCorner().getY();
    float h = b2.getHorizontal();
    float v = b2.getVertical();
    struct Side {
        float x, y;
        Vector normal;
    };
    // Copies of p_o2's box laid around it, y growing downwards. The straight sides come before the
    // diagonals because edges count as overlap: a box directly above also touches the diagonal
    // copies.
    const Side sides[8] = {
        {x, y - v, Vector(0, -1)},      {x, y + v, Vector(0, 1)},
        {x - h, y, Vector(-1, 0)},      {x + h, y, Vector(1, 0)},
        {x - h, y - v, Vector(-1, -1)}, {x + h, y - v, Vector(1, -1)},
        {x - h, y + v, Vector(-1, 1)},  {x + h, y + v, Vector(1, 1)},
    };
    for (const Side& side : sides) {
        if (boxIntersectsBox(Box(Vector(side.x, side.y), h, v), b1)) return side.normal;
    }
    LogManager::getInstance().writeLog("getNormal(): collision not detected. Returning (0,0).");
    return Vector(0, 0);
}

} // namespace qs
