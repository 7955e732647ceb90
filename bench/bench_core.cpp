// The game loop's timing and the cost of event dispatch.
//
// Loop: at least 300 steps of an idle headless world at the default frame time;
// reports the median, 99th percentile and worst step period, and CPU time per step: the loop's
// own thread, and the whole process (which also counts the audio library's mixing thread when
// an audio device is open).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/EventStep.h"
#include "core/GameManager.h"
#include "world/Object.h"
#include "world/WorldManager.h"

namespace {

// Records the time of each step event and ends the game loop once enough are collected. It lives
// through one call of GameManager::run(), and its stamps are read afterwards.
class PeriodProbe : public qs::Object {
public:
    explicit PeriodProbe(int steps) : steps(steps) {
        setSolidness(qs::SPECTRAL);
        registerInterest(qs::STEP_EVENT);
        // N periods need N + 1 stamps. Reserving them all up front keeps reallocation out of the
        // steps being timed.
        stamps.reserve(steps + 1);
    }
    int eventHandler(const qs::Event* p_e) override {
        if (p_e->getType() != qs::STEP_EVENT) return 0;
        stamps.push_back(std::chrono::steady_clock::now());
        // With steps at 300, the 301st stamp sets the flag. The loop finishes its current step and
        // then stops, leaving 300 differences to measure.
        if (static_cast<int>(stamps.size()) > steps)
            qs::GameManager::getInstance().setGameOver(true);
        return 1;
    }
    int steps;
    std::vector<std::chrono::steady_clock::time_point> stamps;
};

// Does no work in its handler, so the benchmark measures the dispatch rather than the receivers.
class Counter : public qs::Object {
public:
    int eventHandler(const qs::Event*) override { return 1; }
};

void startHeadless() {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "qs-bench";
    fs::create_directories(dir);
    fs::current_path(dir);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before startUp() reads it from the new working directory.
    std::ofstream("qs-config.txt") << "headless:true,\n";
    qs::GameManager::getInstance().startUp();
}

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return 1000.0 * now.tv_sec + now.tv_nsec / 1e6;
}

void BM_LoopTiming(benchmark::State& state) {
    const int steps = 300;
    std::vector<double> periods_ms;
    double cpu_ms = 0;
    double loop_cpu_ms = 0;
    for (auto _ : state) {
        PeriodProbe* probe = new PeriodProbe(steps);
        std::clock_t cpu_start = std::clock();
        double loop_cpu_start = threadCpuMs();
        qs::GameManager::getInstance().run();
        loop_cpu_ms += threadCpuMs() - loop_cpu_start;
        cpu_ms += 1000.0 * (std::clock() - cpu_start) / CLOCKS_PER_SEC;
        // Starts at 1 because each period is the gap between a stamp and the one before it. This
        // must come before the probe is marked for deletion.
        for (size_t i = 1; i < probe->stamps.size(); i++)
            periods_ms.push_back(
                std::chrono::duration<double, std::milli>(probe->stamps[i] - probe->stamps[i - 1])
                    .count());
        qs::WorldManager::getInstance().markForDelete(probe);
        qs::WorldManager::getInstance().update();
    }
    std::sort(periods_ms.begin(), periods_ms.end());
    // Picks a quantile from the sorted periods, truncating the index: with 300 periods, 0.5 gives
    // index 149 and 0.99 gives 296.
    auto at = [&](double q) {
        return periods_ms[static_cast<size_t>(q * (periods_ms.size() - 1))];
    };
    state.counters["frame_ms"] = qs::GameManager::getInstance().getFrameTime();
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["worst_ms"] = periods_ms.back();
    const double frame_ms = qs::GameManager::getInstance().getFrameTime();
    state.counters["loop_cpu_us_per_step"] = 1000.0 * loop_cpu_ms / periods_ms.size();
    // Share of the nominal frame time: 99 ms of CPU over 300 periods of 33 ms (9900 ms) is 1
    // percent.
    state.counters["loop_cpu_share_pct"] = 100.0 * loop_cpu_ms / (periods_ms.size() * frame_ms);
    state.counters["process_cpu_us_per_step"] = 1000.0 * cpu_ms / periods_ms.size();
    state.counters["process_cpu_share_pct"] = 100.0 * cpu_ms / (periods_ms.size() * frame_ms);
}
// One iteration already holds the whole run of steps. Real time is used because the loop sleeps
// for much of it.
BENCHMARK(BM_LoopTiming)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Dispatch(benchmark::State& state) {
    std::vector<Counter*> objects;
    for (int i = 0; i < state.range(0); i++) {
        objects.push_back(new Counter);
        objects.back()->registerInterest(qs::STEP_EVENT);
    }
    qs::EventStep step;
    for (auto _ : state) benchmark::DoNotOptimize(qs::GameManager::getInstance().onEvent(&step));
    // The library may call this function repeatedly, so these receivers must not linger into the
    // next measurement.
    for (Counter* p : objects) qs::WorldManager::getInstance().markForDelete(p);
    qs::WorldManager::getInstance().update();
}
BENCHMARK(BM_Dispatch)->Arg(1)->Arg(100)->Arg(10000);

} // namespace

int main(int argc, char** argv) {
    startHeadless();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    qs::GameManager::getInstance().shutDown();
    return 0;
}
