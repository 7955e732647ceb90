// The free geometry tests, Line and Circle.
#include <gtest/gtest.h>

#include <cmath>

#include "WorldTestSupport.h"
#include "world/Circle.h"
#include "world/Line.h"
#include "world/geometry.h"

namespace {

using qs::Box;
using qs::Line;
using qs::Vector;

// Far edges are corner plus size, and equality counts as overlap: the first pair meets at x 0+1 =
// 1. A size of zero makes a box a single point. In the cross, neither box holds a corner of the
// other, so a test of corners alone would miss it.
TEST(Geometry, BoxesOverlapWithEveryEdgeIncluded) {
    struct Case {
        Box a, b;
        bool overlap;
        const char* what;
    } cases[] = {
        {Box(Vector(0, 0), 1, 1), Box(Vector(1, 0), 1, 1), true, "touching along an edge"},
        {Box(Vector(0, 0), 1, 1), Box(Vector(1.01f, 0), 1, 1), false, "a gap"},
        {Box(Vector(0, 0), 1, 1), Box(Vector(1, 1), 1, 1), true, "touching at a corner"},
        {Box(Vector(0, 0), 1, 1), Box(Vector(0, 1.01f), 1, 1), false, "a gap below"},
        {Box(Vector(0, 0), 10, 10), Box(Vector(2, 2), 1, 1), true, "one inside the other"},
        {Box(Vector(2, -5), 1, 20), Box(Vector(0, 0), 10, 2), true, "a cross"},
        {Box(Vector(3, 3), 0, 0), Box(Vector(0, 0), 5, 5), true, "a point inside"},
        {Box(Vector(5, 5), 0, 0), Box(Vector(0, 0), 5, 5), true, "a point on the far corner"},
        {Box(Vector(6, 3), 0, 0), Box(Vector(0, 0), 5, 5), false, "a point outside"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qs::boxIntersectsBox(c.a, c.b), c.overlap) << c.what;
        // Overlap must not depend on the order of the arguments.
        EXPECT_EQ(qs::boxIntersectsBox(c.b, c.a), c.overlap) << c.what << " (swapped)";
    }
}

TEST(Geometry, ContainmentIncludesBothCorners) {
    // Covers x 1 to 4 and y 2 to 6, so the positions below lie on the two corners or 0.01 outside.
    Box b(Vector(1, 2), 3, 4);
    EXPECT_TRUE(qs::boxContainsPosition(b, Vector(1, 2)));
    EXPECT_TRUE(qs::boxContainsPosition(b, Vector(4, 6)));
    EXPECT_FALSE(qs::boxContainsPosition(b, Vector(4.01f, 6)));
    EXPECT_FALSE(qs::boxContainsPosition(b, Vector(1, 1.99f)));

    // With edges included, a box contains itself.
    EXPECT_TRUE(qs::boxContainsBox(b, b));
    EXPECT_TRUE(qs::boxContainsBox(b, Box(Vector(2, 3), 1, 1)));
    // The inner box ends at x 2+3 = 5, past the outer one's 4, although its corner is inside.
    EXPECT_FALSE(qs::boxContainsBox(b, Box(Vector(2, 3), 3, 1))) << "sticks out to the right";
    EXPECT_FALSE(qs::boxContainsBox(Box(Vector(2, 3), 1, 1), b));
}

TEST(Geometry, CirclesMeetBoxesOnlyAtCorners) {
    // A box counts only if one of its corners is nearer to the centre than the radius. The
    // bottom-right corner (10,10) is 1.41 from (11,11), within 1.5, while a corner at exactly the
    // radius does not count. Callers therefore get false for a circle that lies inside a box or
    // cuts through an edge away from its corners.
    struct Case {
        qs::Circle c;
        Box b;
        bool meets;
        const char* what;
    } cases[] = {
        {qs::Circle(Vector(5, 5), 1), Box(Vector(0, 0), 10, 10), false, "inside, no corner"},
        {qs::Circle(Vector(0, 0), 1), Box(Vector(0.5f, 0.5f), 10, 10), true, "top-left corner"},
        {qs::Circle(Vector(11, 11), 1.5f), Box(Vector(0, 0), 10, 10), true, "bottom-right"},
        {qs::Circle(Vector(0, 0), 1), Box(Vector(1, 0), 5, 5), false, "corner at the radius"},
        {qs::Circle(Vector(5, -0.5f), 1), Box(Vector(0, 0), 10, 10), false, "across an edge"},
    };
    for (const Case& c : cases) EXPECT_EQ(qs::circleIntersectsBox(c.c, c.b), c.meets) << c.what;
}

TEST(Geometry, Distances) {
    EXPECT_FLOAT_EQ(qs::distance(Vector(1, 1), Vector(4, 5)), 5);
    EXPECT_FLOAT_EQ(qs::distance(Vector(-2, 0), Vector(-2, 0)), 0);
    // The cast picks the overload for objects over the one for positions. A real distance cannot
    // be negative, so -1 can stand for a missing object.
    EXPECT_EQ(qs::distance(static_cast<qs::Object*>(nullptr), nullptr), -1.0f);
    EXPECT_EQ(qs::getWorldBox(nullptr), Box());
    EXPECT_EQ(qs::getWorldBox(nullptr, Vector(3, 3)), Box());
    EXPECT_EQ(qs::getNormal(nullptr, nullptr), Vector(0, 0));
}

TEST(Geometry, SegmentsMeet) {
    // Touching at an end point counts, but segments on the same line do not meet even where they
    // share a stretch, here x 2 to 4. The "short" pair would cross at x 2 if the first did not end
    // at x 1. A segment of no length does not meet a line it lies on.
    struct Case {
        Line a, b;
        bool meet;
        const char* what;
    } cases[] = {
        {Line(Vector(0, 0), Vector(2, 2)), Line(Vector(0, 2), Vector(2, 0)), true, "diagonals"},
        {Line(Vector(0, 0), Vector(4, 0)), Line(Vector(2, 0), Vector(2, 3)), true, "a T"},
        {Line(Vector(0, 0), Vector(1, 1)), Line(Vector(1, 1), Vector(2, 0)), true, "end points"},
        {Line(Vector(0, 0), Vector(4, 0)), Line(Vector(2, 0), Vector(6, 0)), false, "collinear"},
        {Line(Vector(0, 0), Vector(4, 0)), Line(Vector(0, 1), Vector(4, 1)), false, "parallel"},
        {Line(Vector(0, 0), Vector(1, 0)), Line(Vector(2, -1), Vector(2, 1)), false, "short"},
        {Line(Vector(1, 1), Vector(1, 1)), Line(Vector(0, 0), Vector(2, 2)), false, "a point"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qs::lineIntersectsLine(c.a, c.b), c.meet) << c.what;
        EXPECT_EQ(qs::lineIntersectsLine(c.b, c.a), c.meet) << c.what << " (swapped)";
    }
}

TEST(Geometry, SegmentsMeetBoxes) {
    Box b(Vector(0, 0), 4, 4);
    // Crossing an edge is not enough as a test: a segment wholly inside crosses none, so its end
    // points must count as well. The one from (-1,-1) to (5,5) is the opposite case, with both
    // ends outside.
    struct Case {
        Line l;
        bool meets;
        const char* what;
    } cases[] = {
        {Line(Vector(1, 1), Vector(2, 3)), true, "inside"},
        {Line(Vector(2, 2), Vector(6, 2)), true, "crossing the right edge"},
        {Line(Vector(-1, -1), Vector(5, 5)), true, "through two corners"},
        {Line(Vector(5, 0), Vector(5, 4)), false, "outside"},
        {Line(Vector(0, 0), Vector(4, 0)), true, "along the top edge, by its end points"},
        {Line(Vector(2, 2), Vector(2, 2)), true, "a point inside"},
        {Line(Vector(5, 5), Vector(5, 5)), false, "a point outside"},
    };
    for (const Case& c : cases) EXPECT_EQ(qs::lineIntersectsBox(c.l, b), c.meets) << c.what;
}

TEST(Geometry, TextForms) {
    EXPECT_EQ(Line(Vector(1, 2), Vector(3, 4)).toString(), "[(1,2)(3,4)]");
    // The radius is written with six decimals, while coordinates drop trailing zeros, so the two
    // formats differ within one text.
    EXPECT_EQ(qs::Circle(Vector(1, 2), 2.5f).toString(), "(1,2) r: 2.500000");
    EXPECT_EQ(qs::Circle().toString(), "(0,0) r: 0.000000");
    Line l;
    // Changes the second end only; the first stays at the default (0,0).
    l.setP2(Vector(-1, 0.5f));
    EXPECT_EQ(l.toString(), "[(0,0)(-1,0.5)]");
}

TEST(Geometry, LinesDrawNothingWithoutAWindow) {
    // Nothing is checked by value here: the test passes if both calls return without a window
    // having been opened by it.
    Line(Vector(0, 0), Vector(10, 3)).draw();
    Box(Vector(1, 1), 3, 3).draw();
}

using GeometryWorld = worldtest::WorldTest;

TEST_F(GeometryWorld, WorldBoxesAndViewConversions) {
    qs::Object* p_o = new qs::Object();
    p_o->setPosition(Vector(10, 5));
    // The default box starts at (-0.5,-0.5) from the position and is 0.99 wide and high, so at
    // (10,5) its corner is (9.5,4.5). Staying just under 1 keeps objects in neighbouring cells
    // from touching.
    EXPECT_EQ(qs::getWorldBox(p_o), Box(Vector(9.5f, 4.5f), 0.99f, 0.99f));
    // The given position replaces the object's own, so a box can be worked out for a place without
    // moving the object there.
    EXPECT_EQ(qs::getWorldBox(p_o, Vector(0, 0)), Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f));
    qs::Object* p_other = new qs::Object();
    // The second object is at its default place (1,1), which makes the differences 9 and 4.
    EXPECT_FLOAT_EQ(qs::distance(p_o, p_other), std::sqrt(81.0f + 16.0f));

    EXPECT_EQ(qs::viewToWorld(Vector(2, 3)), Vector(2, 3)) << "view at the origin";
    // The corner is stored as given, even with y outside the boundary. Going to world coordinates
    // adds it, (2,3) + (7,-2) = (9,1), and going back subtracts it.
    world().setView(Box(Vector(7, -2), 80, 24));
    EXPECT_EQ(qs::viewToWorld(Vector(2, 3)), Vector(9, 1));
    EXPECT_EQ(qs::worldToView(Vector(9, 1)), Vector(2, 3));
    // The position is left of the view, so the round trip also shows that neither conversion
    // clamps to it.
    EXPECT_EQ(qs::worldToView(qs::viewToWorld(Vector(-4.5f, 8))), Vector(-4.5f, 8));
}

} // namespace
