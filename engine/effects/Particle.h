#ifndef QS_PARTICLE_H
#define QS_PARTICLE_H

#include <string>

#include "world/Object.h"

namespace qs {

/// A short-lived spectral circle of a custom colour and opacity that ages by one per step and
/// removes itself when its age runs out or it leaves the world. Particles use up no object id.
class Particle : public Object {
public:
    /// `size` is the circle's radius in pixels, `opacity` 0 (transparent) to 255.
    Particle(float size, int age, unsigned char opacity, unsigned char r, unsigned char g,
             unsigned char b);

    int getAge() const { return age; }
    void setAge(int new_age) { age = new_age; }

    /// Steps age it, leaving the world deletes it; 1 for those, 0 for anything else.
    int eventHandler(const Event* p_event) override;
    /// The base's text; the age is not written.
    std::string serialize(std::string attr) override;
    int deserialize(std::string str) override;

private:
    int age; ///< steps left to live
};

} // namespace qs

#endif
