/*
 * Brings the engine up, runs its game loop and takes it down again. startUp loads the
 * configuration, opens the log and starts the other managers in a fixed order, which shutDown
 * reverses. Between the two, run repeats one step: send the step event, show the last picture,
 * read input and network, update and draw the world, give path finding a share of the time left,
 * then sleep out the rest. One clock, restarted at the top of each step, measures all of this, and
 * time overslept in one step is taken off the next.
 */
#include "core/GameManager.h"

#include <climits>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "core/Clock.h"
#include "core/Config.h"
#include "core/EventStep.h"
#include "core/LogManager.h"
#include "core/Platform.h"
#include "core/utility.h"
#include "media/DisplayManager.h"
#include "media/InputManager.h"
#include "media/ResourceManager.h"
#include "net/NetworkManager.h"
#include "path/PathManager.h"
#include "world/WorldManager.h"

namespace qs {

namespace {

const char* const STARS = "****************************************************";
const float VERSION = 4.17f;
// The working directory is reported only when it fits this buffer.
const std::size_t WORKING_DIRECTORY_BUFFER = 256;

// The frame time in microseconds, held where the step's 32-bit arithmetic and the clock
// (which measures below 2^31 microseconds) still hold it.
int frameMicroseconds(int frame_time) {
    // INT_MAX / 2 / 1000 is 1073741, so frame times are held to about 18 minutes either way and
    // the product below stays near half the int range. The usual 33 ms gives 33000.
    const int most = INT_MAX / 2 / 1000;
    if (frame_time > most) frame_time = most;
    if (frame_time < -most) frame_time = -most;
    return frame_time * 1000;
}

// What is left of the step, kept within the int range whatever the clock showed.
int remaining(int frame_us, int loop_time, int oversleep) {
    // Widened before subtracting, so extreme readings cannot overflow. A 33000 us frame with 10000
    // used and 1000 overslept leaves 22000; a step that overran gives a negative result.
    long long left = static_cast<long long>(frame_us) - loop_time - oversleep;
    if (left > INT_MAX) return INT_MAX;
    if (left < INT_MIN) return INT_MIN;
    return static_cast<int>(left);
}

// The network's share of a step: as a server, one accept; then passes over the connections,
// each sending DATA for every connection with a whole message waiting, repeated while the last
// pass had one and 0.2 of the frame time has not passed since the accept.
void pollNetwork(const Clock& game_clock, int frame_time) {
    NetworkManager& network = NetworkManager::getInstance();
    if (network.isServer()) network.accept();
    // Figured in single precision: for long frames it differs from the exact fifth.
    const int share =
        static_cast<int>(0.2f * static_cast<float>(frameMicroseconds(frame_time) / 1000) * 1000.0f);
    // The clock is read after the accept, so time spent there does not shorten the share. A 33 ms
    // frame allows about 6600 us; the loop makes its first pass whatever the deadline.
    const int deadline = game_clock.split() + share;
    bool had_data;
    do {
        had_data = false;
        for (int i = 0; i < network.getNumConnections(); i++) {
            const int connections = network.getNumConnections();
            const int result = network.genDataEvents(i);
            if (result > 0) had_data = true;
            // A connection closed for a length no message can have moved the next one here.
            if (result < 0 && network.getNumConnections() < connections) i--;
        }
    } while (had_data && game_clock.split() < deadline);
    if (had_data)
        LogManager::getInstance().writeLog("GameManager::run(): Warning! Residual network data.");
}

} // namespace

GameManager::GameManager() : game_over(false), frame_time(0), step_count(0) {
    setType("GameManager");
}

GameManager& GameManager::getInstance() {
    static GameManager game_manager;
    return game_manager;
}

// The inherited onEvent and registerInterest ask this first; the base class answers false to every
// type, so without this override no object could register for steps.
bool GameManager::isValid(std::string event_type) const {
    return event_type == STEP_EVENT;
}

// The configuration comes before the log, which may take its file name from it. Manager::startUp
// is called near the end, so isStarted turns true only once every wanted manager has started.
int GameManager::startUp() {
    LogManager& log = LogManager::getInstance();
    if (isStarted()) {
        log.writeLog("%s::startup(): Warning! %s already started.", getType().c_str(),
                     getType().c_str());
        return -1;
    }

    Config& config = Config::getInstance();
    config.loadConfig("");
    if (log.startUp() != 0) {
        log.writeLog("Error starting log manager!");
        return -1;
    }
    log.writeLog("%s", STARS);
    log.writeLog("** Quasset version %.2f **", VERSION);
    log.writeLog("** Game engine started **");
    log.writeLog("%s", STARS);
    config.writeToLog();

    // getcwd needs room for the terminating NUL within the buffer.
    std::string cwd = platform::workingDirectory(WORKING_DIRECTORY_BUFFER - 1);
    log.writeLog(1, "Working directory:");
    log.writeLog(1, "  %s", cwd.empty() ? "(full path too long)" : cwd.c_str());
    log.writeLog(1, "Log Manager started.");

    frame_time = config.getFrameTime();
    log.writeLog(5, "GameManager::startUp(): frame time is %d", frame_time);

    // The rows are in start order, and shutDown repeats it backwards by hand, so a new manager
    // needs an entry in both. Building the table calls getInstance even for a manager that is not
    // wanted; only its startUp is skipped.
    struct Step {
        Manager& manager;
        bool wanted;
        const char* started;
        const char* failed;
    };
    const Step steps[] = {
        {DisplayManager::getInstance(), true, "Display manager started.",
         "Error starting display manager!"},
        {InputManager::getInstance(), true, "Input manager started.",
         "Error starting input manager!"},
        {NetworkManager::getInstance(), config.getNetworking(), "Network manager started.",
         "Error starting network manager!"},
        {ResourceManager::getInstance(), true, "Resource manager started.",
         "Error starting resource manager!"},
        {WorldManager::getInstance(), true, "World manager started.",
         "Error starting world manager!"},
        {PathManager::getInstance(), true, "Path manager started.", "Error starting path manager!"},
    };
    for (const Step& step : steps) {
        if (!step.wanted) continue;
        if (step.manager.startUp() != 0) {
            log.writeLog("%s", step.failed);
            return -1;
        }
        log.writeLog(1, "%s", step.started);
    }

    DisplayManager& display = DisplayManager::getInstance();
    Box window(Vector(0, 0), static_cast<float>(display.getHorizontalChars()),
               static_cast<float>(display.getVerticalChars()));
    WorldManager& world = WorldManager::getInstance();
    world.setBoundary(window);
    world.setView(window);
    world.setViewSlack(Vector(1.0f / 3, 1.0f / 3));

    int seed = config.getRandomSeed();
    // A fixed seed makes std::rand repeat its sequence from run to run. The value is logged after
    // the time has replaced 0, so a run seeded that way can be repeated by configuring the logged
    // number.
    if (seed == 0) seed = static_cast<int>(std::time(nullptr));
    if (seed != -1) {
        log.writeLog(10, "GameManager()::startUp(): srand() seed with %d", seed);
        std::srand(static_cast<unsigned>(seed));
    }

    // Asks for 1 ms timer steps, which the sleep in run depends on for its precision. A refusal
    // only logs a warning, and shutDown ends the period with the same argument.
    if (!platform::beginTimerPeriod(1))
        log.writeLog(1,
                     "GameManager()::startUp(): Warning!  timeBeginPeriod() cannot accept 1 msec.");

    game_over = false;
    Manager::startUp();
    log.writeLog(1, "GameManager successfully started.");
    return 0;
}

void GameManager::shutDown() {
    LogManager& log = LogManager::getInstance();
    setGameOver(true);
    if (!platform::endTimerPeriod(1))
        log.writeLog(1,
                     "GameManager()::shutDown(): Warning! timeEndPeriod() cannot accept 1 msec.");

    PathManager::getInstance().shutDown();
    log.writeLog(1, "Path manager stopped");
    WorldManager::getInstance().shutDown();
    log.writeLog(1, "World manager stopped");
    ResourceManager::getInstance().shutDown();
    log.writeLog(1, "Resource manager stopped");
    // The same setting decided whether the network manager was started, so it must not change
    // while the engine runs, or start and stop would no longer match.
    if (Config::getInstance().getNetworking()) {
        NetworkManager::getInstance().shutDown();
        log.writeLog(1, "Network manager stopped");
    }
    InputManager::getInstance().shutDown();
    log.writeLog(1, "Input manager stopped");
    DisplayManager::getInstance().shutDown();
    log.writeLog(1, "Display manager stopped");

    log.writeLog("%s", STARS);
    log.writeLog("** Game engine stopped **");
    // Text of no items empties the key-value table, which may still hold the configuration's.
    match(" ", "");
    log.shutDown();
    Manager::shutDown();
}

void GameManager::run() {
    LogManager& log = LogManager::getInstance();
    Clock game_clock;
    int oversleep = 0;
    log.writeLog(1, "GameManager::run(): starting game loop");
    game_over = false;
    step_count = 0;

    while (!game_over) {
        game_clock.delta();

        EventStep step(step_count);
        onEvent(&step);

        // This comes before the step's own draw, so it shows what the previous step drew.
        DisplayManager::getInstance().swapBuffers();
        InputManager::getInstance().getInput();
        if (Config::getInstance().getNetworking()) pollNetwork(game_clock, frame_time);

        WorldManager& world = WorldManager::getInstance();
        world.update();
        world.draw();

        const int frame_us = frameMicroseconds(frame_time);
        int loop_time = game_clock.split();
        // Path finding gets 95% of the time left, in whole milliseconds: 22000 us left gives 20.9,
        // cut to 20. The budget is zero or negative when the step is already late.
        int budget = static_cast<int>(
            0.95f * static_cast<float>(remaining(frame_us, loop_time, oversleep)) / 1000.0f);
        PathManager::getInstance().cycle(budget);

        loop_time = game_clock.split();
        // Measured again because path finding has used some of the time; the oversleep taken off
        // here is still the previous step's.
        int planned_sleep = remaining(frame_us, loop_time, oversleep);
        if (planned_sleep > 0) {
            int before = game_clock.split();
            platform::sleepMilliseconds(planned_sleep / 1000);
            int after = game_clock.split();
            // A planned 18500 us sleeps for 18 ms; if 20000 us pass, the next step is given 1500
            // us less. Waking early gives a negative difference, which is dropped rather than
            // carried over.
            oversleep = (after - before) - planned_sleep;
            if (oversleep < 0) oversleep = 0;
        } else if (oversleep == 0 && frame_time > 0 && step_count > 0) {
            // Reached only when this step's own work used up the frame: a late step that still
            // carried oversleep, the first step and runs without a frame time stay silent.
            log.writeLog("GameManager::run(): Can't keep up! frame_time %d ms, split %d ms",
                         frame_time, loop_time / 1000);
        } else {
            // The debt is dropped after one late step, so it cannot pile up over the following
            // ones.
            oversleep = 0;
        }
        // Steps without a frame time run back to back, yet leave the processor to others.
        if (frame_time <= 0) std::this_thread::yield();
        step_count++;
    }
    log.writeLog(1, "GameManager::run(): end of game loop");
}

// The managers are stopped before std::exit, which goes on to destroy static objects, the game
// manager among them.
void doShutDown(int sig) {
    LogManager::getInstance().writeLog(1, "doShutDown(): Signal is %d.  Shutting down.", sig);
    GameManager::getInstance().shutDown();
    std::exit(sig);
}

} // namespace qs
