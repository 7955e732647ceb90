// Two minutes of scripted play in the real game loop, in a window: the title, games with the
// ship moving, firing and wiping, end screens and the title again. Writes the median and the
// spread of the step periods; the loop's own "Can't keep up!" lines are in quasset.log.
// Runs in the build directory, where the game's data is. Needs an X display.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/EventStep.h"
#include "core/GameManager.h"
#include "core/LogManager.h"
#include "effects/Pause.h"
#include "media/EventKeyboard.h"
#include "media/EventMouse.h"
#include "media/InputManager.h"
#include "setup.h"
#include "world/Object.h"

namespace {

using Clock = std::chrono::steady_clock;

// Plays like a player: P on the title, held keys and the button, a wipe now and then.
class Script : public qs::Object {
public:
    explicit Script(int steps) : last_step(steps) {
        setType("Script");
        setSolidness(qs::SPECTRAL);
        registerInterest(qs::STEP_EVENT);
        starts.reserve(static_cast<size_t>(steps) + 1);
    }
    int eventHandler(const qs::Event* p_event) override {
        if (p_event->getType() != qs::STEP_EVENT) return 0;
        starts.push_back(Clock::now());
        const int n = static_cast<const qs::EventStep*>(p_event)->getStepCount();
        if (n % 45 == 0) key(qs::P, qs::KEY_PRESSED);
        key((n / 60) % 2 ? qs::A : qs::D, qs::KEY_DOWN);
        if ((n / 90) % 3 == 1) key(qs::W, qs::KEY_DOWN);
        if ((n / 90) % 3 == 2) key(qs::S, qs::KEY_DOWN);
        if (n % 150 == 100) key(qs::SPACE, qs::KEY_PRESSED);
        qs::EventMouse fire;
        fire.setMouseAction(qs::PRESSED);
        fire.setMouseButton(qs::LEFT);
        qs::InputManager::getInstance().onEvent(&fire);
        if (n >= last_step) qs::GameManager::getInstance().setGameOver(true);
        return 1;
    }
    std::vector<Clock::time_point> starts;

private:
    static void key(qs::Key k, qs::KeyboardAction action) {
        qs::EventKeyboard event;
        event.setKey(k);
        event.setKeyboardAction(action);
        qs::InputManager::getInstance().onEvent(&event);
    }
    int last_step;
};

} // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 120.0;
    if (chdir(QS_BINARY_DIR) != 0) return 1;
    auto& game = qs::GameManager::getInstance();
    if (game.startUp() != 0) {
        std::fprintf(stderr, "the game manager did not start (no X display?)\n");
        game.shutDown();
        return 1;
    }
    loadResources();
    populateWorld();
    new qs::Pause(qs::F10);
    const int frame_ms = game.getFrameTime();
    Script* p_script = new Script(static_cast<int>(seconds * 1000.0 / frame_ms));
    game.run();
    std::vector<double> periods;
    for (size_t i = 1; i < p_script->starts.size(); i++)
        periods.push_back(
            std::chrono::duration<double, std::milli>(p_script->starts[i] - p_script->starts[i - 1])
                .count());
    long peak_kb = -1;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) peak_kb = std::atol(line.c_str() + 6);
    game.shutDown();
    if (periods.empty()) return 1;
    std::sort(periods.begin(), periods.end());
    auto at = [&](double q) { return periods[static_cast<size_t>(q * (periods.size() - 1))]; };
    double sum = 0;
    for (double period : periods) sum += period;
    std::printf("game session: %zu steps of %d ms: step period median %.3f ms, mean %.3f, p1 %.3f, "
                "p99 %.3f, worst %.3f ms\n",
                periods.size(), frame_ms, at(0.5), sum / static_cast<double>(periods.size()),
                at(0.01), at(0.99), periods.back());
    std::printf("game session: peak resident memory %.1f MB\n", peak_kb / 1024.0);
    return 0;
}
