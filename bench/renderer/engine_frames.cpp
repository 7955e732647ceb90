// The engine's display manager drawing full screens of random characters in the eight colours,
// through the grid's shader pass, or through the batch with "batch" as the fourth argument.
// In start-up mode: the log and display managers started and one such frame presented; then
// a second, after which the grid is made.
#include <SFML/Window/Context.hpp>

#include "core/Config.h"
#include "core/LogManager.h"
#include "frames.h"
#include "media/DisplayManager.h"

int main(int argc, char** argv) {
    frames::Args args = frames::parse(argc, argv);
    frames::Size size = frames::sizeOf(args.columns);
    qs::Config& config = qs::Config::getInstance();
    config.setWindowHorizontalPixels(size.width);
    config.setWindowVerticalPixels(size.height);
    config.setWindowHorizontalChars(size.columns);
    config.setWindowVerticalChars(size.rows);
    config.setFontFile(QS_BINARY_DIR "/qs-font.ttf");
    qs::LogManager::getInstance().startUp();
    qs::DisplayManager& display = qs::DisplayManager::getInstance();
    if (display.startUp() != 0) return 1;
    display.setGridEnabled(args.extra != "batch");
    auto finish = sf::Context::getFunction("glFinish");
    std::vector<std::vector<frames::Cell>> screens = frames::screens(size, args.startup ? 1 : 8);

    std::vector<double> times;
    // Start-up: the first frame, and the second, which makes the grid.
    int count = args.startup ? 2 : args.count + 10;
    double first_wall = 0, first_peak = 0;
    for (int i = 0; i < count; i++) {
        const std::vector<frames::Cell>& screen =
            screens[static_cast<std::size_t>(i) % screens.size()];
        frames::Clock::time_point start = frames::Clock::now();
        for (int y = 0; y < size.rows; y++)
            for (int x = 0; x < size.columns; x++) {
                const frames::Cell& cell = screen[static_cast<std::size_t>(y * size.columns + x)];
                display.drawCharacter(qs::Vector(static_cast<float>(x), static_cast<float>(y)),
                                      cell.ch, static_cast<qs::Color>(cell.fg));
            }
        display.swapBuffers();
        if (finish) finish();
        if (args.startup && i == 0) {
            first_wall = frames::wallMs();
            first_peak = frames::peakMegabytes();
        }
        if (i >= 10 || (args.startup && i == 1)) times.push_back(frames::msSince(start));
    }
    if (args.startup)
        std::printf("engine startup first_frame_wall_ms %.3f peak_mb %.1f second_frame_ms %.3f "
                    "peak_after_mb %.1f\n",
                    first_wall, first_peak, times.back(), frames::peakMegabytes());
    else
        frames::reportFrames(display.isGridAvailable() && args.extra != "batch" ? "engine-grid"
                                                                                : "engine-batch",
                             times);
    display.shutDown();
    qs::LogManager::getInstance().shutDown();
    return 0;
}
