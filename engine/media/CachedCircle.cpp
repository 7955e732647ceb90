/*
 * Each point is a unit vector from a table shared by all circles of that point count, scaled and
 * shifted on reading, so a new radius needs no trigonometry.
 */
#include "media/CachedCircle.h"

#include <cmath>
#include <map>

namespace qs {

namespace {

// The angles as SFML figures them, in single precision: the first point at the top.
const std::vector<sf::Vector2f>& unitPoints(std::size_t count) {
    static std::map<std::size_t, std::vector<sf::Vector2f>> tables;
    // Map entries stay put when others are inserted, so pointers held by circles remain valid.
    std::vector<sf::Vector2f>& table = tables[count];
    if (table.size() != count) {
        const float pi = 3.141592654f;
        table.resize(count);
        for (std::size_t i = 0; i < count; i++) {
            float angle = static_cast<float>(i * 2) * pi / static_cast<float>(count) - pi / 2;
            table[i] = {std::cos(angle), std::sin(angle)};
        }
    }
    return table;
}

} // namespace

CachedCircle::CachedCircle() : count(0), radius(0), p_unit(&unitPoints(0)) {}

void CachedCircle::set(std::size_t point_count, float new_radius) {
    if (point_count == count && new_radius == radius) return;
    if (point_count != count) p_unit = &unitPoints(point_count);
    count = point_count;
    radius = new_radius;
    // The base class reads the points back through the overrides, so the members must be set
    // first.
    update();
}

sf::Vector2f CachedCircle::getPoint(std::size_t index) const {
    const sf::Vector2f& unit = (*p_unit)[index];
    const float x = unit.x * radius;
    const float y = unit.y * radius;
    // The centre sits at (radius, radius): with 4 points and radius 5, point 1 is about (10, 5).
    return {radius + x, radius + y};
}

} // namespace qs
