// The world update per step: 100 to 10,000 active objects, either all spectral movers or
// half hard movers among hard obstacles, with the collision index and with the plain scan
// of the solid list. Movers turn back when they are refused and wrap round when they leave
// the world. The world's area grows with the count (four cells per object), so the figures
// show how the cost per object grows; the goal case is 2,000 objects, 1,000 solid movers,
// also crowded into the game's 80 x 24 cells.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "core/Box.h"
#include "core/LogManager.h"
#include "proc_status.h"
#include "world/EventCollision.h"
#include "world/Object.h"
#include "world/SpatialIndex.h"
#include "world/WorldManager.h"

namespace {

using benchsupport::residentKb;

long long collisions = 0;

class Mover : public qs::Object {
public:
    int eventHandler(const qs::Event* p_event) override {
        if (p_event->getType() == qs::COLLISION_EVENT) {
            collisions++;
            auto p_c = static_cast<const qs::EventCollision*>(p_event);
            if (p_c->getObject1() == this) {
                qs::Vector v = getVelocity();
                v.scale(-1);
                setVelocity(v);
            }
            return 1;
        }
        if (p_event->getType() == qs::OUT_EVENT) {
            qs::Box b = qs::WorldManager::getInstance().getBoundary();
            qs::Vector p = getPosition();
            float x = std::fmod(p.getX() + b.getHorizontal(), b.getHorizontal());
            float y = std::fmod(p.getY() + b.getVertical(), b.getVertical());
            setPosition(qs::Vector(x, y));
            return 1;
        }
        return 0;
    }
};

void worldUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool solid = state.range(1) != 0;
    qs::SpatialIndex::setEnabled(state.range(2) != 0);

    qs::LogManager::getInstance().startUp();
    qs::WorldManager& world = qs::WorldManager::getInstance();
    world.startUp();
    const bool game_world = state.range(3) != 0;
    float width = game_world ? 80 : std::round(std::sqrt(4.0f * count * 10 / 3));
    float height = game_world ? 24 : std::round(width * 0.3f);
    world.setBoundary(qs::Box(qs::Vector(0, 0), width, height));
    world.setView(qs::Box(qs::Vector(0, 0), width, height));

    std::mt19937 random(1);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    for (int i = 0; i < count; i++) {
        bool mover = !solid || i % 2 == 0;
        qs::Object* p_o = mover ? new Mover() : new qs::Object();
        p_o->setPosition(qs::Vector(uniform(0, width), uniform(0, height)));
        if (!solid) p_o->setSolidness(qs::SPECTRAL);
        if (mover) {
            float angle = uniform(0, 6.2831853f);
            float speed = uniform(0.25f, 1);
            p_o->setVelocity(qs::Vector(std::cos(angle) * speed, std::sin(angle) * speed));
        }
    }
    for (int i = 0; i < 10; i++) world.update(); // let the first crowding settle

    collisions = 0;
    for (auto _ : state) world.update();
    state.counters["us_per_step"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["collision_events_per_step"] =
        static_cast<double>(collisions) / static_cast<double>(state.iterations());

    world.shutDown();
    qs::LogManager::getInstance().shutDown();
    qs::SpatialIndex::setEnabled(true);
}

// Arguments: active objects, solid mix (0 spectral movers, 1 hard movers among hard
// obstacles), collision index (1) or plain scan (0), and the world: four cells per object
// (0) or the game's own 80 x 24 cells however many objects crowd it (1).
BENCHMARK(worldUpdate)
    ->ArgsProduct({{100, 1000, 2000, 10000}, {0, 1}, {1, 0}, {0}})
    ->ArgsProduct({{2000}, {1}, {1, 0}, {1}})
    ->ArgNames({"objects", "solid", "index", "game_world"})
    ->Unit(benchmark::kMillisecond);

// Short-lived objects at scale: every step creates `count` visible objects among 2,000 that
// stay (all of them registered for step events when listening), marks them all for deletion and
// runs the world update that deletes them. Spectral ones, like particles, crowd the game's 80 x 24
// cells; solid ones are spread over four cells each, so that the collision index's cells hold as
// many at every count. When queried, one of the staying objects moves in every step, so that the
// update asks the collision index once while the new objects are in the world.
class Churn {
public:
    Churn(int new_count, bool new_solid, bool new_listening, bool queried)
        : count(new_count), solid(new_solid), listening(new_listening),
          width(solid ? static_cast<int>(std::sqrt(4.0f * (count + 2000) * 10 / 3)) : 80),
          height(solid ? width * 3 / 10 : 24), random(1) {
        qs::LogManager::getInstance().startUp();
        qs::WorldManager::getInstance().startUp();
        qs::WorldManager::getInstance().setBoundary(
            qs::Box(qs::Vector(0, 0), static_cast<float>(width), static_cast<float>(height)));
        for (int i = 0; i < 2000; i++) {
            qs::Object* p_o = new qs::Object();
            place(p_o);
            // Back and forth across one cell: it moves in every step.
            if (queried && i == 0) p_o->setVelocity(qs::Vector(0.5f, 0));
        }
    }
    ~Churn() {
        qs::WorldManager::getInstance().shutDown();
        qs::LogManager::getInstance().shutDown();
    }

