// What the renderer benchmark's programs share: the frames they draw and how they report.
#ifndef QS_BENCH_FRAMES_H
#define QS_BENCH_FRAMES_H

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace frames {

/// The window and the grid: 80 x 24 in 1024 x 768, 160 x 48 in 1920 x 1080 or 320 x 96 in
/// 2560 x 1440, chosen by the number of columns.
struct Size {
    int columns, rows, width, height;
};
inline Size sizeOf(int columns) {
    if (columns == 160) return {160, 48, 1920, 1080};
    if (columns == 320) return {320, 96, 2560, 1440};
    return {80, 24, 1024, 768};
}

/// One cell: a printable character and a foreground and a background of the eight colours.
struct Cell {
    char ch;
    int fg, bg;
};
inline const unsigned char* rgbOf(int color) {
    static const unsigned char table[8][3] = {{0, 0, 0},     {255, 0, 0},    {0, 255, 0},
                                              {255, 255, 0}, {0, 0, 255},    {255, 0, 255},
                                              {0, 255, 255}, {255, 255, 255}};
    return table[color & 7];
}

/// A few full screens of random cells, the same for every program; each frame draws the next.
inline std::vector<std::vector<Cell>> screens(const Size& size, int count = 8) {
    std::srand(12345);
    std::vector<std::vector<Cell>> all(static_cast<std::size_t>(count));
    for (auto& screen : all)
        for (int i = 0; i < size.columns * size.rows; i++)
            screen.push_back(
                {static_cast<char>(33 + std::rand() % 94), std::rand() % 8, std::rand() % 8});
    return all;
}

using Clock = std::chrono::steady_clock;
inline double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

/// The process's peak resident memory in MB.
inline double peakMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024;
    return 0;
}

/// The wall clock in ms, comparable with the one the script reads before starting the program.
inline double wallMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

/// Frame mode: "frames COLUMNS COUNT [black]"; start-up mode: "startup COLUMNS".
struct Args {
    bool startup = false;
    int columns = 80;
    int count = 200;
    bool black = false;
    std::string extra; ///< the fourth argument: "black" for the peer, "batch" for the engine
};
inline Args parse(int argc, char** argv) {
    Args args;
    if (argc > 1) args.startup = std::strcmp(argv[1], "startup") == 0;
    if (argc > 2) args.columns = std::atoi(argv[2]);
    if (argc > 3) args.count = std::atoi(argv[3]);
    if (argc > 4) {
        args.extra = argv[4];
        args.black = args.extra == "black";
    }
    return args;
}

/// One line the script reads: the median frame time, or the time to the first frame and the
/// peak memory.
inline void reportFrames(const char* name, const std::vector<double>& times) {
    std::printf("%s frames median_ms %.3f\n", name, median(times));
}
inline void reportStartup(const char* name) {
    std::printf("%s startup first_frame_wall_ms %.3f peak_mb %.1f\n", name, wallMs(),
                peakMegabytes());
}

} // namespace frames

#endif
