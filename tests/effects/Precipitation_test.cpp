// Precipitation: field sizes, the kinds' properties, start and re-entry places with their
// sub-cell offsets, snow's wandering, and unsupported directions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "EffectsTestSupport.h"
#include "core/Config.h"
#include "core/EventStep.h"
#include "core/GameManager.h"
#include "effects/Precipitation.h"
#include "effects/particles.h"
#include "media/DisplayManager.h"
#include "world/EventOut.h"

namespace {

using effectstest::countLine;
using effectstest::drawsAfter;
using effectstest::logNow;
using qs::Precipitation;
using qs::Vector;

// A world of 80 x 24 cells of 12.8 x 32 pixels (the default window), no window.
class PrecipitationTest : public effectstest::WorldTest {
protected:
    // The headless setting is loaded before the display manager starts, so that startUp() runs
    // with it in place. A failed assertion here is fatal, and gtest then skips the test body.
    void SetUp() override {
        effectstest::WorldTest::SetUp();
        qs::Config::getInstance().loadConfig("headless:true,");
        ASSERT_EQ(qs::DisplayManager::getInstance().startUp(), 0);
    }
    // The base fixture goes down first, so the display manager is still up while that runs.
    void TearDown() override {
        effectstest::WorldTest::TearDown();
        qs::DisplayManager::getInstance().shutDown();
    }
    // Returns a list of its own, which callers can walk while they mark its particles for
    // deletion. The cast relies on the type string alone, so only Precipitation objects may carry
    // that name.
    std::vector<Precipitation*> drops() {
        std::vector<Precipitation*> out;
        for (qs::Object* p_o : effectstest::objectsOfType("Precipitation"))
            out.push_back(static_cast<Precipitation*>(p_o));
        return out;
    }
    // Marking alone leaves the particles in the world; the update removes them. Without it the
    // next count would include the previous field.
    void clear() {
        for (Precipitation* p : drops()) world().markForDelete(p);
        world().update();
    }
    // One frame by hand: the step event comes before the world update, so a velocity changed by
    // the handler is already used for that frame's move.
    void step() {
        qs::EventStep s(0);
        qs::GameManager::getInstance().onEvent(&s);
        world().update();
    }
};

TEST_F(PrecipitationTest, FieldSizeFollowsTheAreaAndDensity) {
    struct Case {
        qs::PrecipitationType kind;
        float density;
        int count;
    };
    // The world has 80 x 24 = 1920 cells; at density 1 that gives one star per 120 cells and one
    // drop or flake per 60. The count is cut, not rounded: rain at 2.99 gives 32 x 2.99 = 95.68,
    // so 95. Zero and negative densities add nothing and still return 0.
    const Case cases[] = {
        {qs::STARFIELD, 1, 16},   {qs::RAIN, 1, 32},    {qs::SNOW, 1, 32},
        {qs::STARFIELD, 0.5f, 8}, {qs::RAIN, 0.5f, 16}, {qs::SNOW, 0.5f, 16},
        {qs::STARFIELD, 0, 0},    {qs::RAIN, 0, 0},     {qs::SNOW, -1, 0},
        {qs::RAIN, 2.99f, 95},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qs::addParticles(c.kind, qs::MOVE_DOWN, c.density), 0);
        EXPECT_EQ(static_cast<int>(drops().size()), c.count) << c.kind << " " << c.density;
        clear();
    }
}

