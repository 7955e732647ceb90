// Particles, fireworks and bursts: the draws in their order, the presets, ageing, ids, and
// bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include <SFML/Graphics/Image.hpp>

#include "DisplayTestSupport.h"
#include "EffectsTestSupport.h"
#include "core/EventStep.h"
#include "core/GameManager.h"
#include "core/random.h"
#include "effects/Firework.h"
#include "effects/Particle.h"
#include "effects/particles.h"
#include "media/DisplayManager.h"
#include "media/Shape.h"
#include "world/EventOut.h"

namespace {

using effectstest::drawsAfter;
using effectstest::logNow;
using effectstest::objectsOfType;
using qs::Particle;
using qs::Vector;

// Most tests here predict results from drawsAfter(): it reads the draws a seed gives, then seeds
// again, so addParticles() takes the same ones. One draw more than expected is read too, and
// comparing it with the next draw shows that the code took neither too many nor too few.
class ParticleTest : public effectstest::WorldTest {
protected:
    // One frame's step event and world update.
    void step() {
        // Dispatch comes before the update: the step event ages particles and marks the spent
        // ones, and the update then moves objects and deletes the marked ones. The counter gives
        // each event a new number.
        qs::EventStep s(steps++);
        qs::GameManager::getInstance().onEvent(&s);
        world().update();
    }
    // The cast from Object is unchecked, so it holds only while the type name passed in belongs to
    // Particle or a class derived from it, as "Firework" does.
    std::vector<Particle*> particles(const std::string& type = "Particle") {
        std::vector<Particle*> out;
        for (qs::Object* p_o : objectsOfType(type)) out.push_back(static_cast<Particle*>(p_o));
        return out;
    }
    int steps = 0;
};

// Maps a draw of 0 to 32767 onto 0 to 1, both ends included. The expected values use it as base +
// u * spread - spread / 2, so size 4 with spread 1 runs from 3.5 to 4.5.
float u(int draw) {
    return static_cast<float>(draw) / 32767;
}

TEST(RandomDraw, StaysWithinItsRangeAndFollowsTheSeed) {
    std::srand(11);
    int low = 32767, high = 0;
    for (int i = 0; i < 100000; i++) {
        int d = qs::randomDraw();
        low = std::min(low, d);
        high = std::max(high, d);
    }
    // Both ends are checked exactly, so a range one too narrow or too wide fails. With 100000
    // draws over 32768 values a given value is missed about one time in twenty, and the fixed seed
    // keeps the outcome repeatable on a given C library.
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 32767);
    std::vector<int> expected = drawsAfter(3, 5);
    for (int d : expected) EXPECT_EQ(qs::randomDraw(), d);
}

TEST_F(ParticleTest, BurstPropertiesFollowTheDrawsInOrder) {
    // Every spread set, a random direction: per particle the opacity, age, size, colour, the
    // four direction draws, the speed and two position draws, eleven in all.
    std::vector<int> d = drawsAfter(1234, 34);
    // Three particles at eleven draws each use d[0] to d[32]; the 34th value, d[33], is the one
    // that must still be next at the end.
    ASSERT_EQ(qs::addParticles(3, 0, Vector(10, 5), 2, Vector(0, 0), 0, 4, 1, 0.5f, 0.2f, 20, 6,
                               250, 40, 200, 0, 10, 30, qs::PARTICLE),
              0);
    std::vector<Particle*> made = particles();
    ASSERT_EQ(made.size(), 3u);
    for (int i = 0; i < 3; i++) {
        const int* p = &d[static_cast<std::size_t>(i) * 11];
        Particle* p_p = made[static_cast<std::size_t>(i)];
        // 250 with spread 40 gives 230 to 269 before clamping, so a draw whose remainder is 39
        // ends at 255. The age below works the same way without a clamp: 20 with spread 6 gives 17
        // to 22.
        int opacity = std::min(255, std::max(0, 250 + p[0] % 40 - 20));
        EXPECT_EQ(p_p->getShape().getTransparency(), opacity) << i;
        EXPECT_EQ(p_p->getAge(), 20 + p[1] % 6 - 3) << i;
        EXPECT_FLOAT_EQ(p_p->getShape().getSize(), 4 + u(p[2]) * 1 - 0.5f) << i;
        EXPECT_EQ(p_p->getShape().getColor(), qs::CUSTOM);
        // Each component is the difference of two draws, which gives -1 to 1. p[3] is skipped
        // because it is the colour draw, and CUSTOM does not show its channels; the window tests
        // read those back.
        Vector v((static_cast<float>(p[4]) - static_cast<float>(p[5])) / 32767,
                 (static_cast<float>(p[6]) - static_cast<float>(p[7])) / 32767);
        v.normalize();
        // The vector is normalised first, so its random length has no effect on the speed, which
        // stays within 0.4 to 0.6.
        v.scale(0.5f + u(p[8]) * 0.2f - 0.1f);
        EXPECT_NEAR(p_p->getVelocity().getX(), v.getX(), 1e-6) << i;
        EXPECT_NEAR(p_p->getVelocity().getY(), v.getY(), 1e-6) << i;
        EXPECT_FLOAT_EQ(p_p->getPosition().getX(), 10 + u(p[9]) * 2 - 1) << i;
        EXPECT_FLOAT_EQ(p_p->getPosition().getY(), 5 + u(p[10]) * 2 - 1) << i;
    }
    // Nothing more was drawn.
    int next = std::rand() % 32768;
    EXPECT_EQ(next, d[33]);
}

