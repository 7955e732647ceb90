// The cost per particle of a 1,000-particle burst, the world insertion included: a spark
// burst with every spread set (eleven draws per particle), the preset spark burst, and, for
// scale, the same number of plain objects placed and set moving. The world is emptied between
// bursts, outside the timing. And a 10,000-particle burst into a crowded world against the same
// into an empty one. Headless: no window is needed.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "core/Config.h"
#include "core/LogManager.h"
#include "effects/particles.h"
#include "world/Object.h"
#include "world/WorldManager.h"

namespace {

const int BURST = 1000;

void startWorld() {
    qs::Config::getInstance().loadConfig("headless:true,");
    qs::LogManager::getInstance().startUp();
    qs::WorldManager& world = qs::WorldManager::getInstance();
    world.startUp();
    world.setBoundary(qs::Box(qs::Vector(0, 0), 80, 24));
    world.setView(qs::Box(qs::Vector(0, 0), 80, 24));
    std::srand(1);
}

void stopWorld() {
    qs::WorldManager::getInstance().shutDown();
    qs::LogManager::getInstance().shutDown();
}

void emptyWorld() {
    qs::WorldManager& world = qs::WorldManager::getInstance();
    world.markForDelete(world.getAllObjects(true));
    world.update();
}

template <typename Burst> void run(benchmark::State& state, Burst burst) {
    startWorld();
    for (auto _ : state) {
        burst();
        state.PauseTiming();
        emptyWorld();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * BURST);
    stopWorld();
}

void fullFormBurst(benchmark::State& state) {
    run(state, [] {
        qs::addParticles(BURST, 0, qs::Vector(40, 12), 1, qs::Vector(0, 0), 0, 1.5f, 0.5f, 0.1f,
                         0.1f, 15, 15, 255, 75, 255, 69, 0, 40, qs::PARTICLE);
    });
}

void presetSparks(benchmark::State& state) {
    // Scale 20 makes 50 x 20 = 1,000 sparks.
    run(state, [] { qs::addParticles(qs::SPARKS, qs::Vector(40, 12), 20, qs::CUSTOM); });
}

void plainObjects(benchmark::State& state) {
    run(state, [] {
        for (int i = 0; i < BURST; i++) {
            qs::Object* p_o = new qs::Object;
            p_o->setSolidness(qs::SPECTRAL);
            p_o->setAltitude(3);
            p_o->setPosition(qs::Vector(40, 12));
            p_o->setVelocity(qs::Vector(0.1f, 0.05f));
        }
    });
}

// A 10,000-particle burst into a world of 100,000 hard objects of the default type and
// altitude, against the same burst into an empty world: every particle enters the lists that
// the crowd is in, and leaves three of them again at once (solid, its first type's, its first
// altitude's). Only the particles are deleted between bursts, outside the timing.
void burstIntoCrowd(benchmark::State& state) {
    const int crowd = static_cast<int>(state.range(0));
    const int burst = 10000;
    startWorld();
    for (int i = 0; i < crowd; i++) {
        qs::Object* p_o = new qs::Object;
        p_o->setPosition(qs::Vector(static_cast<float>(i % 80), static_cast<float>(i / 80 % 24)));
    }
    qs::WorldManager& world = qs::WorldManager::getInstance();
    for (auto _ : state) {
        qs::addParticles(burst, 0, qs::Vector(40, 12), 1, qs::Vector(0, 0), 0, 1.5f, 0.5f, 0.1f,
                         0.1f, 15, 15, 255, 75, 255, 69, 0, 40, qs::PARTICLE);
        state.PauseTiming();
        world.markForDelete(world.objectsOfType("Particle"));
        world.update();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * burst);
    stopWorld();
}

} // namespace

BENCHMARK(burstIntoCrowd)
    ->Arg(0)
    ->Arg(100000)
    ->ArgNames({"hard_objects"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(fullFormBurst)->Unit(benchmark::kMicrosecond);
BENCHMARK(presetSparks)->Unit(benchmark::kMicrosecond);
BENCHMARK(plainObjects)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
