#ifndef QS_PRECIPITATION_H
#define QS_PRECIPITATION_H

#include "effects/Particle.h"

namespace qs {

/// Where precipitation travels, and so which edge it re-enters at.
enum PrecipitationDirection : int {
    MOVE_UP = 0, ///< toward smaller y
    MOVE_DOWN,
    MOVE_LEFT,
    MOVE_RIGHT,
};

enum PrecipitationType : int {
    SNOW = 0,
    RAIN,
    STARFIELD,
};

/// A particle that never ages: leaving the world, it re-enters beyond the opposite edge at a
/// random place; with jitter its velocity wanders around the one it had at its first step.
class Precipitation : public Particle {
public:
    /// Placed at a random cell of the world, up to 9 cells beyond its right edge.
    Precipitation(float size, PrecipitationDirection direction, unsigned char opacity,
                  unsigned char r, unsigned char g, unsigned char b);

    void setJitter(bool new_jitter) { jitter = new_jitter; }

    /// Steps wander (0), leaving the world re-enters (1, or -1 for an unknown direction).
    int eventHandler(const Event* p_event) override;

private:
    PrecipitationDirection direction; ///< of travel
    Vector base_velocity;             ///< what wandering is held around; (0, 0) not yet taken
    bool jitter;                      ///< whether the velocity wanders
};

} // namespace qs

#endif
