// A full window of random characters in the eight colours, drawn and swapped, the display's
// own way (the batch at 80 x 24, the grid's shader pass at 160 x 48) and cell by cell, at
// 80 x 24 in 1024 x 768 and at 160 x 48 in 1920 x 1080. Needs an X display.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "core/Config.h"
#include "core/LogManager.h"
#include "core/Vector.h"
#include "media/DisplayManager.h"

namespace {

struct Cell {
    qs::Vector at;
    char ch;
    qs::Color color;
};

void BM_FullWindow(benchmark::State& state) {
    const bool cell_by_cell = state.range(0) != 0;
    const int columns = static_cast<int>(state.range(1));
    const int rows = columns * 3 / 10;
    qs::Config& config = qs::Config::getInstance();
    config.setWindowHorizontalChars(columns);
    config.setWindowVerticalChars(rows);
    config.setWindowHorizontalPixels(columns == 80 ? 1024 : 1920);
    config.setWindowVerticalPixels(columns == 80 ? 768 : 1080);
    config.setFontFile(QS_BINARY_DIR "/qs-font.ttf");

    qs::DisplayManager& display = qs::DisplayManager::getInstance();
    if (display.startUp() != 0) {
        state.SkipWithError("the display did not start (no X display?)");
        display.shutDown();
        return;
    }
    display.setCellByCell(cell_by_cell);

    std::srand(1);
    std::vector<Cell> cells;
    for (int y = 0; y < rows; y++)
        for (int x = 0; x < columns; x++)
            cells.push_back({qs::Vector(static_cast<float>(x), static_cast<float>(y)),
                             static_cast<char>(33 + std::rand() % 94),
                             static_cast<qs::Color>(std::rand() % 8)});
    // A few frames first, so the glyphs and the driver are warm.
    for (int i = 0; i < 5; i++) {
        for (const Cell& cell : cells) display.drawCharacter(cell.at, cell.ch, cell.color);
        display.swapBuffers();
    }

    for (auto _ : state) {
        for (const Cell& cell : cells) display.drawCharacter(cell.at, cell.ch, cell.color);
        display.swapBuffers();
    }
    state.counters["cells"] = static_cast<double>(cells.size());
    state.SetLabel(cell_by_cell ? "cell by cell" : "batched");
    display.shutDown();
}

// Arguments: cell by cell (0 or 1), columns (rows are three tenths of them).
BENCHMARK(BM_FullWindow)
    ->ArgNames({"cell_by_cell", "columns"})
    ->Args({0, 80})
    ->Args({1, 80})
    ->Args({0, 160})
    ->Args({1, 160})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // Vertical sync cannot be set under Xvfb; the messages would drown the results.
    qs::LogManager::getInstance().startUp();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    qs::LogManager::getInstance().shutDown();
    return 0;
}