TEST_F(ParticleTest, GivenDirectionSpreadsXThenYAndUnsetSpreadsTakeNoDraw) {
    std::vector<int> d = drawsAfter(77, 3);
    // Only the direction has a spread, so two draws are expected and d[2] must be the next. The
    // values without a spread must come back exactly as given.
    ASSERT_EQ(qs::addParticles(1, 5, Vector(3, 3), 0, Vector(1, 2), 0.4f, 2, 0, 1.5f, 0, 9, 0, 200,
                               0, 255, 255, 255, 0, qs::PARTICLE),
              0);
    Particle* p_p = particles().at(0);
    // The spread is added to each component before normalising: x runs from 0.8 to 1.2 and y from
    // 1.8 to 2.2. It turns the particle but leaves its speed at 1.5.
    Vector v(1 + u(d[0]) * 0.4f - 0.2f, 2 + u(d[1]) * 0.4f - 0.2f);
    v.normalize();
    v.scale(1.5f);
    EXPECT_NEAR(p_p->getVelocity().getX(), v.getX(), 1e-6);
    EXPECT_NEAR(p_p->getVelocity().getY(), v.getY(), 1e-6);
    EXPECT_EQ(p_p->getPosition(), Vector(3, 3));
    EXPECT_EQ(p_p->getAge(), 9);
    EXPECT_EQ(p_p->getShape().getTransparency(), 200);
    EXPECT_EQ(p_p->getShape().getSize(), 2);
    int next = std::rand() % 32768;
    EXPECT_EQ(next, d[2]);

    // Straight up at its speed when the direction has no spread.
    ASSERT_EQ(qs::addParticles(4, 0, Vector(3, 3), 0, Vector(0, -1), 0, 2, 0, 0.3f, 0, 9, 0, 200, 0,
                               255, 255, 255, 0, qs::PARTICLE),
              0);
    // The particle of the first call is still in the world, as no update has run, so it is left
    // out of the check on the four new ones.
    for (Particle* p : particles())
        if (p != p_p) {
            EXPECT_EQ(p->getVelocity(), Vector(0, -0.3f));
        }
}

TEST_F(ParticleTest, NoParticlesForACountOfZeroOrLessAndNoDraws) {
    // The spreads are set on purpose: a draw taken before the count is checked would move the
    // generator past d[0].
    for (int count : {0, -5}) {
        std::vector<int> d = drawsAfter(5, 1);
        EXPECT_EQ(qs::addParticles(count, 3, Vector(1, 1), 1, Vector(0, 0), 1, 1, 1, 1, 1, 5, 5,
                                   100, 5, 1, 1, 1, 5, qs::PARTICLE),
                  0);
        EXPECT_EQ(std::rand() % 32768, d[0]);
    }
    EXPECT_TRUE(particles().empty());
}

TEST_F(ParticleTest, UndefinedClassMakesNothingAfterItsDraws) {
    std::vector<int> d = drawsAfter(9, 5);
    // Five particles are asked for, yet the class is refused at the first one: the message appears
    // once and four draws are gone, not twenty.
    EXPECT_EQ(qs::addParticles(5, 0, Vector(1, 1), 1, Vector(0, 0), 0, 1, 1, 1, 1, 5, 5, 100, 5, 1,
                               1, 1, 5, static_cast<qs::ParticleClass>(2)),
              -1);
    EXPECT_TRUE(effectstest::countLine(logNow(), "addParticles(): Type 2 not defined.") == 1);
    EXPECT_TRUE(world().getAllObjects(true).isEmpty());
    // The opacity, age, size and colour draws were taken.
    EXPECT_EQ(std::rand() % 32768, d[4]);
}

