// A busy play frame of the game at 80 x 24 in 1024 x 768: 16 stars, 11 enemies, 40 shots,
// the score and the wipe counter and a spark burst; the world's update, its drawing and the
// buffer swap, timed to the end of the frame's work (glFinish after the swap). Runs in the
// build directory, where the game's data is. Needs an X display.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <vector>

#include <SFML/Window/Context.hpp>

#include "Bullet.h"
#include "EnemyBullet.h"
#include "Hero.h"
#include "Points.h"
#include "Star.h"
#include "Vorrik.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "effects/ViewObject.h"
#include "effects/particles.h"
#include "media/DisplayManager.h"
#include "setup.h"
#include "world/WorldManager.h"

namespace {

struct Placed {
    qs::Object* p_object;
    qs::Vector at;
};

void BM_BusyPlayFrame(benchmark::State& state) {
    if (chdir(QS_BINARY_DIR) != 0) {
        state.SkipWithError("no build directory");
        return;
    }
    auto& game = qs::GameManager::getInstance();
    if (game.startUp() != 0) {
        state.SkipWithError("the game manager did not start (no X display?)");
        game.shutDown();
        return;
    }
    loadResources();
    auto& world = qs::WorldManager::getInstance();
    std::vector<Placed> scene;
    auto keep = [&](qs::Object* p_o) { scene.push_back({p_o, p_o->getPosition()}); };
    for (int i = 0; i < 16; i++) keep(new Star);
    keep(new Hero);
    for (int i = 0; i < 11; i++) {
        Vorrik* p_enemy = new Vorrik;
        world.moveObject(p_enemy, qs::Vector(6.0f + 7.0f * i, 4.0f + (i % 4) * 2.0f));
        keep(p_enemy);
    }
    for (int i = 0; i < 20; i++) {
        Bullet* p_shot = new Bullet(qs::Vector(3.0f * i + 4.0f, 18.0f - (i % 5)));
        p_shot->setVelocity(qs::Vector(0, -1.2f));
        keep(p_shot);
        EnemyBullet* p_enemy_shot = new EnemyBullet(qs::Vector(3.0f * i + 2.0f, 13.0f + (i % 4)));
        p_enemy_shot->setVelocity(qs::Vector(0.05f, 0.1f));
        keep(p_enemy_shot);
    }
    Points* p_points = new Points;
    p_points->setValue(734);
    qs::ViewObject* p_wipes = new qs::ViewObject;
    p_wipes->setLocation(qs::TOP_LEFT);
    p_wipes->setViewString("WIPE: ");
    p_wipes->setValue(3);
    p_wipes->setColor(qs::YELLOW);

    auto& display = qs::DisplayManager::getInstance();
    display.getWindow(); // the window's context is the current one
    auto gl_finish = reinterpret_cast<void (*)()>(sf::Context::getFunction("glFinish"));
    int frame = 0;
    for (auto _ : state) {
        // The same scene every frame: everything back in place, a fresh burst now and then.
        for (const Placed& placed : scene) placed.p_object->setPosition(placed.at);
        // One burst of sparks at a time: a new one every 30 frames in place of the last.
        if (frame++ % 30 == 0) {
            world.markForDelete(world.objectsOfType("Particle"));
            qs::addParticles(qs::SPARKS, qs::Vector(40, 12), 2.0f, qs::YELLOW);
        }
        world.update();
        world.draw();
        display.swapBuffers();
        if (gl_finish) gl_finish();
    }
    state.counters["objects"] = static_cast<double>(world.getAllObjects().getCount());
    game.shutDown();
}
BENCHMARK(BM_BusyPlayFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
