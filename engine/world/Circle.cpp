/*
 * Stores a centre and radius unchecked and formats them as text.
 */
#include "world/Circle.h"

#include <cstdio>

namespace qs {

Circle::Circle(Vector init_center, float init_radius) : center(init_center), radius(init_radius) {}

Circle::Circle() : center(), radius(0) {}

std::string Circle::toString() const {
    // The largest float prints 39 digits, a point and six decimals, which fits.
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%f", static_cast<double>(radius));
    return center.toString() + " r: " + buffer;
}

} // namespace qs
