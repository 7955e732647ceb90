#ifndef QS_CACHED_CIRCLE_H
#define QS_CACHED_CIRCLE_H

#include <cstddef>
#include <vector>

#include <SFML/Graphics/Shape.hpp>

namespace qs {

/// SFML's circle, point for point, with the sines and cosines of each point count worked out
/// once: sf::CircleShape works them out on every change of size and every read of a point,
/// and a frame of particles changes the size of one shared circle thousands of times.
class CachedCircle : public sf::Shape {
public:
    CachedCircle();
    /// Takes a point count and a radius, working the points out only when either changed.
    void set(std::size_t point_count, float radius);
    std::size_t getPointCount() const override { return count; }
    sf::Vector2f getPoint(std::size_t index) const override;

private:
    std::size_t count;
    float radius;
    const std::vector<sf::Vector2f>* p_unit; ///< cosine and sine of each point's angle
};

} // namespace qs

#endif