TEST_F(ParticleTest, OpacityIsKeptWithinItsRange) {
    struct Case {
        unsigned char opacity;
        signed char spread;
        int low, high;
    };
    // The bounds follow from base + draw % spread - spread / 2 in whole numbers. 255 with 75 gives
    // 218 to 292, cut to 255; 128 with 50 gives 103 to 152; 10 with 60 gives -20 to 39, raised to
    // 0. 300 particles per case are enough for both ends to turn up with this seed.
    const Case cases[] = {{255, 75, 218, 255}, {128, 50, 103, 152}, {10, 60, 0, 39}};
    std::srand(3);
    for (const Case& c : cases) {
        ASSERT_EQ(qs::addParticles(300, 0, Vector(1, 1), 0, Vector(1, 0), 0, 1, 0, 0, 0, 5, 0,
                                   c.opacity, c.spread, 255, 0, 0, 0, qs::PARTICLE),
                  0);
        int low = 255, high = 0;
        for (Particle* p : particles()) {
            low = std::min<int>(low, p->getShape().getTransparency());
            high = std::max<int>(high, p->getShape().getTransparency());
            // Marked particles stay in the world until the update after the loop, so the list can
            // be walked safely, and the next case then sees only its own particles.
            world().markForDelete(p);
        }
        world().update();
        EXPECT_EQ(low, c.low) << int(c.opacity);
        EXPECT_EQ(high, c.high) << int(c.opacity);
    }
}

// What one preset at one scale should make: the exact number of particles of a type, and inclusive
// bounds for their size, age and speed.
struct PresetCase {
    qs::ParticleType type;
    float scale;
    const char* particle_type;
    int count;
    float size_low, size_high;
    int age_low, age_high;
    float speed_low, speed_high;
};

TEST_F(ParticleTest, PresetsAtScalesOneAndTwo) {
    // The bounds are a base with half its spread either way. Sparks at scale 2 fit an age of 30
    // with spread 30: 30 - 15 = 15 up to 30 + 29 - 15 = 44. Fireworks at scale 1 have speed 0.1 *
    // (1 + 1 / 3) = 0.1333 with a spread as large, hence half to one and a half times that.
    const PresetCase cases[] = {
        {qs::SMOKE, 1, "Particle", 20, 3.3333333f - 0.075f, 3.3333333f + 0.075f, 18, 22, 0.175f,
         0.225f},
        {qs::SPARKS, 1, "Particle", 50, 1.5f, 1.5f, 8, 22, 0.05f, 0.15f},
        {qs::RINGS, 1, "Particle", 50, 2.5f, 2.5f, 10, 10, 0.1f, 0.1f},
        {qs::FIREWORKS, 1, "Firework", 4, 2, 2, 10, 29, 0.13333334f / 2, 0.13333334f * 1.5f},
        {qs::SMOKE, 2, "Particle", 40, 6.6666665f - 0.15f, 6.6666665f + 0.15f, 35, 44, 0.175f,
         0.225f},
        {qs::SPARKS, 2, "Particle", 100, 3, 3, 15, 44, 0.06f, 0.18f},
    };
    std::srand(21);
    for (const PresetCase& c : cases) {
        ASSERT_EQ(qs::addParticles(c.type, Vector(40, 12), c.scale, qs::CUSTOM), 0);
        std::vector<Particle*> made = particles(c.particle_type);
        EXPECT_EQ(static_cast<int>(made.size()), c.count) << c.type << " x" << c.scale;
        for (Particle* p : made) {
            EXPECT_GE(p->getShape().getSize(), c.size_low - 1e-5f) << c.type;
            EXPECT_LE(p->getShape().getSize(), c.size_high + 1e-5f) << c.type;
            EXPECT_GE(p->getAge(), c.age_low) << c.type;
            EXPECT_LE(p->getAge(), c.age_high) << c.type;
            EXPECT_GE(p->getSpeed(), c.speed_low - 1e-5f) << c.type;
            EXPECT_LE(p->getSpeed(), c.speed_high + 1e-5f) << c.type;
            EXPECT_EQ(p->getPosition(), Vector(40, 12));
            EXPECT_EQ(p->getAltitude(), 3);
            world().markForDelete(p);
        }
        world().update();
    }
    // Smoke rises within its direction spread; fireworks go up within theirs.
    ASSERT_EQ(qs::addParticles(qs::SMOKE, Vector(40, 12), 1, qs::CUSTOM), 0);
    // The y axis points down, so a negative y velocity means rising.
    for (Particle* p : particles()) EXPECT_LT(p->getVelocity().getY(), 0);
    // An unknown preset is not an error: it returns 0 and adds nothing, so the 20 particles of the
    // smoke above are still the whole count.
    EXPECT_EQ(qs::addParticles(static_cast<qs::ParticleType>(7), Vector(1, 1), 1, qs::RED), 0);
    EXPECT_EQ(particles().size(), 20u);
}