    void step() {
        qs::WorldManager& world = qs::WorldManager::getInstance();
        for (int i = 0; i < count; i++) {
            qs::Object* p_o = new qs::Object();
            place(p_o);
            world.markForDelete(p_o);
        }
        world.update();
    }

private:
    void place(qs::Object* p_o) {
        if (!solid) p_o->setSolidness(qs::SPECTRAL);
        if (listening) p_o->registerInterest(qs::STEP_EVENT);
        p_o->setPosition(qs::Vector(static_cast<float>(random() % width),
                                    static_cast<float>(random() % height)));
    }

    const int count;
    const bool solid, listening;
    const int width, height;
    std::mt19937 random;
};

void createAndDelete(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Churn churn(count, state.range(1) != 0, state.range(2) != 0, state.range(3) != 0);
    for (auto _ : state) churn.step();
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Arguments: objects created and deleted per step; spectral (0) or solid (1); registered
// for step events, as particles are (1), or not (0); with a collision query in every step (1)
// or none (0).
BENCHMARK(createAndDelete)
    ->ArgsProduct({{1000, 5000, 20000}, {0, 1}, {0}, {0}})
    ->ArgsProduct({{1000, 5000, 20000}, {1}, {0}, {1}})
    ->ArgsProduct({{1000, 5000, 20000}, {0}, {1}, {0}})
    ->ArgNames({"objects", "solid", "listening", "queried"})
    ->Unit(benchmark::kMillisecond);

// Memory under churn: 20,000 objects made and deleted per step among 2,000 that stay, as above,
// for 3,000 steps; the resident set (kB) at steps 10, 100, 1,000 and 3,000, and its growth from
// step 10 on. The world never holds more than 22,000 objects, so after the first steps nothing
// should grow. Run it on its own (--benchmark_filter=churnMemory): memory that the benchmarks
// before it freed would hide growth.
void churnMemory(benchmark::State& state) {
    const int steps = 3000;
    for (auto _ : state) {
        Churn churn(20000, state.range(0) != 0, false, state.range(1) != 0);
        long at_10 = 0;
        for (int step = 1; step <= steps; step++) {
            churn.step();
            if (step != 10 && step != 100 && step != 1000 && step != steps) continue;
            long rss = residentKb();
            if (step == 10) at_10 = rss;
            state.counters["rss_kB_" + std::to_string(step)] = static_cast<double>(rss);
            if (step > 10)
                state.counters["growth_kB_10_" + std::to_string(step)] =
                    static_cast<double>(rss - at_10);
        }
    }
}

// Arguments: spectral (0) or solid (1); with a collision query in every step (1) or none (0).
BENCHMARK(churnMemory)
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->ArgNames({"solid", "queried"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// Reading a path of `nodes` nodes from object attribute text ("x y|" per node).
void readPath(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    qs::LogManager::getInstance().startUp();
    qs::WorldManager::getInstance().startUp();
    std::string text = "path:";
    for (int i = 0; i < nodes; i++)
        text += std::to_string(i % 80) + " " + std::to_string(i % 24) + "|";
    text += ",";
    qs::Object* p_o = new qs::Object();
    for (auto _ : state) p_o->deserialize(text);
    state.counters["ns_per_node"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * nodes,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    qs::WorldManager::getInstance().shutDown();
    qs::LogManager::getInstance().shutDown();
}

BENCHMARK(readPath)->Arg(10000)->Arg(50000)->Arg(200000)->ArgNames({"nodes"})->Unit(
    benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
