// The path manager: registration, passes within the time budget, and results handed
// straight to the objects. Time is simulated where the budget matters.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "core/Box.h"
#include "core/GameManager.h"
#include "core/LogManager.h"
#include "core/Platform.h"
#include "path/EventPath.h"
#include "path/PathFind.h"
#include "path/PathManager.h"
#include "world/Object.h"
#include "world/WorldManager.h"

namespace {

/// Writes every path result it receives into a shared journal. A releasing seeker hands the
/// result on to the default handler, which frees its search; a stubborn one keeps it, and
/// may spend simulated time on each result.
class Seeker : public qs::Object {
public:
    // The journal is kept by reference, so the vector passed in must outlive the seeker.
    Seeker(std::vector<std::string>& journal, std::string name, bool releasing = true)
        : journal(journal), name(std::move(name)), releasing(releasing) {}

    // Other events return 0 and leave no entry. For a path event the order matters: journal first,
    // then the clock, then the default handler, then the callback.
    int eventHandler(const qs::Event* p_e) override {
        if (p_e->getType() != qs::EVENT_TYPE_PATH) return 0;
        const qs::EventPath* p_path = dynamic_cast<const qs::EventPath*>(p_e);
        // An entry reads name, result, node count: "near:2:4" is a path found through four nodes.
        journal.push_back(name + ":" + std::to_string(p_path->getResult()) + ":" +
                          std::to_string(p_path->getPath().getNodes().size()));
        // The time passes inside the delivery, so it counts towards the cycle that is delivering
        // the result.
        qs::platform::advanceSimulatedTime(cost_us);
        // The stubborn case returns 1 without calling the default handler, so its search stays
        // registered and the next pass steps it again.
        int handled = releasing ? qs::Object::eventHandler(p_e) : 1;
        // Runs after the default handler has freed the finished search, so a releasing seeker can
        // call pathTo() from here and start a new one.
        if (on_result) on_result(*this);
        return handled;
    }

    // Microseconds per result, while budgets are in milliseconds: 1000 here uses up 1 of the
    // budget.
    long long cost_us = 0;
    std::function<void(Seeker&)> on_result;

private:
    std::vector<std::string>& journal;
    std::string name;
    bool releasing;
};

// For the test outside the fixture; flushes first so that the latest lines are included.
std::vector<std::string> logLines() {
    qs::LogManager::getInstance().flush();
    return qstest::logMessages();
}

TEST(PathManagerStart, TakesATenthOfTheFrameTime) {
    qs::PathManager& paths = qs::PathManager::getInstance();
    // The configuration has to be written before startUp(), which takes the frame time from it. A
    // tenth of 47 is 4.7, cut to 4.
    qstest::writeHeadlessConfig("frame_time:47,");
    qs::GameManager::getInstance().startUp();
    qs::LogManager::getInstance().setLogLevel(5);
    EXPECT_TRUE(paths.isStarted());
    EXPECT_EQ(paths.getMinCycleTime(), 4);
    EXPECT_EQ(paths.getType(), "PathManager");
    EXPECT_FALSE(paths.isValid("qs-path")) << "nothing registers interest here";

    EXPECT_EQ(paths.startUp(), -1);
    EXPECT_TRUE(qstest::hasLine(logLines(),
                                "PathManager::startup(): Warning! PathManager already started."));
    // Stopping the game manager stops the path manager with it; the test makes no shutDown() call
    // of its own on paths.
    qs::GameManager::getInstance().shutDown();
    EXPECT_FALSE(paths.isStarted());
}

// Gives each test an 80 by 24 world but does not start the path manager: registration and cycle()
// work without startUp(), so only the tests about starting call it.
class PathManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        qs::LogManager::getInstance().startUp();
        qs::LogManager::getInstance().setLogLevel(5);
        qs::WorldManager& world = qs::WorldManager::getInstance();
        world.startUp();
        world.setBoundary(qs::Box(qs::Vector(0, 0), 80, 24));
        // The manager is one shared instance, so a minimum left by an earlier test would carry
        // over into the budgets here.
        paths.setMinCycleTime(0);
    }

    void TearDown() override {
        // Unregister before deleting: the manager outlives the fixture and would be left with a
        // dangling pointer. A search that has already left merely gets -1.
        for (qs::PathFind* p : manual) {
            paths.unregisterPath(p);
            delete p;
        }
        qs::platform::simulateTime(false);
        qs::WorldManager::getInstance().shutDown();
        qs::LogManager::getInstance().shutDown();
    }

    /// A stubborn seeker with a registered search that finishes in its first step, every step.
    Seeker* stubborn(const std::string& name, long long cost_us) {
        Seeker* p_s = new Seeker(journal, name, false);
        p_s->cost_us = cost_us;
        // Start and goal are the same cell, so one step finds a path of one node and the journal
        // entry ends in ":2:1".
        qs::PathFind* p = new qs::PathFind(p_s, qs::Vector(2, 2), qs::Vector(2, 2));
        manual.push_back(p);
        EXPECT_EQ(paths.registerPath(p), 0);
        return p_s;
    }

    std::vector<std::string> log() const {
        qs::LogManager::getInstance().flush();
        return qstest::logMessages();
    }

    qs::PathManager& paths = qs::PathManager::getInstance();
    std::vector<std::string> journal;
    // Searches the test owns and TearDown() deletes. Those made by pathTo() are freed through
    // their seeker and must not be added, or they would be deleted twice.
    std::vector<qs::PathFind*> manual;
};

