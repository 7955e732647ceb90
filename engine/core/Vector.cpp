/*
 * Implements two-component float arithmetic, with getMagnitude as the basis of normalize and the
 * equality test as the basis of its negation. Comparisons are exact, with no tolerance for
 * rounding.
 */
#include "core/Vector.h"

#include <cmath>

#include "core/utility.h"

namespace qs {

Vector::Vector(float init_x, float init_y) : x(init_x), y(init_y) {}

Vector::Vector() : x(0), y(0) {}

void Vector::setXY(float new_x, float new_y) {
    x = new_x;
    y = new_y;
}

float Vector::getMagnitude() const {
    float squares = x * x + y * y;
    return static_cast<float>(std::sqrt(static_cast<double>(squares)));
}

void Vector::normalize() {
    // Taken once, before x changes. For (3,4) the length is 5 and the result (0.6,0.8).
    float length = getMagnitude();
    // Guards the division for a zero vector.
    if (length > 0) {
        x /= length;
        y /= length;
    }
}

void Vector::scale(float s) {
    x *= s;
    y *= s;
}

Vector Vector::operator+(const Vector& other) const {
    return Vector(x + other.x, y + other.y);
}

Vector Vector::operator-(const Vector& other) const {
    return Vector(x - other.x, y - other.y);
}

Vector& Vector::operator+=(const Vector& other) {
    x += other.x;
    y += other.y;
    return *this;
}

bool Vector::operator==(const Vector& other) const {
    return x == other.x && y == other.y;
}

bool Vector::operator!=(const Vector& other) const {
    return !(*this == other);
}

bool Vector::operator!() const {
    return x == 0 && y == 0;
}

std::string Vector::toString() const {
    // The qs:: prefix is needed because the member toString hides the free functions of that name.
    return "(" + qs::toString(x) + "," + qs::toString(y) + ")";
}

} // namespace qs