TEST_F(PrecipitationTest, EachKindsParticles) {
    std::srand(8);
    ASSERT_EQ(qs::addParticles(qs::RAIN, qs::MOVE_DOWN, 1), 0);
    for (Precipitation* p : drops()) {
        EXPECT_EQ(p->getVelocity(), Vector(0, 0.75f));
        EXPECT_EQ(p->getAltitude(), 4);
        EXPECT_EQ(p->getShape().getSize(), 3);
        EXPECT_EQ(p->getShape().getTransparency(), 128);
        EXPECT_EQ(p->getSolidness(), qs::SPECTRAL);
        EXPECT_EQ(p->getId(), 0);
    }
    clear();
    ASSERT_EQ(qs::addParticles(qs::SNOW, qs::MOVE_LEFT, 1), 0);
    for (Precipitation* p : drops()) {
        EXPECT_EQ(p->getVelocity(), Vector(-0.25f, 0));
        EXPECT_EQ(p->getAltitude(), 4);
        EXPECT_GE(p->getShape().getSize(), 3.0f);
        EXPECT_LE(p->getShape().getSize(), 4.9f + 1e-5f);
    }
    clear();
    ASSERT_EQ(qs::addParticles(qs::STARFIELD, qs::MOVE_RIGHT, 1), 0);
    for (Precipitation* p : drops()) {
        // A smaller star is a slower one: size 20/d, speed 1/d, d from 4 to 13.
        float d = 20 / p->getShape().getSize();
        // The size must give back a whole d, and the same d must then give the speed: a star of
        // size 5 has d = 4 and moves 0.25 cells a step.
        EXPECT_NEAR(d, std::round(d), 1e-4);
        EXPECT_GE(d, 4 - 1e-4);
        EXPECT_LE(d, 13 + 1e-4);
        EXPECT_NEAR(p->getVelocity().getX(), 1 / d, 1e-6);
        EXPECT_EQ(p->getVelocity().getY(), 0);
        EXPECT_EQ(p->getAltitude(), 0);
        EXPECT_EQ(p->getShape().getTransparency(), 255);
    }
    clear();
    ASSERT_EQ(qs::addParticles(qs::RAIN, qs::MOVE_UP, 1), 0);
    // at(0) throws on an empty list, so this also fails if no drop was added.
    EXPECT_EQ(drops().at(0)->getVelocity(), Vector(0, -0.75f));
}

TEST_F(PrecipitationTest, StartPlaceFromTheDrawsInOrder) {
    // Per drop of rain: y, x, the extra x, then the pixel y and the pixel x within the cell.
    std::vector<int> d = drawsAfter(31, 5);
    // This must directly follow drawsAfter(): the expected place holds only if the constructor
    // uses these five values in this order, and another rand() call in between would shift them.
    new Precipitation(3, qs::MOVE_DOWN, 128, 1, 1, 1);
    Precipitation* p = drops().at(0);
    float x = static_cast<float>(d[1] % 80 + d[2] % 10);
    float y = static_cast<float>(d[0] % 24);
    // The cell is turned into pixels, moved by whole pixels and turned back. Column 5 with a pixel
    // draw of 6 gives (64 + 6) / 12.8 = 5.46875. The offset stays below one cell: at most 11 of
    // 12.8 pixels across and 31 of 32 down.
    Vector expected((x * 12.8f + static_cast<float>(d[4] % 12)) / 12.8f,
                    (y * 32 + static_cast<float>(d[3] % 32)) / 32);
    EXPECT_FLOAT_EQ(p->getPosition().getX(), expected.getX());
    EXPECT_FLOAT_EQ(p->getPosition().getY(), expected.getY());
    EXPECT_EQ(p->getType(), "Precipitation");
    for (int i = 0; i < 300; i++) new Precipitation(3, qs::MOVE_DOWN, 128, 1, 1, 1);
    for (Precipitation* q : drops()) {
        EXPECT_GE(q->getPosition().getX(), 0);
        // The extra x draw allows starts beyond the right edge at 80: the last column is 79 + 9 =
        // 88, plus the offset.
        EXPECT_LT(q->getPosition().getX(), 89 + 1);
        EXPECT_GE(q->getPosition().getY(), 0);
        EXPECT_LT(q->getPosition().getY(), 24);
    }
}

