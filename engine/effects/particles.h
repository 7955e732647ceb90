#ifndef QS_PARTICLES_H
#define QS_PARTICLES_H

#include "core/Vector.h"
#include "effects/Precipitation.h"
#include "media/Color.h"

namespace qs {

/// What the full form of addParticles makes.
enum ParticleClass : int {
    PARTICLE = 0,
    FIREWORK,
};

/// The preset bursts.
enum ParticleType : int {
    SMOKE = 0,
    SPARKS,
    RINGS,
    FIREWORKS,
};

/// Makes a burst of `count` particles, each property drawn around its value within its
/// spread; a direction of (0, 0) is random per particle. The count spread is not applied.
/// 0, or -1 for an undefined class, a failed allocation (the particles made stay) or a world
/// that is not started (nothing is made).
int addParticles(int count, int count_spread, Vector position, float position_spread,
                 Vector direction, float direction_spread, float size, float size_spread,
                 float speed, float speed_spread, int age, int age_spread, unsigned char opacity,
                 signed char opacity_spread, unsigned char r, unsigned char g, unsigned char b,
                 unsigned char color_spread, ParticleClass particle_class);

/// A preset burst scaled by `scale`, in an engine colour (CUSTOM keeps the preset's); the full
/// form's result, or 0 for a type that is not a preset. At most 100,000 particles, fireworks'
/// trails included.
int addParticles(ParticleType type, Vector position, float scale, Color color);

/// A field of never-ageing particles over the whole world, as many as its area times the
/// density gives (at most 100,000); 0, or -1 for an unsupported direction, a failed allocation
/// or a world that is not started.
int addParticles(PrecipitationType kind, PrecipitationDirection direction, float density);

} // namespace qs

#endif
