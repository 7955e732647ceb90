/*
 * Checks the engine's start-up, shut-down and step loop from outside: by the messages in the log,
 * by getters and by the time a run takes. A typical test writes a configuration, calls startUp(),
 * acts and calls shutDown(); the managers are singletons, so one left running would carry over
 * into whatever the same process does next. Loop tests add a Stepper, which records step counts,
 * spends simulated time and ends run() by setting the game-over flag. The simulated clock makes
 * the sums of work and sleep exact; the test on the real clock has to make do with a loose bound.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sys/prctl.h>
#include <vector>

#include "TestSupport.h"
#include "core/Clock.h"
#include "core/Config.h"
#include "core/EventStep.h"
#include "core/GameManager.h"
#include "core/LogManager.h"
#include "core/Platform.h"
#include "core/utility.h"
#include "net/NetworkManager.h"
#include "world/Object.h"
#include "world/WorldManager.h"

namespace {

using qstest::findLine;
using qstest::hasLine;

// The line that frames the start banner and also opens the stop banner, so a start followed by a
// stop has two of them in a row in the log.
const std::string STARS(52, '*');

// For reading the log while the engine still runs: the flush comes first so that lines the log
// manager still holds are there to be read. After shutDown() the tests call qstest::logMessages()
// directly.
std::vector<std::string> log() {
    qs::LogManager::getInstance().flush();
    return qstest::logMessages();
}

// Checks that `expected` appear in `lines` in this order (other lines may come between).
void expectInOrder(const std::vector<std::string>& lines,
                   const std::vector<std::string>& expected) {
    // Index where the next search begins. It moves to one past each match, so one log line cannot
    // stand for two expected ones: with STARS found at 0, the second STARS has to be a later line.
    int at = 0;
    for (const std::string& line : expected) {
        int found = findLine(lines, line, at);
        // A fatal assertion in a helper leaves only the helper. The calling test goes on after the
        // first missing line.
        ASSERT_GE(found, 0) << "missing or out of order: " << line;
        at = found + 1;
    }
}

// Listens to step events; each step spends `work_us` of simulated time.
class Stepper : public qs::Object {
public:
    Stepper() { registerInterest(qs::STEP_EVENT); }
    // Returns 1 for a step event and 0 for other events. The step count read from the event is
    // both what gets recorded and the index into work_us.
    int eventHandler(const qs::Event* p_e) override {
        if (p_e->getType() != qs::STEP_EVENT) return 0;
        int step = static_cast<const qs::EventStep*>(p_e)->getStepCount();
        steps.push_back(step);
        // Steps past the end of work_us take no time, so a test that leaves the vector empty
        // measures nothing but the loop's sleeping.
        qs::platform::advanceSimulatedTime(step < static_cast<int>(work_us.size()) ? work_us[step]
                                                                                   : 0);
        // Steps count from 0, so stop_after = 3 sets the flag in step 2 (2 + 1 >= 3). The loop
        // still finishes that step with its sleep, which is why five steps of 10 ms add up to the
        // full 50 ms.
        if (step + 1 >= stop_after) qs::GameManager::getInstance().setGameOver(true);
        return 1;
    }
    // Step counts in order of arrival. They pile up over several runs, which shows whether a
    // second run() starts from 0 again.
    std::vector<int> steps;
    // Microseconds of work, indexed by step count and not by call, so a second run() spends the
    // same times again.
    std::vector<long long> work_us;
    int stop_after = 1;
};

TEST(GameManager, StartUpAndShutDownAtTheDefaultLevel) {
    qstest::writeHeadlessConfig();
    qs::GameManager& game = qs::GameManager::getInstance();
    ASSERT_EQ(game.startUp(), 0);
    EXPECT_TRUE(game.isStarted());
    EXPECT_FALSE(game.getGameOver());
    EXPECT_EQ(game.getFrameTime(), 33);
    game.shutDown();
    EXPECT_TRUE(game.getGameOver());
    EXPECT_FALSE(game.isStarted());
    // Compares the whole log, not a selection: at the default level nothing else may be written
    // between these lines. The two STARS side by side are the end of the start banner and the
    // beginning of the stop banner.
    EXPECT_EQ(
        qstest::logMessages(),
        (std::vector<std::string>{STARS, "** Quasset version 4.17 **", "** Game engine started **",
                                  STARS, STARS, "** Game engine stopped **"}));
}

TEST(GameManager, StartUpAndShutDownInDetail) {
    qstest::writeHeadlessConfig("random_seed:1234,frame_time:20,");
    // Set before startUp(), because the configuration dump and the managers' start lines are
    // written during it and would be left out at the default level.
    qs::LogManager::getInstance().setLogLevel(10);
    qs::GameManager& game = qs::GameManager::getInstance();
    ASSERT_EQ(game.startUp(), 0);
    game.shutDown();
    std::vector<std::string> lines = qstest::logMessages();
    // The managers stop in the reverse order of their start: display, input, resource, world and
    // path come up, then path goes first and display last.
    expectInOrder(lines, {STARS,
                          "** Quasset version 4.17 **",
                          "** Game engine started **",
                          STARS,
                          "-----------------------------------",
                          "Quasset configuration:",
                          "  Window horizontal pixels: 1024",
                          "  Window vertical pixels: 768",
                          "  Window horizontal characters: 80",
                          "  Window vertical characters: 24",
                          "  Window background color: 0",
                          "  Frame time: 20",
                          "  Window style: default",
                          "  Window title: Quasset",
                          "  Show mouse: false",
                          "  Headless: true",
                          "  Font file: qs-font.ttf",
                          "  Log file: quasset.log",
                          "  Random seed: 1234",
                          "  Networking: false",
                          "  Scene graph: simple",
                          "-----------------------------------",
                          "Working directory:",
                          "Log Manager started.",
                          "GameManager::startUp(): frame time is 20",
                          "Display manager started.",
                          "Input manager started.",
                          "Resource manager started.",
                          "World manager started.",
                          "Path manager started.",
                          "GameManager()::startUp(): srand() seed with 1234",
                          "GameManager successfully started.",
                          "Path manager stopped",
                          "World manager stopped",
                          "Resource manager stopped",
                          "Input manager stopped",
                          "Display manager stopped",
                          STARS,
                          "** Game engine stopped **"});
    // The directory differs from machine to machine, so only the shape of the following line is
    // checked: two spaces and an absolute path. rfind with position 0 can match at index 0 alone,
    // which makes it a test for a prefix.
    int cwd = findLine(lines, "Working directory:");
    ASSERT_GE(cwd, 0);
    ASSERT_LT(cwd + 1, static_cast<int>(lines.size()));
    EXPECT_EQ(lines[cwd + 1].rfind("  /", 0), 0u) << lines[cwd + 1];
    EXPECT_FALSE(hasLine(lines, "Network manager started."));
    // The log's own stop line comes after the engine's last line, at level 5.
    EXPECT_EQ(lines.back(), "LogManager::shutDown(): successfully stopped.");
}

// With networking on, the network manager takes its place between input and resource: it starts
// after the first and before the second, and stops in the mirrored order.
TEST(GameManager, NetworkManagerOnlyWhenNetworking) {
    qstest::writeHeadlessConfig("networking:true,");
    qs::LogManager::getInstance().setLogLevel(1);
    qs::GameManager& game = qs::GameManager::getInstance();
    ASSERT_EQ(game.startUp(), 0);
    EXPECT_TRUE(qs::NetworkManager::getInstance().isStarted());
    game.shutDown();
    EXPECT_FALSE(qs::NetworkManager::getInstance().isStarted());
    expectInOrder(qstest::logMessages(), {"Input manager started.", "Network manager started.",
                                          "Resource manager started.", "Resource manager stopped",
                                          "Network manager stopped", "Input manager stopped"});
}

// Tells from the next std::rand() value whether startUp() seeded the C generator. A seed of -1
// must leave the generator's sequence as it was, without a log line; a seed of 77 must give the
// sequence of srand(77).
TEST(GameManager, SeedsTheGenerator) {
    struct Case {
        const char* seed;
        bool line;
    } cases[] = {{"random_seed:-1,", false}, {"random_seed:77,", true}, {"", true}};
    for (const Case& c : cases) {
        qstest::writeHeadlessConfig(c.seed);
        qs::LogManager::getInstance().setLogLevel(10);
        // Seeds with 5, notes the first number, then seeds with 5 again, so startUp() meets the
        // generator just before that number. If it neither seeds nor draws, the next rand() after
        // it gives after_five.
        std::srand(5);
        int after_five = std::rand();
        std::srand(5);
        qs::GameManager& game = qs::GameManager::getInstance();
        ASSERT_EQ(game.startUp(), 0);
        int drawn = std::rand();
        std::vector<std::string> lines = log();
        game.shutDown();
        bool seeded = false;
        for (const std::string& line : lines)
            seeded |= line.rfind("GameManager()::startUp(): srand() seed with ", 0) == 0;
        EXPECT_EQ(seeded, c.line) << c.seed;
        if (!c.line) {
            EXPECT_EQ(drawn, after_five) << "-1 leaves the generator alone";
        }
        // Made a std::string because comparing two const char* would compare addresses, not text.
        if (std::string(c.seed) == "random_seed:77,") {
            EXPECT_TRUE(hasLine(lines, "GameManager()::startUp(): srand() seed with 77"));
            // Seeds afresh and draws once: this must be the number drawn after startUp(), so the
            // seeding was the last thing start-up did to the generator.
            std::srand(77);
            EXPECT_EQ(drawn, std::rand());
        }
    }
}

TEST(GameManager, HoldsTheFinestTimerWhileStarted) {
    qstest::writeHeadlessConfig();
    // The timer slack, in nanoseconds, is how much later than asked the kernel may wake this
    // thread. The value is read before startUp(), since shutDown() has to bring back exactly this
    // one and not some fixed default.
    long before = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    qs::LogManager::getInstance().setLogLevel(1);
    ASSERT_EQ(qs::GameManager::getInstance().startUp(), 0);
    EXPECT_EQ(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0), 1) << "sleeps wake without slack";
    qs::GameManager::getInstance().shutDown();
    EXPECT_EQ(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0), before);
    for (const std::string& line : qstest::logMessages())
        EXPECT_EQ(line.find("cannot accept 1 msec"), std::string::npos) << line;
}

TEST(GameManager, SecondStartUpIsRefused) {
    qstest::writeHeadlessConfig();
    qs::GameManager& game = qs::GameManager::getInstance();
    ASSERT_EQ(game.startUp(), 0);
    // The refused second call must not disturb the first: the engine still counts as started and
    // is shut down once, as usual.
    EXPECT_EQ(game.startUp(), -1);
    EXPECT_TRUE(hasLine(log(), "GameManager::startup(): Warning! GameManager already started."));
    EXPECT_TRUE(game.isStarted());
    game.shutDown();
}

TEST(GameManager, LogManagerFailureStopsStartUp) {
    qstest::writeHeadlessConfig();
    // Points the log at a directory that is not there. With no log file to write to, the error can
    // be seen only on stderr, so stderr is captured before startUp().
    setenv("QUASSET_LOG", "no-such-dir/x.log", 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(qs::GameManager::getInstance().startUp(), -1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Error starting log manager!"), std::string::npos) << err;
    EXPECT_FALSE(qs::GameManager::getInstance().isStarted());
    // Shutting down after a failed start is allowed, here with even the log manager not running.
    qs::GameManager::getInstance().shutDown();
}

TEST(GameManager, FailingManagerStopsStartUp) {
    // A real window (under the test X server) whose font is missing: the display fails.
    qstest::writeFile("qs-config.txt", "font_file:missing.ttf,");
    // Level 1 brings in the managers' start lines. Without it their absence further down would
    // prove nothing.
    qs::LogManager::getInstance().setLogLevel(1);
    qs::GameManager& game = qs::GameManager::getInstance();
    EXPECT_EQ(game.startUp(), -1);
    EXPECT_FALSE(game.isStarted());
    std::vector<std::string> lines = log();
    // The error being the last line shows that start-up stopped there instead of going on to the
    // input manager.
    EXPECT_EQ(lines.back(), "Error starting display manager!");
    EXPECT_FALSE(hasLine(lines, "Display manager started."));
    EXPECT_FALSE(hasLine(lines, "Input manager started."));
    game.shutDown();
    EXPECT_TRUE(hasLine(qstest::logMessages(), "** Game engine stopped **"));
}

// No manager was started, the log included, so the stop lines are looked for on stderr. shutDown()
// goes through its whole sequence without asking whether there was a start.
TEST(GameManager, ShutDownWithoutStartUpStillStopsEverything) {
    qs::LogManager::getInstance().setLogLevel(1);
    testing::internal::CaptureStderr();
    qs::GameManager::getInstance().shutDown();
    std::string err = testing::internal::GetCapturedStderr();
    size_t at = 0;
    for (const char* line :
         {"Path manager stopped", "World manager stopped", "Resource manager stopped",
          "Input manager stopped", "Display manager stopped", "** Game engine stopped **"}) {
        // Searching from the previous match checks the order as well as the presence. Staying at
        // the match instead of going past it does no harm, since the expected lines differ from
        // one another.
        size_t found = err.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << err;
        at = found;
    }
}

TEST(GameManager, BoundaryViewAndSlackFromTheWindow) {
    qstest::writeHeadlessConfig("window_horizontal_chars:100,window_vertical_chars:30,");
    ASSERT_EQ(qs::GameManager::getInstance().startUp(), 0);
    qs::WorldManager& world = qs::WorldManager::getInstance();
    // World boundary and view both start as the whole window in characters, 100 x 30 from the
    // origin. The slack is a fraction, not a number of characters: 0.33333334f is the float
    // nearest to one third.
    EXPECT_EQ(world.getBoundary(), qs::Box(qs::Vector(0, 0), 100, 30));
    EXPECT_EQ(world.getView(), qs::Box(qs::Vector(0, 0), 100, 30));
    EXPECT_EQ(world.getViewSlack(), qs::Vector(0.33333334f, 0.33333334f));
    qs::GameManager::getInstance().shutDown();
}

TEST(GameManager, ShutDownReleasesTheConfigurationItems) {
    qstest::writeHeadlessConfig("frame_time:21,");
    ASSERT_EQ(qs::GameManager::getInstance().startUp(), 0);
    // Two stores hold the setting. The raw configuration item can be looked up while the engine
    // runs and is gone after shutDown(); the value that Config parsed from it, 21, stays readable.
    EXPECT_EQ(qs::match("", "frame_time"), "21");
    qs::GameManager::getInstance().shutDown();
    EXPECT_EQ(qs::match("", "frame_time"), "");
    EXPECT_EQ(qs::Config::getInstance().getFrameTime(), 21);
}

TEST(GameManager, DoShutDownExitsWithTheSignal) {
    qstest::writeHeadlessConfig();
    // The statement runs in a child process, because doShutDown() ends the process it is called
    // in. The engine is therefore started in the child alone, and the parent has nothing to shut
    // down.
    EXPECT_EXIT(
        {
            qs::GameManager::getInstance().startUp();
            qs::LogManager::getInstance().setLogLevel(1);
            qs::doShutDown(15);
        },
        testing::ExitedWithCode(15), "");
}

// A started engine with 10 ms steps on a simulated clock. Work and sleep move that clock by exact
// amounts, so the tests can compare times for equality.
class GameLoop : public testing::Test {
protected:
    void SetUp() override {
        qstest::writeHeadlessConfig("frame_time:10,");
        // If this fails, the test body is skipped but TearDown() still runs, so it has to cope
        // with an engine that did not start.
        ASSERT_EQ(qs::GameManager::getInstance().startUp(), 0);
        qs::platform::simulateTime(true, 1000000);
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp(): real time comes back first, and the engine shuts
        // down under it as it started.
        qs::platform::simulateTime(false);
        qs::GameManager::getInstance().shutDown();
    }
    // Returns the complete messages, not a count, so that tests can also check the frame time and
    // the split they report.
    static std::vector<std::string> keepUps() {
        std::vector<std::string> found;
        for (const std::string& line : log())
            if (line.find("Can't keep up!") != std::string::npos) found.push_back(line);
        return found;
    }
};

TEST_F(GameLoop, OneStepEventPerStepWithItsCount) {
    Stepper* stepper = new Stepper;
    stepper->stop_after = 5;
    qs::Clock clock;
    qs::GameManager::getInstance().run();
    EXPECT_EQ(stepper->steps, (std::vector<int>{0, 1, 2, 3, 4}));
    // One more than the last count sent out: the loop has already moved on from step 4 when it
    // sees the flag.
    EXPECT_EQ(qs::GameManager::getInstance().getStepCount(), 5);
    // Each step sleeps the rest of its 10 ms in whole milliseconds.
    EXPECT_EQ(clock.split(), 50000);
}

TEST_F(GameLoop, LogLinesCarryTheStepCount) {
    class Writer : public Stepper {
    public:
        int eventHandler(const qs::Event* p_e) override {
            // The base handler runs first, so the step's work is already spent and the flag
            // perhaps set when the line is written. The line must still carry the count of the
            // running step.
            Stepper::eventHandler(p_e);
            qs::LogManager::getInstance().writeLog("in step");
            return 1;
        }
    };
    Writer* writer = new Writer;
    writer->stop_after = 3;
    qs::GameManager::getInstance().run();
    // Reads the raw file, prefixes included, so it flushes by hand. The step count sits in the
    // five characters from index 9, right-aligned in four with a space after it, and the message
    // begins at index 14.
    qs::LogManager::getInstance().flush();
    std::vector<std::string> steps;
    for (const std::string& line : qstest::readLines("quasset.log"))
        if (line.size() >= 14 && line.substr(14) == "in step") steps.push_back(line.substr(9, 5));
    EXPECT_EQ(steps, (std::vector<std::string>{"   0 ", "   1 ", "   2 "}));
}

TEST_F(GameLoop, RunTwiceRestartsTheCountAndClearsTheFlag) {
    Stepper* stepper = new Stepper;
    stepper->stop_after = 3;
    qs::GameManager::getInstance().run();
    EXPECT_TRUE(qs::GameManager::getInstance().getGameOver());
    // The flag is still set from the first run. Unless run() cleared it and restarted the count,
    // the second half of 0, 1, 2, 0, 1, 2 could not come about.
    qs::GameManager::getInstance().run();
    EXPECT_EQ(stepper->steps, (std::vector<int>{0, 1, 2, 0, 1, 2}));
    std::vector<std::string> lines = log();
    EXPECT_FALSE(hasLine(lines, "GameManager::run(): starting game loop")) << "level 1 only";
}

TEST_F(GameLoop, CantKeepUpNeverOnTheFirstStep) {
    Stepper* stepper = new Stepper;
    stepper->stop_after = 3;
    // Against 10 ms: step 0 takes 15 ms and is let off as the first, step 1 takes 12.5 ms and is
    // reported as 12, cut to whole milliseconds, and step 2 fits with 4 ms.
    stepper->work_us = {15000, 12500, 4000};
    qs::GameManager::getInstance().run();
    EXPECT_EQ(keepUps(), (std::vector<std::string>{
                             "GameManager::run(): Can't keep up! frame_time 10 ms, split 12 ms"}));
}

TEST_F(GameLoop, OversleepIsCarriedAndTakenOffTheNextStep) {
    // Every simulated sleep now lasts 600 us longer than asked. Over the three steps that gives
    // 10600 + 9600 + 9600 = 29800 us, close to the nominal 30000, instead of falling 600 us
    // further behind with each step.
    qs::platform::setSimulatedOversleep(600);
    Stepper* stepper = new Stepper;
    stepper->stop_after = 3;
    stepper->work_us = {2000, 2000, 2000};
    qs::Clock clock;
    qs::GameManager::getInstance().run();
    // Step 0: sleeps 8 ms + 0.6 over; step 1 plans 7.4 ms, sleeps 7 + 0.6 = 7.6, carries 0.2;
    // step 2 plans 7.8 ms, sleeps 7 + 0.6, and the carry becomes 0 (it slept less than planned).
    EXPECT_EQ(clock.split(), (2000 + 8600) + (2000 + 7600) + (2000 + 7600));
    EXPECT_TRUE(keepUps().empty());
}

TEST_F(GameLoop, NoMessageRightAfterAnOversleptStep) {
    // Step 0 works 1 ms, asks for 9 and wakes 1.5 ms late, which becomes the carry that step 1
    // meets. The last step, with 1 ms of work, fits again and adds no message.
    qs::platform::setSimulatedOversleep(1500);
    Stepper* stepper = new Stepper;
    stepper->stop_after = 4;
    // Step 0 oversleeps; step 1 over-runs with a carry: silent, carry cleared;
    // step 2 over-runs again: now the message.
    stepper->work_us = {1000, 11000, 13000, 1000};
    qs::GameManager::getInstance().run();
    EXPECT_EQ(keepUps(), (std::vector<std::string>{
                             "GameManager::run(): Can't keep up! frame_time 10 ms, split 13 ms"}));
}

TEST(GameLoopZeroFrameTime, RunsBackToBackWithoutMessages) {
    qstest::writeHeadlessConfig("frame_time:0,");
    ASSERT_EQ(qs::GameManager::getInstance().startUp(), 0);
    qs::platform::simulateTime(true, 0);
    Stepper* stepper = new Stepper;
    stepper->stop_after = 3;
    stepper->work_us = {5000, 5000, 5000};
    qs::Clock clock;
    qs::GameManager::getInstance().run();
    // Only the work counts: 3 x 5000 us. Each step outlasts a frame time of 0, so without an
    // exception for 0 the later ones would be reported as too slow.
    EXPECT_EQ(clock.split(), 15000) << "no sleeping";
    for (const std::string& line : log()) EXPECT_EQ(line.find("Can't keep up!"), std::string::npos);
    qs::platform::simulateTime(false);
    qs::GameManager::getInstance().shutDown();
}

TEST(GameLoopLongFrameTime, SleepsTheLongestStepTheClockMeasures) {
    // 3,000,000 ms is beyond the int range in microseconds; the step is held at 2^30 us.
    qstest::writeHeadlessConfig("frame_time:3000000,");
    ASSERT_EQ(qs::GameManager::getInstance().startUp(), 0);
    // The limit applies inside the loop only; the getter still gives the configured value.
    EXPECT_EQ(qs::GameManager::getInstance().getFrameTime(), 3000000);
    qs::platform::simulateTime(true, 0);
    Stepper* stepper = new Stepper;
    stepper->stop_after = 2;
    stepper->work_us = {1000, 1000};
    qs::Clock clock;
    qs::GameManager::getInstance().run();
    // Of 2^30 = 1073741824 us, 1000 go to work. The remaining 1073740824 are slept in whole
    // milliseconds, 1073740000, so a step lasts 1073741000 us. Two steps make 2147482000, just
    // below the int limit of 2147483647; a third would not fit.
    EXPECT_EQ(clock.split(), 2 * 1073741000);
    for (const std::string& line : log()) EXPECT_EQ(line.find("Can't keep up!"), std::string::npos);
    qs::platform::simulateTime(false);
    qs::GameManager::getInstance().shutDown();
}

TEST(GameLoopZeroFrameTime, NegativeFrameTimesRunBackToBackToo) {
    // The second value, -3000000 ms, is -3000000000 us and lies below the int range. Wrapped
    // around it could turn into a long positive sleep, so it has to end up like the plain -5.
    for (const char* config : {"frame_time:-5,", "frame_time:-3000000,"}) {
        qstest::writeHeadlessConfig(config);
        ASSERT_EQ(qs::GameManager::getInstance().startUp(), 0);
        qs::platform::simulateTime(true, 0);
        Stepper* stepper = new Stepper;
        stepper->stop_after = 3;
        stepper->work_us = {2000, 2000, 2000};
        qs::Clock clock;
        qs::GameManager::getInstance().run();
        EXPECT_EQ(clock.split(), 6000) << config;
        for (const std::string& line : log())
            EXPECT_EQ(line.find("Can't keep up!"), std::string::npos) << config;
        qs::platform::simulateTime(false);
        qs::GameManager::getInstance().shutDown();
    }
}

TEST(GameLoopZeroFrameTime, RunBeforeStartUpDoesNotSleep) {
    // Nothing started: the frame time is still 0, and every manager the step calls copes.
    qs::platform::simulateTime(true, 0);
    Stepper* stepper = new Stepper;
    stepper->stop_after = 3;
    qs::Clock clock;
    qs::GameManager::getInstance().run();
    EXPECT_EQ(stepper->steps, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(clock.split(), 0);
    qs::platform::simulateTime(false);
    // Without startUp() the test makes no shutDown() call either, so it deletes its object itself,
    // unlike the tests that end by shutting the engine down.
    delete stepper;
}

TEST(GameLoopRealTime, KeepsTheFrameTime) {
    qstest::writeHeadlessConfig("frame_time:5,");
    ASSERT_EQ(qs::GameManager::getInstance().startUp(), 0);
    Stepper* stepper = new Stepper;
    // Twenty steps of 5 ms should take about 100 ms. The bound of 95 ms leaves one step of room,
    // and there is no upper bound, because a busy machine can stretch the run by any amount.
    stepper->stop_after = 20;
    qs::Clock clock;
    qs::GameManager::getInstance().run();
    // Loose bounds: a real clock on a shared machine; the benchmark measures precisely.
    EXPECT_GE(clock.split(), 19 * 5000);
    EXPECT_EQ(stepper->steps.size(), 20u);
    qs::GameManager::getInstance().shutDown();
}

} // namespace
