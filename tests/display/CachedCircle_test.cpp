// The circle every shape is drawn with: SFML's own circle, point for point.
#include <gtest/gtest.h>

#include <cstring>

#include <SFML/Graphics/CircleShape.hpp>

#include "media/CachedCircle.h"

namespace {

// Shapes are drawn with a circle that keeps its sines and cosines: its points must be SFML's,
// bit for bit, through changes of count and radius in any order.
TEST(CachedCircle, HasTheVeryPointsOfSfmlsCircle) {
    qs::CachedCircle cached;
    const float radii[] = {0.0f, 1.5f, 3.3333333f, 4.7f, 10.0f, 25.6f, 1e6f};
    for (std::size_t count : {3u, 4u, 5u, 7u, 10u, 30u, 4u, 3u}) {
        for (float radius : radii) {
            cached.set(count, radius);
            sf::CircleShape reference(radius, count);
            ASSERT_EQ(cached.getPointCount(), count);
            for (std::size_t i = 0; i < count; i++) {
                const sf::Vector2f a = cached.getPoint(i), b = reference.getPoint(i);
                EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0)
                    << count << " points, radius " << radius << ", point " << i << ": (" << a.x
                    << ", " << a.y << ") against (" << b.x << ", " << b.y << ")";
            }
            EXPECT_EQ(cached.getLocalBounds(), reference.getLocalBounds());
        }
    }
}

} // namespace