TEST_F(PathManagerTest, StartAndStopLines) {
    ASSERT_EQ(paths.startUp(), 0);
    EXPECT_EQ(paths.getMinCycleTime(), 0) << "the game manager has no frame time yet";
    paths.shutDown();
    std::vector<std::string> lines = log();
    int started = qstest::findLine(lines, "PathManager::startUp(): successfully started.");
    EXPECT_GE(started, 0);
    EXPECT_GT(qstest::findLine(lines, "PathManager::shutDown(): successfully stopped.", started),
              started);
}

TEST_F(PathManagerTest, ProgressLinesNeedLevelFiveAndShutDownKeepsTheSearches) {
    qs::LogManager::getInstance().setLogLevel(4);
    qs::platform::simulateTime(true, 1000000);
    stubborn("a", 2000);
    ASSERT_EQ(paths.startUp(), 0);
    EXPECT_EQ(paths.startUp(), -1);
    // Has to follow startUp(), which replaces the minimum with a tenth of the frame time.
    paths.setMinCycleTime(1);
    // The budget is the larger of 0 and 1. The seeker spends 2 ms, so the cycle overruns after one
    // result, which at level 4 leaves no line in the log.
    paths.cycle(0);
    paths.shutDown();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:2:1"}));
    std::vector<std::string> lines = log();
    EXPECT_TRUE(
        qstest::hasLine(lines, "PathManager::startup(): Warning! PathManager already started."));
    for (const char* line : {"PathManager::startUp(): successfully started.",
                             "PathManager::cycle(): cycle time 1 exceeded.",
                             "PathManager::shutDown(): successfully stopped."})
        EXPECT_FALSE(qstest::hasLine(lines, line)) << line;

    EXPECT_EQ(paths.unregisterPath(manual.front()), 0) << "still registered after the stop";
    EXPECT_EQ(paths.registerPath(manual.front()), 0);
    // The manager is still stopped; raising the level alone makes the same overrun show up in the
    // log.
    qs::LogManager::getInstance().setLogLevel(5);
    paths.cycle(0);
    EXPECT_TRUE(qstest::hasLine(log(), "PathManager::cycle(): cycle time 1 exceeded."));
}