TEST_F(ParticleTest, AgeingAndLeavingTheWorld) {
    // A particle enters the world as it is constructed, and the world's update deletes it, so
    // nothing here frees these. A particle lives as many steps as its age, and one of age 0 goes
    // at its first step like one of age 1.
    Particle* p_one = new Particle(2, 1, 255, 1, 2, 3);
    new Particle(2, 0, 255, 1, 2, 3);
    Particle* p_three = new Particle(2, 3, 255, 1, 2, 3);
    Particle* p_out = new Particle(2, 100, 255, 1, 2, 3);
    EXPECT_EQ(p_one->getType(), "Particle");
    EXPECT_EQ(p_one->getSolidness(), qs::SPECTRAL);
    EXPECT_EQ(p_one->getAltitude(), 3);
    EXPECT_EQ(p_one->getShape().getType(), qs::CIRCLE);
    p_out->setPosition(Vector(5, 5));
    p_out->setVelocity(Vector(-50, 0)); // wholly outside the world after its first move

    // Handled directly: a step ages it, other events are not its business.
    Particle* p_probe = new Particle(2, 5, 255, 1, 2, 3);
    qs::EventStep s(0);
    qs::Event other;
    // The handler returns 1 for an event it dealt with and 0 for one it ignored. Calling it
    // directly keeps the other particles from ageing.
    EXPECT_EQ(p_probe->eventHandler(&s), 1);
    EXPECT_EQ(p_probe->getAge(), 4);
    EXPECT_EQ(p_probe->eventHandler(&other), 0);
    EXPECT_EQ(p_probe->getAge(), 4);
    qs::EventOut out;
    EXPECT_EQ(p_probe->eventHandler(&out), 1); // marked: gone at the next update

    step(); // the first step of p_one and p_zero; p_out leaves the world
    std::vector<Particle*> left = particles();
    // p_one, p_out and p_probe point to deleted objects from here on; p_three, now at age 2, is
    // the one pointer still good to use.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], p_three);
    step();
    EXPECT_EQ(particles().size(), 1u);
    step(); // its third
    EXPECT_TRUE(particles().empty());
}

TEST_F(ParticleTest, FireworksAgeByTwoAndLeaveTwoTrailParticlesPerStep) {
    qs::Firework* p_f = new qs::Firework(4, 20, 100, 9, 8, 7);
    EXPECT_EQ(p_f->getType(), "Firework");
    // The acceleration points down, against the upward velocity set below, so a firework slows as
    // it climbs.
    EXPECT_EQ(p_f->getAcceleration(), Vector(0, 0.01f));
    p_f->setPosition(Vector(40, 12));
    p_f->setVelocity(Vector(0, -0.3f));
    int trail_steps = 0;
    while (!objectsOfType("Firework").empty()) {
        trail_steps++;
        // Stops the loop if the firework never dies. Before step k its age is 20 - 2 * (k - 1), so
        // it is 2 before the tenth step, which is its last; p_f is read while the firework is
        // still listed.
        ASSERT_LE(trail_steps, 10);
        if (trail_steps == 10) {
            EXPECT_EQ(p_f->getAge(), 2);
        }
        step();
    }
    EXPECT_EQ(trail_steps, 10);
    // A trail particle lives the five steps after the one it was made in: the pairs of the
    // firework's last five steps remain.
    std::vector<Particle*> trail = particles();
    // The pair made in step 5 has its fifth and last step in step 10 and is gone, so the pairs of
    // steps 6 to 10 are left, two for each.
    EXPECT_EQ(trail.size(), 10u);
    for (Particle* p : trail) {
        EXPECT_EQ(p->getShape().getSize(), 2);
        EXPECT_EQ(p->getShape().getTransparency(), 255);
        EXPECT_EQ(p->getVelocity(), Vector(0, 0));
    }
}

TEST_F(ParticleTest, FireworkTrailCountAndAges) {
    qs::Firework* p_f = new qs::Firework(4, 20, 100, 9, 8, 7);
    p_f->setPosition(Vector(40, 12));
    // Without the world update nothing is deleted: count every trail particle made.
    for (int i = 0; i < 10; i++) {
        qs::EventStep s(i);
        // Leaving out the update also keeps the firework from moving, which is why every trail
        // particle must sit at its starting place. Ten steps at two ages per step use up its age
        // of 20.
        qs::GameManager::getInstance().onEvent(&s);
    }
    std::vector<Particle*> trail = particles();
    EXPECT_EQ(trail.size(), 20u);
    for (Particle* p : trail) {
        EXPECT_LE(p->getAge(), 5);
        EXPECT_EQ(p->getPosition(), Vector(40, 12));
    }
    // The last particle made has not been through a step yet, so it still has its full age, while
    // earlier ones have aged.
    EXPECT_EQ(trail.back()->getAge(), 5);
    // The spent firework can still be read because no update has deleted it.
    EXPECT_EQ(p_f->getAge(), 0);
}

