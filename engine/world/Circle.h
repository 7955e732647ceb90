#ifndef QS_CIRCLE_H
#define QS_CIRCLE_H

#include <string>

#include "core/Vector.h"

namespace qs {

/// A circle of a centre and a radius in cells.
class Circle {
public:
    Circle(Vector init_center, float init_radius);
    Circle();

    Vector getCenter() const { return center; }
    float getRadius() const { return radius; }
    void setCenter(Vector new_center) { center = new_center; }
    void setRadius(float new_radius) { radius = new_radius; }

    /// "(x,y) r: R" with the radius in six decimals.
    std::string toString() const;

private:
    Vector center; ///< centre
    float radius;  ///< radius
};

} // namespace qs

#endif
