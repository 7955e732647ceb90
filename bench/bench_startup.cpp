// Start-up and memory of the game against a plain SFML program that opens the same window and
// draws one frame (sfml_window): the time from starting each program to its first drawn frame
// (the game's first splash frame is shown by its second buffer swap, the loop showing the
// previous pass's drawing), and each one's peak resident memory: the game's at its splash and
// again at its title screen, where the title music plays; beside them the peak of
// sfml_text_music, which draws a line of text and plays that music. Medians of several runs.
// Runs the programs of the build directory. Needs an X display.
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "proc_status.h"

namespace {

long long nowNs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

long peakKb(pid_t pid) {
    return benchsupport::statusKb("/proc/" + std::to_string(pid) + "/status", "VmHWM:");
}

struct Run {
    double first_frame_ms = -1; ///< to the swap that shows the first drawn frame
    double drawn_ms = -1;       ///< to the swap before it, after which that frame is drawn
    long peak_kb = -1;
    long title_peak_kb = -1; ///< the game's, once the splash has given way to the title
};

// Starts the program in the build directory with the swap probe; the game is left to run for
// `linger` (its splash), then on to `title` (its title screen) and then killed, the baselines
// end by themselves and write their own peaks.
Run runOnce(const std::string& program, int frame_swap, std::chrono::milliseconds linger,
            std::chrono::milliseconds title = std::chrono::milliseconds(0)) {
    const std::string probe_file = "/tmp/qs-swap-probe-" + std::to_string(getpid()) + ".txt";
    const std::string out_file = "/tmp/qs-startup-out-" + std::to_string(getpid()) + ".txt";
    std::remove(probe_file.c_str());
    std::remove(out_file.c_str());
    const long long start = nowNs();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(QS_BINARY_DIR) != 0) _exit(99);
        setenv("LD_PRELOAD", QS_SWAP_PROBE_LIB, 1);
        setenv("QS_SWAP_PROBE", probe_file.c_str(), 1);
        setenv("QUASSET_LOG", "/dev/null", 1);
        if (!freopen(out_file.c_str(), "w", stdout)) _exit(97);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(98);
    }
    Run run;
    if (linger.count() > 0) {
        std::this_thread::sleep_for(linger);
        run.peak_kb = peakKb(pid);
        std::this_thread::sleep_for(title - linger);
        run.title_peak_kb = peakKb(pid);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    } else {
        // A baseline writes its own peak as it ends: read from outside, the last look comes
        // too early, before its first swap has mapped the window's image.
        waitpid(pid, nullptr, 0);
        run.peak_kb = benchsupport::statusKb(out_file, "VmHWM:");
    }
    std::remove(out_file.c_str());
    std::ifstream in(probe_file);
    std::vector<long long> swaps;
    for (long long t; in >> t;) swaps.push_back(t);
    std::remove(probe_file.c_str());
    auto ms = [&](int swap) {
        return static_cast<double>(swaps[static_cast<size_t>(swap - 1)] - start) / 1e6;
    };
    if (static_cast<int>(swaps.size()) >= frame_swap) {
        run.first_frame_ms = ms(frame_swap);
        run.drawn_ms = ms(frame_swap > 1 ? frame_swap - 1 : 1);
    }
    return run;
}

template <typename T> T median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? T() : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 11;
    std::vector<double> base_ms, game_ms, game_drawn_ms;
    std::vector<long> base_kb, floor_kb, game_kb, title_kb;
    for (int i = 0; i < runs; i++) {
        const Run base =
            runOnce(QS_BINARY_DIR "/bench/sfml_window", 1, std::chrono::milliseconds(0));
        // The splash lasts about three seconds.
        const Run game = runOnce(QS_BINARY_DIR "/quasset-game", 2, std::chrono::milliseconds(2500),
                                 std::chrono::milliseconds(5000));
        base_ms.push_back(base.first_frame_ms);
        game_ms.push_back(game.first_frame_ms);
        game_drawn_ms.push_back(game.drawn_ms);
        base_kb.push_back(base.peak_kb);
        floor_kb.push_back(
            runOnce(QS_BINARY_DIR "/bench/sfml_text_music", 1, std::chrono::milliseconds(0))
                .peak_kb);
        game_kb.push_back(game.peak_kb);
        title_kb.push_back(game.title_peak_kb);
    }
    const double b = median(base_ms), g = median(game_ms), d = median(game_drawn_ms);
    std::printf(
        "first frame: plain SFML window %.1f ms, game's first splash frame %.1f ms (ratio %.2f), "
        "medians of %d runs\n",
        b, g, b > 0 ? g / b : 0.0, runs);
    std::printf(
        "first frame: the game's first splash frame drawn (its first swap, then the drawing) "
        "%.1f ms (ratio %.2f)\n",
        d, b > 0 ? d / b : 0.0);
    std::printf("peak resident memory: plain SFML window %.1f MB, game at the splash %.1f MB "
                "(difference %.1f MB)\n",
                median(base_kb) / 1024.0, median(game_kb) / 1024.0,
                (median(game_kb) - median(base_kb)) / 1024.0);
    std::printf(
        "peak resident memory: game at the title with its music %.1f MB (difference %.1f MB)\n",
        median(title_kb) / 1024.0, (median(title_kb) - median(base_kb)) / 1024.0);
    std::printf("peak resident memory: plain SFML program drawing a line of text and playing the "
                "title music %.1f MB (difference %.1f MB), the game %.1f MB above it\n",
                median(floor_kb) / 1024.0, (median(floor_kb) - median(base_kb)) / 1024.0,
                (median(title_kb) - median(floor_kb)) / 1024.0);
    return 0;
}