TEST_F(ParticleTest, ParticlesUseUpNoIds) {
    qs::Object* p_before = new qs::Object;
    ASSERT_EQ(qs::addParticles(qs::SPARKS, Vector(40, 12), 1, qs::YELLOW), 0);
    qs::addParticles(1, 0, Vector(1, 1), 0, Vector(1, 0), 0, 1, 0, 0, 0, 5, 0, 1, 0, 1, 1, 1, 0,
                     qs::FIREWORK);
    qs::Object* p_after = new qs::Object;
    // Fifty sparks and a firework were made between the two plain objects, and yet the ids follow
    // directly. The particles all carry id 0, so an id cannot tell them apart.
    EXPECT_EQ(p_after->getId(), p_before->getId() + 1);
    for (Particle* p : particles()) EXPECT_EQ(p->getId(), 0);
    for (Particle* p : particles("Firework")) EXPECT_EQ(p->getId(), 0);
}

TEST_F(ParticleTest, AttributeTextIsTheBasesWithAWarning) {
    qs::LogManager::getInstance().setLogLevel(1);
    // Two alike particles: the text clears flags, so each is written once.
    Particle* p_p = new Particle(2, 7, 255, 1, 2, 3);
    Particle* p_twin = new Particle(2, 7, 255, 1, 2, 3);
    // The qualified call goes past the override to the base version, which gives the text to
    // compare with. Both particles are then serialized again with the same keys, so their flags
    // stay in step.
    EXPECT_EQ(p_p->serialize("ALL"), p_twin->qs::Object::serialize("ALL"));
    EXPECT_EQ(p_p->serialize("POSITION,SHAPE,"), p_twin->qs::Object::serialize("POSITION,SHAPE,"));
    // The warning does not stop the work: the base attributes are still applied and the result is
    // 0.
    EXPECT_EQ(p_p->deserialize("pos-x:5,pos-y:6,"), 0);
    EXPECT_EQ(p_p->getPosition(), Vector(5, 6));
    std::vector<std::string> log = logNow();
    EXPECT_TRUE(qstest::hasLine(
        log, "Particle::serialize(): Warning!  Particles attributes are not serialized"));
    EXPECT_TRUE(
        qstest::hasLine(log, "Particle::deserialize(): Warning! Cannot deserialize particles."));
}

TEST_F(ParticleTest, BadNumbersNeverCrashOrHang) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {nan, inf, -inf, 1e30f, -1e30f};
    // Each value goes into the position, direction, spreads, size and speed alike. In the RINGS
    // call the conditional passes on only the negative values and turns NaN and the large positive
    // ones into NaN, since a large positive scale makes particles up to the cap, which has its own
    // test.
    for (float v : values) {
        EXPECT_EQ(qs::addParticles(3, 0, Vector(v, v), v, Vector(v, 1), v, v, v, v, v, 3, 2, 128,
                                   10, 1, 2, 3, 4, qs::PARTICLE),
                  0);
        EXPECT_EQ(qs::addParticles(2, 0, Vector(4, 4), 0, Vector(0, 0), 0, v, v, v, v, 3, 0, 128, 0,
                                   1, 2, 3, 0, qs::FIREWORK),
                  0);
        EXPECT_EQ(qs::addParticles(qs::SMOKE, Vector(v, v), 1, qs::RED), 0);
        // A scale that is not a number makes nothing; negative scales make nothing either.
        EXPECT_EQ(qs::addParticles(qs::RINGS, Vector(4, 4), v == v && v < 0 ? v : nan, qs::RED), 0);
    }
    // Adding a spread draw to the largest int can go past the range of int, so the age has to be
    // worked out without overflowing.
    EXPECT_EQ(qs::addParticles(2, 0, Vector(4, 4), 0, Vector(0, 0), 0, 1, 0, 1, 0,
                               std::numeric_limits<int>::max(), 1000, 128, 0, 1, 2, 3, 0,
                               qs::PARTICLE),
              0);
    // Forty steps outlast the particles of age about 3, so bad positions and speeds go through
    // moving, drawing and deletion, while those with the huge age stay for every frame.
    for (int i = 0; i < 40; i++) {
        step();
        world().draw();
    }
}

TEST_F(ParticleTest, AStoppedWorldGetsNoParticles) {
    // Nothing would own them: the world takes objects only while it runs.
    world().shutDown();
    EXPECT_EQ(qs::addParticles(qs::SPARKS, Vector(4, 4), 1, qs::RED), -1);
    EXPECT_EQ(qs::addParticles(qs::SNOW, qs::MOVE_DOWN, 1), -1);
    // What would make nothing anyway keeps its result.
    EXPECT_EQ(qs::addParticles(0, 0, Vector(4, 4), 0, Vector(0, 0), 0, 1, 0, 1, 0, 3, 0, 128, 0, 1,
                               2, 3, 0, qs::PARTICLE),
              0);
    // An unknown kind of precipitation and an amount of 0 give 0 even with the world stopped:
    // having nothing to make is settled before the world is asked.
    EXPECT_EQ(qs::addParticles(static_cast<qs::PrecipitationType>(5), qs::MOVE_DOWN, 1), 0);
    EXPECT_EQ(qs::addParticles(qs::SNOW, qs::MOVE_DOWN, 0), 0);
    // Only the two calls that returned -1 may have logged the warning; the three that had nothing
    // to make stay silent.
    EXPECT_EQ(
        effectstest::countLine(logNow(), "addParticles(): Warning! WorldManager not started."), 2);
}

