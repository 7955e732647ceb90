// Whole-grid searches on the default 80 x 24 world: around a wall of hard objects, and
// through a field of 200 hard objects. Reports the time per search and per expansion.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/Box.h"
#include "core/LogManager.h"
#include "path/PathFind.h"
#include "world/Object.h"
#include "world/WorldManager.h"

namespace {

struct World {
    World() {
        qs::LogManager::getInstance().startUp();
        qs::WorldManager& world = qs::WorldManager::getInstance();
        world.startUp();
        world.setBoundary(qs::Box(qs::Vector(0, 0), 80, 24));
        mover = new qs::Object();
    }
    ~World() {
        qs::WorldManager::getInstance().shutDown();
        qs::LogManager::getInstance().shutDown();
    }
    static qs::Object* block(int x, int y) {
        qs::Object* p_o = new qs::Object();
        p_o->setPosition(qs::Vector(static_cast<float>(x), static_cast<float>(y)));
        return p_o;
    }
    qs::Object* mover;
};

void search(benchmark::State& state, qs::Object* mover, qs::Vector from, qs::Vector to) {
    int steps = 0;
    std::size_t nodes = 0;
    for (auto _ : state) {
        qs::PathFind path_find(mover, from, to);
        int result = qs::SEARCHING;
        steps = 0;
        while (result == qs::SEARCHING) {
            result = path_find.cycleOnce();
            ++steps;
        }
        nodes = path_find.getPath().getNodes().size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["expansions"] = steps;
    state.counters["path_nodes"] = static_cast<double>(nodes);
    state.counters["per_expansion"] = benchmark::Counter(
        steps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SearchAroundWall(benchmark::State& state) {
    World world;
    // A wall down the middle with one gap at the bottom, from one side of the grid to the other.
    for (int y = 0; y < 23; ++y) World::block(40, y);
    search(state, world.mover, qs::Vector(2, 12), qs::Vector(77, 12));
}
BENCHMARK(BM_SearchAroundWall)->Unit(benchmark::kMillisecond);

void BM_SearchThroughHardObjects(benchmark::State& state) {
    World world;
    std::uint32_t seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(range));
    };
    std::vector<bool> taken(80 * 24, false);
    taken[1 * 80 + 1] = taken[22 * 80 + 78] = true;
    for (int placed = 0; placed < 200;) {
        int x = next(80), y = next(24);
        if (taken[y * 80 + x]) continue;
        taken[y * 80 + x] = true;
        World::block(x, y);
        ++placed;
    }
    search(state, world.mover, qs::Vector(1, 1), qs::Vector(78, 22));
}
BENCHMARK(BM_SearchThroughHardObjects)->Unit(benchmark::kMillisecond);

void BM_NoPathInHardObjects(benchmark::State& state) {
    World world;
    // The goal is walled in: every reachable cell is expanded before NO_PATH.
    for (int y = 9; y <= 13; ++y)
        for (int x = 60; x <= 64; ++x)
            if (y == 9 || y == 13 || x == 60 || x == 64) World::block(x, y);
    for (int i = 0; i < 184; ++i) World::block((i * 7) % 50, (i * 5) % 24);
    search(state, world.mover, qs::Vector(55, 2), qs::Vector(62, 11));
}
BENCHMARK(BM_NoPathInHardObjects)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
