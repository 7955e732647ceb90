#include "effects/particles.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>
#include <vector>

#include "core/LogManager.h"
#include "core/random.h"
#include "effects/Firework.h"
#include "effects/Particle.h"
#include "effects/Precipitation.h"
#include "effects/truncated.h"
#include "world/WorldManager.h"

namespace qs {

namespace {

int clampInt(long long v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

unsigned char channel(long long v) {
    return static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v);
}

// v moved by (draw mod s) - s/2; no draw for a spread of 0.
long long intSpread(long long v, int s) {
    if (s == 0) return v;
    return v + randomDraw() % s - s / 2;
}

// v moved by up to s/2 either way; no draw for a spread of 0.
float floatSpread(float v, float s) {
    if (s == 0) return v;
    float u = static_cast<float>(randomDraw()) / RANDOM_DRAW_MAX;
    return v + u * s - s / 2;
}

const char* const NO_PARTICLE = "addParticles(): Error!  Unable to create new Particle!";

// A scale or a density turns into a count; a huge one would fill memory one particle at a
// time and stall the loop long before an allocation failed, so its count is held here.
const int MOST_PARTICLES = 100000;

// Only a started world takes and later deletes what is made; anything made before or after
// would belong to nobody.
bool worldTakesParticles() {
    if (WorldManager::getInstance().isStarted()) return true;
    LogManager::getInstance().writeLog("addParticles(): Warning! WorldManager not started.");
    return false;
}

// A burst of `count` held to what one call may make, when each of its particles can bring
// `each` into the world in all (itself and a firework's trail).
int heldCount(int count, long long each = 1) {
    if (count <= 0 || count * each <= MOST_PARTICLES) return count;
    LogManager::getInstance().writeLog("addParticles(): Warning! %d particles held at %d.",
                                       clampInt(count * each), MOST_PARTICLES);
    return static_cast<int>(MOST_PARTICLES / each);
}

// The oldest age the full form draws from an age and its integer spread (draws reach no
// further than their largest value).
long long oldestAge(int age, int age_spread) {
    if (age_spread == 0) return age;
    long long reach = std::llabs(static_cast<long long>(age_spread)) - 1;
    return age + std::min<long long>(reach, RANDOM_DRAW_MAX) - age_spread / 2;
}

// The trail of a firework of this age: two particles a step, up to the step its age runs out
// in (it ages by two a step), at the end of which the world update deletes it.
long long trailOf(long long age) {
    long long capped = std::min<long long>(age, std::numeric_limits<int>::max());
    return 2 * std::max<long long>(1, (capped + 1) / 2);
}

// The oldest firework whose trail and itself stay within the cap.
const int OLDEST_FIREWORK = MOST_PARTICLES - 2;

} // namespace

int addParticles(int count, int /*count_spread*/, Vector position, float position_spread,
                 Vector direction, float direction_spread, float size, float size_spread,
                 float speed, float speed_spread, int age, int age_spread, unsigned char opacity,
                 signed char opacity_spread, unsigned char r, unsigned char g, unsigned char b,
                 unsigned char color_spread, ParticleClass particle_class) {
    LogManager& log = LogManager::getInstance();
    if (count > 0 && !worldTakesParticles()) return -1;
    for (int i = 0; i < count; i++) {
        unsigned char p_opacity = opacity;
        if (opacity_spread != 0) p_opacity = channel(intSpread(opacity, opacity_spread));
        int p_age = clampInt(intSpread(age, age_spread));
        float p_size = floatSpread(size, size_spread);
        unsigned char p_r = r, p_g = g, p_b = b;
        if (color_spread != 0) {
            int d = randomDraw() % color_spread - color_spread / 2;
            // A channel at 0 stays 0, so a spread never tints a pure colour.
            if (p_r != 0) p_r = channel(p_r + d);
            if (p_g != 0) p_g = channel(p_g + d);
            if (p_b != 0) p_b = channel(p_b + d);
        }

        Particle* p_particle = nullptr;
        if (particle_class == PARTICLE) {
            p_particle = new (std::nothrow) Particle(p_size, p_age, p_opacity, p_r, p_g, p_b);
        } else if (particle_class == FIREWORK) {
            p_particle = new (std::nothrow) Firework(p_size, p_age, p_opacity, p_r, p_g, p_b);
        } else {
            log.writeLog("addParticles(): Type %d not defined.", static_cast<int>(particle_class));
            return -1;
        }
        if (!p_particle) {
            log.writeLog("%s", NO_PARTICLE);
            return -1;
        }

        Vector velocity = direction;
        if (direction == Vector(0, 0)) {
            float first = static_cast<float>(randomDraw());
            float dx = (first - static_cast<float>(randomDraw())) / RANDOM_DRAW_MAX;
            float third = static_cast<float>(randomDraw());
            float dy = (third - static_cast<float>(randomDraw())) / RANDOM_DRAW_MAX;
            velocity = Vector(dx, dy);
        } else if (direction_spread != 0) {
            float dx = floatSpread(direction.getX(), direction_spread);
            float dy = floatSpread(direction.getY(), direction_spread);
            velocity = Vector(dx, dy);
        }
        velocity.normalize();
        velocity.scale(floatSpread(speed, speed_spread));

        Vector at = position;
        if (position_spread != 0) {
            float x = floatSpread(position.getX(), position_spread);
            float y = floatSpread(position.getY(), position_spread);
            at = Vector(x, y);
        }
        p_particle->setPosition(at);
        p_particle->setVelocity(velocity);
    }
    return 0;
}

int addParticles(ParticleType type, Vector position, float s, Color color) {
    struct Preset {
        float count, count_spread, size, size_spread, speed, speed_spread, age, age_spread;
        int opacity, opacity_spread;
        Vector direction;
        float direction_spread;
        unsigned char r, g, b, color_spread;
        ParticleClass particle_class;
    };
    Preset p{};
    switch (type) {
    case SMOKE:
        p = {20 * s, 0,     5 * s / 1.5f, 0.15f * s, 0.2f,          0.05f,
             20 * s, 5 * s, 128,          50,        Vector(0, -1), 0.3f * s / 2,
             128,    128,   128,          50,        PARTICLE};
        break;
    case SPARKS: {
        float speed = 0.08f * (1 + s / 4);
        p = {50 * s, 20 * s,       1.5f * s, 0,   speed, speed, 15 * s, 15 * s,  255,
             75,     Vector(0, 0), 0,        255, 69,    0,     0,      PARTICLE};
        break;
    }
    case RINGS:
        p = {50 * s,
             0,
             2.5f * s,
             0,
             0.08f * (1 + s / 4),
             0,
             10 * s,
             0,
             255,
             75,
             Vector(0, 0),
             0,
             255,
             20,
             147,
             0,
             PARTICLE};
        break;
    case FIREWORKS: {
        float speed = 0.1f * (1 + s / 3);
        p = {4 * s, 5 * s,         2 * s, 0,   speed, speed, 20 * s, 20 * s,  255,
             75,    Vector(0, -1), 1.5f,  255, 69,    0,     255,    FIREWORK};
        break;
    }
    default:
        return 0;
    }
    if (color != CUSTOM) colorToRGB(color, p.r, p.g, p.b);
    int age = truncated(p.age);
    const int age_spread = truncated(p.age_spread);
    // Fireworks leave trails longer with the scale as they grow in number: the cap holds what
    // a burst makes in all, trails included.
    long long each = 1;
    if (p.particle_class == FIREWORK) each += trailOf(oldestAge(age, age_spread));
    int count = heldCount(truncated(p.count), each);
    if (count == 0 && each > MOST_PARTICLES && truncated(p.count) > 0) {
        // Even one firework would make too many: one is made, and no older than fits.
        age = static_cast<int>(age - (oldestAge(age, age_spread) - OLDEST_FIREWORK));
        count = 1;
    }
    return addParticles(count, truncated(p.count_spread), position, 0, p.direction,
                        p.direction_spread, p.size, p.size_spread, p.speed, p.speed_spread, age,
                        age_spread, static_cast<unsigned char>(p.opacity),
                        static_cast<signed char>(p.opacity_spread), p.r, p.g, p.b, p.color_spread,
                        p.particle_class);
}

int addParticles(PrecipitationType kind, PrecipitationDirection direction, float density) {
    Box boundary = WorldManager::getInstance().getBoundary();
    float divisor = 0;
    unsigned char r = 255, g = 255, b = 255, opacity = 255;
    int altitude = 0;
    bool jitter = false;
    float speed = 0;
    switch (kind) {
    case STARFIELD:
        divisor = 120;
        break;
    case RAIN:
        divisor = 60;
        r = g = b = 128;
        opacity = 128;
        altitude = MAX_ALTITUDE;
        speed = 0.75f;
        break;
    case SNOW:
        divisor = 60;
        opacity = 128;
        altitude = MAX_ALTITUDE;
        jitter = true;
        speed = 0.25f;
        break;
    default:
        return 0;
    }
    int n = truncated(boundary.getHorizontal() * boundary.getVertical() / divisor * density);
    if (n < 0) n = 0;
    n = heldCount(n);
    if (n > 0 && !worldTakesParticles()) return -1;

    struct Drop {
        float size;
        Vector velocity;
    };
    std::vector<Drop> drops;
    try {
        drops.reserve(static_cast<std::size_t>(n));
    } catch (const std::exception&) {
        LogManager::getInstance().writeLog("%s", NO_PARTICLE);
        return -1;
    }
    for (int i = 0; i < n; i++) {
        Drop drop{3.0f, Vector()};
        float drop_speed = speed;
        if (kind == STARFIELD) {
            int d = randomDraw() % 10 + 4;
            drop.size = 20.0f / static_cast<float>(d);
            drop_speed = 1.0f / static_cast<float>(d);
        } else if (kind == SNOW) {
            drop.size = static_cast<float>(randomDraw() % 20) / 10 + 3.0f;
        }
        switch (direction) {
        case MOVE_UP:
            drop.velocity = Vector(0, -drop_speed);
            break;
        case MOVE_DOWN:
            drop.velocity = Vector(0, drop_speed);
            break;
        case MOVE_LEFT:
            drop.velocity = Vector(-drop_speed, 0);
            break;
        case MOVE_RIGHT:
            drop.velocity = Vector(drop_speed, 0);
            break;
        default:
            LogManager::getInstance().writeLog("addParticles(): Error! Direction %d not supported.",
                                               static_cast<int>(direction));
            return -1;
        }
        drops.push_back(drop);
    }

    for (const Drop& drop : drops) {
        Precipitation* p_drop =
            new (std::nothrow) Precipitation(drop.size, direction, opacity, r, g, b);
        if (!p_drop) {
            LogManager::getInstance().writeLog("%s", NO_PARTICLE);
            return -1;
        }
        p_drop->setVelocity(drop.velocity);
        p_drop->setAltitude(altitude);
        p_drop->setJitter(jitter);
    }
    return 0;
}

} // namespace qs