TEST_F(ParticleTest, AHugeScaleIsHeldToACountTheWorldCanTake) {
    // The count wanted does not fit in an int, so the message shows the largest int as the number
    // asked for, and the world gets exactly the cap.
    EXPECT_EQ(qs::addParticles(qs::SMOKE, Vector(4, 4), 1e30f, qs::RED), 0);
    EXPECT_EQ(world().getAllObjects().getCount(), 100000);
    EXPECT_EQ(
        effectstest::countLine(effectstest::logNow(),
                               "addParticles(): Warning! 2147483647 particles held at 100000."),
        1);
}

// Below the cap, a firework burst is the full form's with the preset's values, draw for draw.
TEST_F(ParticleTest, FireworkBurstsBelowTheCapAreThePresets) {
    // Turns a burst into text, one line per firework and then the next draw, so two bursts compare
    // equal only if their values and the number of draws agree. It empties the world afterwards,
    // so the second burst is described alone.
    auto describe = [this]() {
        std::string text;
        for (Particle* p : particles("Firework"))
            text += std::to_string(p->getAge()) + " " + p->getVelocity().toString() + " " +
                    std::to_string(p->getShape().getSize()) + " " +
                    std::to_string(p->getShape().getTransparency()) + "\n";
        text += "next draw " + std::to_string(qs::randomDraw());
        world().markForDelete(world().getAllObjects(true));
        world().update();
        return text;
    };
    // The cap counts 1 + 2 * ((age + 1) / 2) objects for each firework at its oldest. At scale 28
    // that is 112 fireworks of age up to 839, or 112 * 841 = 94192, under the cap; at scale 29 it
    // would be 116 * 871 = 101036.
    for (float s : {1.0f, 2.0f, 28.0f}) {
        std::srand(7);
        ASSERT_EQ(qs::addParticles(qs::FIREWORKS, Vector(40, 12), s, qs::CUSTOM), 0);
        std::string preset = describe();
        std::srand(7);
        float speed = 0.1f * (1 + s / 3);
        int age = static_cast<int>(20 * s);
        ASSERT_EQ(qs::addParticles(static_cast<int>(4 * s), static_cast<int>(5 * s), Vector(40, 12),
                                   0, Vector(0, -1), 1.5f, 2 * s, 0, speed, speed, age, age, 255,
                                   75, 255, 69, 0, 255, qs::FIREWORK),
                  0);
        EXPECT_EQ(describe(), preset) << s;
        // The text ends with the next draw and no newline, so the newlines count the fireworks.
        EXPECT_EQ(std::count(preset.begin(), preset.end(), '\n'), static_cast<int>(4 * s)) << s;
    }
    for (const std::string& line : logNow())
        EXPECT_EQ(line.find("held at"), std::string::npos) << line;
}

// A firework's trail grows with its age, and both grow with the scale, as the fireworks grow
// in number: the cap holds what a burst makes in all, trails included. At scale 60, 240
// fireworks of ages up to 1,799 made some 290,000 particles, 140,000 of them at once.
TEST_F(ParticleTest, AFireworkBurstIsHeldWithItsTrails) {
    world().setBoundary(qs::Box(Vector(0, 0), 10000, 10000)); // none leaves it
    std::srand(5);
    ASSERT_EQ(qs::addParticles(qs::FIREWORKS, Vector(5000, 5000), 60, qs::CUSTOM), 0);
    // The figure is 240 fireworks of age up to 1799, each counted with its trail: 240 * (1 + 2 *
    // 900) = 432240.
    EXPECT_EQ(effectstest::countLine(logNow(),
                                     "addParticles(): Warning! 432240 particles held at 100000."),
              1);
    // As many fireworks as can each leave the longest trail their ages allow.
    std::vector<Particle*> fireworks = particles("Firework");
    // 100000 / 1801 rounds down to 55. The cap lowers the number of fireworks here and leaves
    // their ages at the preset's 600 to 1799.
    EXPECT_EQ(fireworks.size(), 55u);
    auto by_age = [](Particle* a, Particle* b) { return a->getAge() < b->getAge(); };
    EXPECT_GE((*std::min_element(fireworks.begin(), fireworks.end(), by_age))->getAge(), 600);
    EXPECT_LE((*std::max_element(fireworks.begin(), fireworks.end(), by_age))->getAge(), 1799);
    // Every step's dispatch makes the trail particles; the update deletes.
    long long made = static_cast<long long>(fireworks.size());
    int most_alive = 0;
    for (int count = world().getAllObjects(true).getCount(); count > 0;
         count = world().getAllObjects(true).getCount()) {
        // The oldest firework needs 900 steps and its last trail a few more, so 2000 is passed
        // only if something never dies.
        ASSERT_LT(steps, 2000);
        qs::EventStep s(steps++);
        qs::GameManager::getInstance().onEvent(&s);
        int alive = world().getAllObjects(true).getCount();
        // Deletion waits for the update, so the growth during the dispatch is exactly what that
        // step made. Counting after the update would hide particles made and deleted in the same
        // step.
        made += alive - count;
        most_alive = std::max(most_alive, alive);
        world().update();
    }
    EXPECT_LE(made, 100000);
    // Without trails only the 55 fireworks would count, and the upper limit alone would pass.
    EXPECT_GT(made, 50000) << "the fireworks left their trails";
    EXPECT_LE(most_alive, 100000);
}

