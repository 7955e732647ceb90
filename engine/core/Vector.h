#ifndef QS_VECTOR_H
#define QS_VECTOR_H

#include <string>

namespace qs {

/// A position, direction or velocity in world cells (x to the right, y downward).
class Vector {
public:
    Vector(float init_x, float init_y);
    Vector();

    float getX() const { return x; }
    float getY() const { return y; }
    void setX(float new_x) { x = new_x; }
    void setY(float new_y) { y = new_y; }
    void setXY(float new_x, float new_y);

    float getMagnitude() const;
    /// Makes the length 1; a zero vector stays zero.
    void normalize();
    void scale(float s);

    Vector operator+(const Vector& other) const;
    Vector operator-(const Vector& other) const;
    Vector& operator+=(const Vector& other);
    bool operator==(const Vector& other) const;
    bool operator!=(const Vector& other) const;
    /// True for the zero vector.
    bool operator!() const;

    /// "(x,y)" in the engine's float text form.
    std::string toString() const;

private:
    float x; ///< horizontal component
    float y; ///< vertical component, growing downward
};

} // namespace qs

#endif