TEST_F(PathManagerTest, RegistrationRules) {
    Seeker* p_s = new Seeker(journal, "a");
    qs::PathFind search(p_s, qs::Vector(2, 2), qs::Vector(2, 2));
    // Same object and same end points as the first: registration tells searches apart by pointer,
    // so unregistering this one fails until it is registered itself.
    qs::PathFind other(p_s, qs::Vector(2, 2), qs::Vector(2, 2));
    EXPECT_EQ(paths.registerPath(nullptr), -1);
    EXPECT_EQ(paths.registerPath(&search), 0);
    EXPECT_EQ(paths.registerPath(&search), -1);
    EXPECT_EQ(paths.unregisterPath(&other), -1);
    EXPECT_EQ(paths.unregisterPath(nullptr), -1);
    EXPECT_EQ(paths.registerPath(&other), 0);
    EXPECT_EQ(paths.unregisterPath(&search), 0);
    EXPECT_EQ(paths.unregisterPath(&search), -1);
    EXPECT_EQ(paths.unregisterPath(&other), 0);

    // Either search would finish in its first step, so one left registered would show in the
    // journal.
    paths.cycle(50);
    EXPECT_TRUE(journal.empty()) << "unregistered searches are not stepped";
}

TEST_F(PathManagerTest, NothingToDoLogsNothing) {
    paths.setMinCycleTime(3);
    // The budgets are 3, from the minimum, and then 10, so both calls have time to spend but no
    // search to spend it on.
    paths.cycle(-20);
    paths.cycle(10);
    for (const std::string& line : log())
        EXPECT_EQ(line.find("PathManager::cycle"), std::string::npos);
}

TEST_F(PathManagerTest, ResultsGoStraightToTheSeekers) {
    Seeker* p_near = new Seeker(journal, "near");
    Seeker* p_lost = new Seeker(journal, "lost");
    p_near->setPosition(qs::Vector(3, 3));
    p_near->pathTo(qs::Vector(6, 3));
    // Column 90 lies outside the 80-wide world, so this search ends with result 0 and no nodes.
    p_lost->pathTo(qs::Vector(90, 3));
    ASSERT_NE(p_near->getPathFind(), nullptr);

    paths.cycle(100);
    // near was registered first but needs several steps to reach its goal; lost ends sooner and is
    // journalled first.
    EXPECT_EQ(journal, (std::vector<std::string>{"lost:0:0", "near:2:4"}));
    EXPECT_EQ(p_near->getPathFind(), nullptr) << "the default handler frees the search";
    EXPECT_EQ(p_lost->getPathFind(), nullptr);
    EXPECT_TRUE(p_near->getFollowPath());
    EXPECT_EQ(p_near->getPath().getLast(), qs::Vector(6, 3));
    EXPECT_FALSE(p_lost->getFollowPath());
    EXPECT_TRUE(p_lost->getPath().getNodes().empty());
}

TEST_F(PathManagerTest, AFinishedSearchHandsItsPlaceToTheNextOneForThisPass) {
    Seeker* p_a = new Seeker(journal, "a");
    Seeker* p_b = new Seeker(journal, "b");
    Seeker* p_c = new Seeker(journal, "c");
    for (Seeker* p_s : {p_a, p_b, p_c}) p_s->pathTo(p_s->getPosition());
    // a finishes and leaves; b moves into a's place, which the pass has done with.
    paths.cycle(100);
    // The pass goes on at the second place, where c now stands, and b waits for the next pass.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:2:1", "c:2:1", "b:2:1"}));
}

TEST_F(PathManagerTest, HandlersMayStartSearchesDuringACycle) {
    Seeker* p_s = new Seeker(journal, "s");
    int chained = 0;
    p_s->on_result = [&chained](Seeker& s) {
        // Results one and two start searches to x = 6 and x = 7; at the third, chained is 2 and
        // the chain stops. The seeker stays put, so each path is one node longer than the last.
        if (chained++ < 2) s.pathTo(qs::Vector(static_cast<float>(5 + chained), 1));
    };
    p_s->pathTo(qs::Vector(5, 1));
    paths.cycle(100);
    EXPECT_EQ(journal, (std::vector<std::string>{"s:2:5", "s:2:6", "s:2:7"}));
    EXPECT_EQ(p_s->getPathFind(), nullptr);
}