// Past some scale even one firework would leave more than the cap: one is made, no older than
// lets its trail fit.
TEST_F(ParticleTest, AHugeFireworkScaleMakesFireworksThatFit) {
    struct Case {
        float scale;
        const char* line;
        size_t fireworks;
        int age_low, age_high;
    };
    // At scale 1000 a firework of age 29999 counts 30001, so three fit. At 1e4 not even one of the
    // preset's age fits: 99998 is the oldest that does, counting 99999, and 67231 is 99998 -
    // 32767, the furthest one draw can reach below it.
    const Case cases[] = {
        {1000, "addParticles(): Warning! 120004000 particles held at 100000.", 3, 10000, 29999},
        {1e4f, "addParticles(): Warning! 2147483647 particles held at 100000.", 1, 67231, 99998},
        {1e30f, "addParticles(): Warning! 2147483647 particles held at 100000.", 1, 67231, 99998},
    };
    for (const Case& c : cases) {
        // The log keeps the lines of earlier cases, and the last two cases expect the same line,
        // so the count is compared with the one before the call.
        const int before = effectstest::countLine(logNow(), c.line);
        ASSERT_EQ(qs::addParticles(qs::FIREWORKS, Vector(40, 12), c.scale, qs::RED), 0);
        EXPECT_EQ(effectstest::countLine(logNow(), c.line), before + 1) << c.scale;
        std::vector<Particle*> fireworks = particles("Firework");
        EXPECT_EQ(fireworks.size(), c.fireworks) << c.scale;
        // Each makes itself and two trail particles in each step it lives, half its age.
        long long most = 0;
        int youngest = std::numeric_limits<int>::max(), oldest = 0;
        for (Particle* p : fireworks) {
            youngest = std::min(youngest, p->getAge());
            oldest = std::max(oldest, p->getAge());
            // The halving rounds up, because an odd age needs one more step, and the minimum of 1
            // covers a firework of age 0, which still gets a step.
            most += 1 + 2 * std::max(1, (p->getAge() + 1) / 2);
        }
        EXPECT_GE(youngest, c.age_low) << c.scale;
        EXPECT_LE(oldest, c.age_high) << c.scale;
        EXPECT_LE(most, 100000) << c.scale;
        world().markForDelete(world().getAllObjects(true));
        world().update();
    }
}

// ---- Colours, read back from a window

class ParticleWindow : public ::testing::Test {
protected:
    // The display starts before the world and is stopped after it in TearDown(). Boundary and view
    // are the same 80 by 24 box, so world positions and window positions agree.
    void SetUp() override {
        ASSERT_EQ(qstest::startDisplay(), 0);
        qs::WorldManager& world = qs::WorldManager::getInstance();
        world.startUp();
        world.setBoundary(qs::Box(Vector(0, 0), 80, 24));
        world.setView(qs::Box(Vector(0, 0), 80, 24));
    }
    void TearDown() override {
        qs::WorldManager::getInstance().shutDown();
        qstest::stopDisplay();
    }
    // The colour at the centre of the particle's circle, drawn alone on the cleared window.
    sf::Color colorOf(Particle* p_p) {
        Vector at(40, 12);
        // The picture is taken after drawing and before the buffers are swapped; the swap then
        // leaves a cleared window for the next call.
        p_p->getShape().draw(at);
        sf::Image image = qstest::capture();
        qs::DisplayManager::getInstance().swapBuffers();
        Vector pixels = qs::spacesToPixels(at);
        // The circle is drawn with its top left corner at the position, so half the size is added
        // to reach its centre: 3 pixels each way for size 6.
        return image.getPixel(static_cast<unsigned>(pixels.getX() + p_p->getShape().getSize() / 2),
                              static_cast<unsigned>(pixels.getY() + p_p->getShape().getSize() / 2));
    }
    std::vector<Particle*> particles() {
        std::vector<Particle*> out;
        for (qs::Object* p_o : objectsOfType("Particle"))
            out.push_back(static_cast<Particle*>(p_o));
        return out;
    }
};

