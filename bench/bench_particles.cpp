// A frame of the world with 2,000 live particles (spark and smoke bursts) and a snow field
// over a full 80 x 24 screen of characters in 1024 x 768: world update, draw and swap, timed
// to the end of the frame's work (glFinish after the swap). The ways: no particles; the
// engine's particles, topped up with new bursts as they die, their shapes joining the cell
// batch; and stand-ins of the same sizes and colours that live for the whole run, drawn each
// on its own (the batch flushed before every shape, as it was before shapes joined it) or
// joining the batch, to show what drawing them on their own costs. Needs an X display.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Context.hpp>

#include "core/Box.h"
#include "core/Config.h"
#include "core/LogManager.h"
#include "effects/particles.h"
#include "media/DisplayManager.h"
#include "world/Object.h"
#include "world/WorldManager.h"
#include "world/geometry.h"

namespace {

enum Mode { NO_PARTICLES = 0, PARTICLES = 1, ONE_BY_ONE = 2, BATCHED = 3 };

float fraction() {
    return static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX);
}

// A particle's look, as the spark, smoke and snow presets give it at scale 1.
struct Look {
    float size;
    unsigned char r, g, b, opacity;
};

// A spectral mover drawn as its circle; on its own, it draws the circle the way the shape
// does, straight on the window.
class Mote : public qs::Object {
public:
    Mote(const Look& look, bool one_by_one) : look(look), one_by_one(one_by_one) {
        setSolidness(qs::SPECTRAL);
        setAltitude(3);
        qs::Shape circle;
        circle.setColor(look.r, look.g, look.b);
        circle.setSize(look.size);
        circle.setTransparency(look.opacity);
        setShape(circle);
        setPosition(qs::Vector(fraction() * 80, fraction() * 24));
        // Slow enough to stay on the screen for the whole run.
        setVelocity(qs::Vector((fraction() - 0.5f) / 200, (fraction() - 0.5f) / 200));
    }
    int draw() override {
        if (!one_by_one) return Object::draw();
        static sf::CircleShape circle(0, 30);
        qs::Shape shape = getShape();
        float size = shape.getSize();
        qs::Vector p = qs::spacesToPixels(qs::worldToView(getPosition()));
        std::size_t points = size > 10 ? 10 : size >= 3 ? static_cast<std::size_t>(size) : 3;
        circle.setPointCount(points);
        circle.setRadius(size);
        circle.setPosition(p.getX() - size / 2, p.getY() - size / 2);
        circle.setFillColor(sf::Color(look.r, look.g, look.b, shape.getTransparency()));
        qs::DisplayManager::getInstance().getWindow()->draw(circle);
        return 0;
    }

private:
    Look look;
    bool one_by_one;
};

void BM_ParticleFrame(benchmark::State& state) {
    const Mode mode = static_cast<Mode>(state.range(0));
    qs::Config& config = qs::Config::getInstance();
    config.setFontFile(QS_BINARY_DIR "/qs-font.ttf");
    qs::DisplayManager& display = qs::DisplayManager::getInstance();
    qs::WorldManager& world = qs::WorldManager::getInstance();
    if (display.startUp() != 0) {
        state.SkipWithError("the display did not start (no X display?)");
        display.shutDown();
        return;
    }
    world.startUp();
    world.setBoundary(qs::Box(qs::Vector(), 80, 24));
    world.setView(qs::Box(qs::Vector(), 80, 24));
    auto gl_finish = sf::Context::getFunction("glFinish");

    std::srand(1);
    std::vector<char> screen;
    std::vector<qs::Color> colors;
    for (int i = 0; i < 80 * 24; i++) {
        screen.push_back(static_cast<char>(33 + std::rand() % 94));
        colors.push_back(static_cast<qs::Color>(std::rand() % 8));
    }
    int particles = 0;
    // Bursts as they die, to keep 2,000 sparks and smoke alive beside the snow.
    int burst = 0;
    auto topUp = [&] {
        while (world.getAllObjects().getCount() < 2032) {
            qs::Vector at(fraction() * 80, fraction() * 24);
            if (burst++ % 3 == 2)
                qs::addParticles(qs::SMOKE, at, 1, qs::CUSTOM);
            else
                qs::addParticles(qs::SPARKS, at, 1, qs::CUSTOM);
        }
    };
    if (mode == PARTICLES) {
        qs::addParticles(qs::SNOW, qs::MOVE_DOWN, 1);
        topUp();
        particles = world.getAllObjects().getCount();
    } else if (mode != NO_PARTICLES) {
        // 20 spark bursts of 70 and 30 smoke bursts of 20, and a snow field of 32 flakes.
        std::vector<Look> looks;
        for (int i = 0; i < 1400; i++)
            looks.push_back({1.5f, 255, 69, 0, static_cast<unsigned char>(180 + std::rand() % 76)});
        for (int i = 0; i < 600; i++) {
            unsigned char grey = static_cast<unsigned char>(78 + std::rand() % 101);
            looks.push_back(
                {3.3333333f, grey, grey, grey, static_cast<unsigned char>(78 + std::rand() % 101)});
        }
        for (int i = 0; i < 32; i++)
            looks.push_back({static_cast<float>(std::rand() % 20) / 10 + 3.0f, 255, 255, 255, 128});
        for (const Look& look : looks) new Mote(look, mode == ONE_BY_ONE);
        particles = static_cast<int>(looks.size());
    }

    auto frame = [&] {
        if (mode == PARTICLES) topUp();
        world.update();
        for (int y = 0; y < 24; y++)
            for (int x = 0; x < 80; x++)
                display.drawCharacter(qs::Vector(static_cast<float>(x), static_cast<float>(y)),
                                      screen[static_cast<std::size_t>(y * 80 + x)],
                                      colors[static_cast<std::size_t>(y * 80 + x)]);
        world.draw();
        display.swapBuffers();
        if (gl_finish) gl_finish();
    };
    for (int i = 0; i < 10; i++) frame();
    for (auto _ : state) frame();

    state.counters["particles"] = particles;
    state.SetLabel(mode == NO_PARTICLES ? "no particles"
                   : mode == PARTICLES  ? "particles batched"
                   : mode == BATCHED    ? "stand-ins batched"
                                        : "stand-ins each on its own");
    world.shutDown();
    display.shutDown();
}

BENCHMARK(BM_ParticleFrame)
    ->ArgName("mode")
    ->Arg(NO_PARTICLES)
    ->Arg(PARTICLES)
    ->Arg(ONE_BY_ONE)
    ->Arg(BATCHED)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    qs::LogManager::getInstance().startUp();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    qs::LogManager::getInstance().shutDown();
    return 0;
}