TEST_F(PathManagerTest, ASeekerDeletedWithItsSearchPendingLeavesNothingBehind) {
    Seeker* p_s = new Seeker(journal, "gone");
    p_s->pathTo(qs::Vector(70, 20));
    // Three steps leave the search under way, so the delete meets a search that is neither fresh
    // nor finished.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(p_s->getPathFind()->cycleOnce(), qs::SEARCHING);
    delete p_s;
    paths.cycle(100);
    EXPECT_TRUE(journal.empty());
}

TEST_F(PathManagerTest, ASearchWithoutAnObjectIsDroppedNotDelivered) {
    qs::PathFind* p = new qs::PathFind(nullptr, qs::Vector(2, 2), qs::Vector(2, 2));
    manual.push_back(p);
    ASSERT_EQ(paths.registerPath(p), 0);
    paths.cycle(5);
    // The -1 shows that the manager has let go of the search. It has not deleted it: TearDown()
    // still does that through manual.
    EXPECT_EQ(paths.unregisterPath(p), -1);
}

// One cycle() call and its outcome. The budget in milliseconds is the larger of min_cycle_time and
// time; exceeded tells whether the overrun line is logged.
struct Budget {
    const char* name;
    int min_cycle_time;
    int time;
    std::vector<long long> costs_us; ///< per seeker, spent on each result
    std::vector<std::string> delivered;
    bool exceeded;
};

TEST_F(PathManagerTest, PassesRunWithinTheBudget) {
    // A cycle breaks off, with a log line, only once the elapsed time is above the budget. At
    // budget 2 with three seekers of 1 ms, b brings it to 2, which still lets c run; c makes it 3.
    // A single such seeker ends its second pass at exactly 2, so no third pass starts and nothing
    // is logged.
    const Budget budgets[] = {
        {"budget 0 steps nothing", 0, 0, {1000}, {}, false},
        {"a negative time is no budget", 0, -4, {1000}, {}, false},
        {"the minimum holds when the frame has no time left", 2, -4, {1000}, {"a", "a"}, false},
        {"passes repeat until the budget is spent", 0, 3, {1000}, {"a", "a", "a"}, false},
        {"a pass goes on while the elapsed time equals the budget",
         0,
         2,
         {1000, 1000, 1000},
         {"a", "b", "c"},
         true},
        {"the first step past the budget ends the cycle", 0, 3, {2000, 2000}, {"a", "b"}, true},
        {"later searches wait while earlier ones use the budget", 0, 1, {2000, 2000}, {"a"}, true},
    };
    for (const Budget& b : budgets) {
        SCOPED_TRACE(b.name);
        journal.clear();
        qs::platform::simulateTime(true, 4000000000u); // near the 32-bit wrap
        char name = 'a';
        // Names are single letters in registration order; the substr() calls below rely on that
        // length.
        for (long long cost : b.costs_us) stubborn(std::string(1, name++), cost);
        paths.setMinCycleTime(b.min_cycle_time);
        // The log grows across the cases, so the search for the overrun line starts after what
        // earlier cases wrote.
        int lines_before = static_cast<int>(log().size());
        paths.cycle(b.time);

        std::vector<std::string> names;
        for (const std::string& entry : journal) {
            EXPECT_EQ(entry.substr(1), ":2:1");
            names.push_back(entry.substr(0, 1));
        }
        EXPECT_EQ(names, b.delivered);
        std::vector<std::string> lines = log();
        std::string exceeded = "PathManager::cycle(): cycle time " +
                               std::to_string(std::max(b.min_cycle_time, b.time)) + " exceeded.";
        EXPECT_EQ(qstest::findLine(lines, exceeded, lines_before) >= 0, b.exceeded);

        // Stubborn searches stay registered, and the next case would step them along with its own.
        for (qs::PathFind* p : manual) {
            paths.unregisterPath(p);
            delete p;
        }
        // Without this, TearDown() would delete the same searches again.
        manual.clear();
    }
}

} // namespace
