#include <gtest/gtest.h>

#include "core/Box.h"
#include "core/Vector.h"

namespace {

TEST(Vector, MagnitudeNormalizeAndScale) {
    qs::Vector v(3, 4);
    EXPECT_FLOAT_EQ(v.getMagnitude(), 5);
    v.normalize();
    EXPECT_FLOAT_EQ(v.getX(), 0.6f);
    EXPECT_FLOAT_EQ(v.getY(), 0.8f);

    qs::Vector zero;
    zero.normalize();
    EXPECT_EQ(zero, qs::Vector(0, 0));

    qs::Vector s(1.5f, -2);
    s.scale(2);
    EXPECT_EQ(s, qs::Vector(3, -4));
}

TEST(Vector, ArithmeticAndComparison) {
    qs::Vector a(1, 2), b(0.5f, -1);
    EXPECT_EQ(a + b, qs::Vector(1.5f, 1));
    EXPECT_EQ(a - b, qs::Vector(0.5f, 3));
    // += returns the vector itself, so additions chain.
    qs::Vector c;
    (c += a) += a;
    EXPECT_EQ(c, qs::Vector(2, 4));
    EXPECT_NE(a, b);

    EXPECT_TRUE(!qs::Vector(0, 0));
    EXPECT_TRUE(!qs::Vector(-0.0f, 0));
    EXPECT_FALSE(!qs::Vector(0, 0.0001f));
}

TEST(Vector, TextForm) {
    struct Case {
        qs::Vector v;
        const char* text;
    } cases[] = {
        {{1.5f, 2}, "(1.5,2)"},
        {{0, 0}, "(0,0)"},
        {{-0.25f, 1234567}, "(-0.25,1.23457e+06)"},
        {{0.0001f, 100000}, "(0.0001,100000)"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.v.toString(), c.text);
}

TEST(Box, EqualityAndText) {
    qs::Box box;
    EXPECT_EQ(box.toString(), "(0,0) h: 0 v: 0");
    EXPECT_EQ(qs::Box(qs::Vector(0, 0), 80, 24).toString(), "(0,0) h: 80 v: 24");

    qs::Box a(qs::Vector(1, 2), 3, 4);
    EXPECT_EQ(a, qs::Box(qs::Vector(1, 2), 3, 4));
    EXPECT_NE(a, qs::Box(qs::Vector(1.5f, 2), 3, 4));
    EXPECT_NE(a, qs::Box(qs::Vector(1, 2), 3.5f, 4));
    EXPECT_NE(a, qs::Box(qs::Vector(1, 2), 3, -4));

    qs::Box b;
    b.setCorner(qs::Vector(-1, -1));
    b.setHorizontal(-2);
    b.setVertical(0);
    EXPECT_EQ(b.getCorner(), qs::Vector(-1, -1));
    EXPECT_EQ(b.getHorizontal(), -2);
    EXPECT_EQ(b.getVertical(), 0);
}

} // namespace
