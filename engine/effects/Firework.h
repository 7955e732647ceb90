#ifndef QS_FIREWORK_H
#define QS_FIREWORK_H

#include "effects/Particle.h"

namespace qs {

/// A particle that falls under a constant downward acceleration and leaves a trail of smaller
/// particles. Registered for steps twice, it ages by two and leaves two trail particles per step.
class Firework : public Particle {
public:
    Firework(float size, int age, unsigned char opacity, unsigned char r, unsigned char g,
             unsigned char b);

    /// The particle's handling, then on a step a trail particle at the position.
    int eventHandler(const Event* p_event) override;

private:
    float size;            ///< its own radius in pixels
    int initial_age;       ///< the age it was made with
    unsigned char r, g, b; ///< its colour
};

} // namespace qs

#endif