TEST_F(PrecipitationTest, ReEntryBeyondTheOppositeEdge) {
    struct Case {
        qs::PrecipitationDirection direction;
        float x_low, x_high, y_low, y_high; // cell ranges before the offset
    };
    const Case cases[] = {
        {qs::MOVE_UP, 0, 79, 24, 28},
        {qs::MOVE_DOWN, 0, 79, -4, 0},
        {qs::MOVE_LEFT, 80, 84, 0, 23},
        {qs::MOVE_RIGHT, -4, 0, 0, 23},
    };
    qs::EventOut out;
    for (const Case& c : cases) {
        Precipitation* p = new Precipitation(3, c.direction, 128, 1, 1, 1);
        p->setVelocity(Vector(0.5f, 0.25f));
        float low_x = 1e9f, high_x = -1e9f, low_y = 1e9f, high_y = -1e9f;
        bool off_corner = false;
        // Enough rounds to meet both ends of each range: the chance of missing one given column of
        // 80 in 2000 draws is about 1 in 10^11.
        for (int i = 0; i < 2000; i++) {
            ASSERT_EQ(p->eventHandler(&out), 1);
            Vector at = p->getPosition();
            low_x = std::min(low_x, at.getX());
            high_x = std::max(high_x, at.getX());
            low_y = std::min(low_y, at.getY());
            high_y = std::max(high_y, at.getY());
            off_corner |= at.getX() != std::floor(at.getX()) && at.getY() != std::floor(at.getY());
        }
        // floor() strips the sub-cell offset for negative cells too: -3.9 belongs to cell -4,
        // where a cast to int would give -3.
        EXPECT_EQ(std::floor(low_x), c.x_low) << c.direction;
        EXPECT_EQ(std::floor(high_x), c.x_high) << c.direction;
        EXPECT_EQ(std::floor(low_y), c.y_low) << c.direction;
        EXPECT_EQ(std::floor(high_y), c.y_high) << c.direction;
        EXPECT_TRUE(off_corner) << c.direction;
        EXPECT_EQ(p->getVelocity(), Vector(0.5f, 0.25f)); // the velocity stays
    }
    // One re-entry recomputed: moving down, the x draw first, then the negated y draw.
    Precipitation* p = new Precipitation(3, qs::MOVE_DOWN, 128, 1, 1, 1);
    std::vector<int> d = drawsAfter(4, 4);
    ASSERT_EQ(p->eventHandler(&out), 1);
    // The minus applies before the %, and the remainder keeps its sign, so y runs from -4 to 0: a
    // draw of 7 gives -7 % 5 = -2.
    float x = static_cast<float>(d[0] % 80), y = static_cast<float>(-d[1] % 5);
    EXPECT_FLOAT_EQ(p->getPosition().getX(), (x * 12.8f + static_cast<float>(d[3] % 12)) / 12.8f);
    EXPECT_FLOAT_EQ(p->getPosition().getY(), (y * 32 + static_cast<float>(d[2] % 32)) / 32);
}

TEST_F(PrecipitationTest, LeavingTheWorldThroughItsMovesReEnters) {
    ASSERT_EQ(qs::addParticles(qs::RAIN, qs::MOVE_DOWN, 1), 0);
    // 200 steps at 0.75 make 150 rows, so a drop over the 24-row world leaves it and re-enters
    // several times.
    for (int i = 0; i < 200; i++) step();
    // Every drop is still there; those that started over the world are inside it or just
    // above it (a drop that starts beyond the right edge never leaves the world, so never
    // re-enters).
    EXPECT_EQ(drops().size(), 32u);
    int inside = 0;
    for (Precipitation* p : drops()) {
        // Rain falling straight down keeps its column until it re-enters, and re-entry places it
        // at 79 + 11 / 12.8 = 79.86 at most, so re-entered drops are not skipped here.
        if (p->getPosition().getX() >= 80.5f) continue;
        inside++;
        EXPECT_GE(p->getPosition().getY(), -5);
        EXPECT_LT(p->getPosition().getY(), 25);
    }
    // Keeps the loop from passing by skipping nearly everything; on average about 2 of the 32
    // drops start beyond the edge.
    EXPECT_GT(inside, 20);
}

TEST_F(PrecipitationTest, SnowWandersWithinAQuarterOfItsSpeed) {
    std::srand(2);
    ASSERT_EQ(qs::addParticles(qs::SNOW, qs::MOVE_DOWN, 1), 0);
    float most_x = 0, most_y = 0;
    for (int i = 0; i < 300; i++) {
        step();
        for (Precipitation* p : drops()) {
            Vector v = p->getVelocity();
            // Deviations are taken from the base velocity (0, 0.25), hence the subtraction in y
            // only. The limit on each axis is 0.25 / 4 = 0.0625.
            most_x = std::max(most_x, std::fabs(v.getX()));
            most_y = std::max(most_y, std::fabs(v.getY() - 0.25f));
        }
    }
    EXPECT_LE(most_x, 0.0625f + 1e-6f);
    EXPECT_LE(most_y, 0.0625f + 1e-6f);
    EXPECT_GT(most_x, 0.03f);       // it does wander
    EXPECT_EQ(drops().size(), 32u); // and never ages
}