TEST_F(ParticleWindow, OneColourOffsetForEveryChannelAndZeroChannelsKept) {
    std::vector<int> d = drawsAfter(99, 5);
    ASSERT_EQ(qs::addParticles(5, 0, Vector(1, 1), 0, Vector(1, 0), 0, 6, 0, 0, 0, 5, 0, 255, 0,
                               255, 69, 0, 255, qs::PARTICLE),
              0);
    std::vector<Particle*> made = particles();
    ASSERT_EQ(made.size(), 5u);
    for (std::size_t i = 0; i < made.size(); i++) {
        // With no other spread set, particle i uses the single draw d[i] for its colour. The
        // offset runs from -127 to 127; a draw of 0 turns 255, 69, 0 into 128, 0, 0.
        int offset = d[i] % 255 - 127;
        sf::Color c = colorOf(made[i]);
        EXPECT_EQ(c.r, std::min(255, 255 + offset)) << i;
        EXPECT_EQ(c.g, std::max(0, 69 + offset)) << i;
        // A channel given as 0 is not shifted, even by a positive offset. The particles are fully
        // opaque, so the background does not mix into what is read.
        EXPECT_EQ(c.b, 0) << i;
    }
}

// Sizes and places that are no numbers, or far too large, reach the batch and the window: the
// frame is drawn all the same, with what was drawn after them on it.
TEST_F(ParticleWindow, BadNumbersAreDrawnWithoutHarm) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    qs::DisplayManager& display = qs::DisplayManager::getInstance();
    for (bool one_by_one : {false, true}) {
        display.setCellByCell(one_by_one);
        // 3e9 is finite but larger than the largest 32-bit int, so it tests converting to whole
        // pixels apart from the infinities and NaN.
        for (float v : {nan, inf, -inf, 1e30f, -1e30f, 3e9f}) {
            for (qs::ShapeType type : {qs::CIRCLE, qs::SQUARE, qs::TRIANGLE}) {
                qs::Shape shape;
                shape.setType(type);
                shape.setSize(v);
                shape.draw(Vector(10, 10));
                // Back to an ordinary size, so the next two draws have one bad coordinate each and
                // nothing else wrong.
                shape.setSize(2);
                shape.draw(Vector(v, 5));
                shape.draw(Vector(5, v));
            }
            ASSERT_EQ(qs::addParticles(qs::SPARKS, Vector(v, v), 1, qs::RED), 0);
            qs::WorldManager::getInstance().update();
            qs::WorldManager::getInstance().draw();
            // Drawn last and in a colour the particles do not use, so its pixels show that the bad
            // shapes before it did not spoil the frame.
            display.drawCharacter(Vector(40, 12), '#', qs::GREEN);
            EXPECT_GT(qstest::countOf(qstest::capture(), sf::Color::Green), 20)
                << v << (one_by_one ? " one by one" : " batched");
            display.swapBuffers();
        }
    }
}

TEST_F(ParticleWindow, PresetColoursAreTheEngineColoursOrThePresets) {
    struct Case {
        qs::Color color;
        sf::Color expected;
    };
    // An engine colour is used exactly, with no random offset. CUSTOM and 12, which is no engine
    // colour, both fall back to the preset's own colour.
    const Case cases[] = {{qs::RED, sf::Color(255, 0, 0)},
                          {qs::CUSTOM, sf::Color(255, 69, 0)},
                          {static_cast<qs::Color>(12), sf::Color(255, 69, 0)}};
    for (const Case& c : cases) {
        ASSERT_EQ(qs::addParticles(qs::SPARKS, Vector(40, 12), 2, c.color), 0);
        std::vector<Particle*> made = particles();
        ASSERT_EQ(made.size(), 100u);
        // Four of the hundred are enough to look at: 0, 33, 66 and 99, the first and last among
        // them.
        for (std::size_t i = 0; i < made.size(); i += 33) {
            // Drawn opaque and larger, so its channels read back as they are.
            qs::Shape shape = made[i]->getShape();
            shape.setTransparency(255);
            shape.setSize(8);
            made[i]->setShape(shape);
            EXPECT_EQ(colorOf(made[i]), c.expected) << c.color;
        }
        for (Particle* p : made) qs::WorldManager::getInstance().markForDelete(p);
        qs::WorldManager::getInstance().update();
    }
}

} // namespace