TEST_F(PrecipitationTest, AStillJitteringParticleTakesItsFirstWanderAsItsBase) {
    Precipitation* p = new Precipitation(3, qs::MOVE_DOWN, 128, 1, 1, 1);
    p->setJitter(true);
    qs::EventStep s(0);
    // Taken after the constructor, whose own draws would otherwise use up these values.
    std::vector<int> d = drawsAfter(6, 4);
    EXPECT_EQ(p->eventHandler(&s), 0);
    // The first two draws make the y wander and the next two the x. Draws of 250 and 130 give
    // 0.050 - 0.030 = 0.020, so each part lies within 0.099 of zero.
    Vector first(static_cast<float>(d[2] % 100) / 1000 - static_cast<float>(d[3] % 100) / 1000,
                 static_cast<float>(d[0] % 100) / 1000 - static_cast<float>(d[1] % 100) / 1000);
    EXPECT_NEAR(p->getVelocity().getX(), first.getX(), 1e-6);
    EXPECT_NEAR(p->getVelocity().getY(), first.getY(), 1e-6);
    // From then on it stays within a quarter of that velocity's speed around it.
    Vector base = p->getVelocity();
    // The limit comes from the whole speed and is the same on both axes: a base of (0.03, 0.04)
    // has speed 0.05 and may stray 0.0125 each way.
    float m = base.getMagnitude();
    for (int i = 0; i < 500; i++) {
        p->eventHandler(&s);
        EXPECT_LE(std::fabs(p->getVelocity().getX() - base.getX()), m / 4 + 1e-5f);
        EXPECT_LE(std::fabs(p->getVelocity().getY() - base.getY()), m / 4 + 1e-5f);
    }
    // Without jitter a step changes nothing.
    Precipitation* p_still = new Precipitation(3, qs::MOVE_DOWN, 128, 1, 1, 1);
    p_still->setVelocity(Vector(0, 0.75f));
    for (int i = 0; i < 50; i++) EXPECT_EQ(p_still->eventHandler(&s), 0);
    EXPECT_EQ(p_still->getVelocity(), Vector(0, 0.75f));
}

TEST_F(PrecipitationTest, UnsupportedDirectionsAndKinds) {
    EXPECT_EQ(qs::addParticles(qs::RAIN, static_cast<qs::PrecipitationDirection>(4), 1), -1);
    EXPECT_EQ(countLine(logNow(), "addParticles(): Error! Direction 4 not supported."), 1);
    EXPECT_TRUE(drops().empty());
    // An unknown kind adds nothing but returns 0, even together with an unknown direction; only a
    // known kind with an unknown direction gives -1.
    EXPECT_EQ(qs::addParticles(static_cast<qs::PrecipitationType>(5), qs::MOVE_DOWN, 1), 0);
    EXPECT_EQ(qs::addParticles(static_cast<qs::PrecipitationType>(5),
                               static_cast<qs::PrecipitationDirection>(9), 1),
              0);
    EXPECT_TRUE(drops().empty());

    qs::LogManager::getInstance().setLogLevel(1);
    Precipitation* p =
        new Precipitation(3, static_cast<qs::PrecipitationDirection>(7), 128, 1, 1, 1);
    // Kept to show that a refused re-entry leaves the particle where it was.
    Vector at = p->getPosition();
    qs::EventOut out;
    EXPECT_EQ(p->eventHandler(&out), -1);
    EXPECT_EQ(p->getPosition(), at);
    EXPECT_EQ(
        countLine(logNow(), "Precipitation::eventHandler(): warning! Direction 7 not supported."),
        1);
    qs::Event other;
    EXPECT_EQ(p->eventHandler(&other), 0);
}

TEST_F(PrecipitationTest, AWorldWithNothingToDivideByStillPlacesParticles) {
    // A side of 0.5 becomes 0 as an int, and a remainder by 0 is undefined, so both the
    // constructor and the re-entry have to cope with it.
    world().setBoundary(qs::Box(Vector(0, 0), 0.5f, 0.5f));
    for (int i = 0; i < 20; i++) new Precipitation(3, qs::MOVE_DOWN, 128, 1, 1, 1);
    qs::EventOut out;
    for (Precipitation* p : drops()) {
        EXPECT_EQ(p->eventHandler(&out), 1);
        EXPECT_TRUE(std::isfinite(p->getPosition().getX()));
    }
    // An area of 1e30 x 1e30 is beyond the range of a float. The count must still come out usable:
    // NaN and negative densities add nothing, and the huge one stops at 100000.
    world().setBoundary(qs::Box(Vector(0, 0), 1e30f, 1e30f));
    EXPECT_EQ(qs::addParticles(qs::RAIN, qs::MOVE_DOWN, std::nanf("")), 0);
    EXPECT_EQ(qs::addParticles(qs::RAIN, qs::MOVE_DOWN, -1e30f), 0);
    EXPECT_EQ(qs::addParticles(qs::SNOW, qs::MOVE_DOWN, 1e30f), 0);
    // The 20 particles from the half-cell world were not cleared, so they count here too.
    EXPECT_EQ(drops().size(), 20u + 100000u);
}

} // namespace
