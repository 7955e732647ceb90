// The incremental search on a world of real objects: routes, the blocked test, the
// start-cell fallbacks, refused positions and target mode.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "WorldTest.h"
#include "core/Box.h"
#include "core/LogManager.h"
#include "core/Vector.h"
#include "path/Path.h"
#include "path/PathFind.h"
#include "world/Object.h"
#include "world/WorldManager.h"

namespace {

using Cells = std::vector<std::vector<int>>;

// Runs searches directly through cycleOnce(), without a path manager, and compares the resulting
// cells, step counts and log lines. The helpers fill the world with objects, step a search to its
// result and turn its path into integer cells. Objects stay in the world until deleted, so tests
// that run several layouts in one world remove the old ones first.
class PathFindTest : public qstest::WorldTest {
protected:
    void SetUp() override {
        qstest::WorldTest::SetUp();
        mover = new qs::Object();
    }

    static qs::Object* place(float x, float y, qs::Solidness solidness = qs::HARD) {
        qs::Object* p_o = new qs::Object();
        p_o->setSolidness(solidness);
        p_o->setPosition(qs::Vector(x, y));
        return p_o;
    }

    static void wall(const Cells& cells, qs::Solidness solidness = qs::HARD) {
        for (const std::vector<int>& c : cells)
            place(static_cast<float>(c[0]), static_cast<float>(c[1]), solidness);
    }

    // Closes all eight cells around (x, y), diagonals included, so nothing gets in or out. The
    // middle cell stays free.
    static void ring(int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx || dy) place(static_cast<float>(x + dx), static_cast<float>(y + dy));
    }

    /// Steps until the search gives a result; the number of steps taken goes to `steps`.
    static int finish(qs::PathFind& search, int* steps = nullptr, int limit = 100000) {
        int result = qs::SEARCHING;
        int n = 0;
        // The limit turns an endless search into a SEARCHING result that fails the caller's check
        // instead of hanging. It is far above the 1920 cells of an 80 x 24 world. The call that
        // gives the result is counted too.
        while (result == qs::SEARCHING && n < limit) {
            result = search.cycleOnce();
            ++n;
        }
        if (steps) *steps = n;
        return result;
    }

    // The cast to int drops fractions, which loses nothing as long as the nodes are whole cells.
    static Cells cellsOf(const qs::Path& path) {
        Cells cells;
        for (const qs::Vector& v : path.getNodes())
            cells.push_back({static_cast<int>(v.getX()), static_cast<int>(v.getY())});
        return cells;
    }

    static std::vector<std::string> log() {
        // Flush first, so that messages still held in the log's buffer can be read back.
        qs::LogManager::getInstance().flush();
        return qstest::logMessages();
    }

    qs::Object* mover = nullptr;
};

// One row of the route table: `hard` lists the cells that get a hard object for this row only, and
// `expected` is the whole path including start and goal.
struct Route {
    const char* name;
    qs::Vector start;
    qs::Vector goal;
    Cells hard;
    Cells expected;
};

TEST_F(PathFindTest, RoutesComeOutExactly) {
    // Halves round up: (0.49, 0.5) becomes (0, 1) and (2.5, 1.2) becomes (3, 1). In the squeezing
    // row both cells beside the diagonal from (1, 1) to (2, 2) are hard, so the way leads over (2,
    // 0) and (3, 1). In the tie row the one diagonal step could come first, second or last at
    // equal length; the expected path takes it second.
    const Route routes[] = {
        {"straight", {0, 0}, {3, 0}, {}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {"tie goes to the latest cell", {5, 5}, {8, 6}, {}, {{5, 5}, {6, 5}, {7, 6}, {8, 6}}},
        {"no squeezing between two blocked cells",
         {1, 1},
         {2, 2},
         {{2, 1}, {1, 2}},
         {{1, 1}, {2, 0}, {3, 1}, {2, 2}}},
        {"one free companion allows the diagonal", {1, 1}, {2, 2}, {{2, 1}}, {{1, 1}, {2, 2}}},
        {"rounding to whole cells",
         {0.49f, 0.5f},
         {2.5f, 1.2f},
         {},
         {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
        {"same cell", {4.2f, 4}, {4, 3.8f}, {}, {{4, 4}}},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.name);
        std::vector<qs::Object*> placed;
        for (const std::vector<int>& c : r.hard)
            placed.push_back(place(static_cast<float>(c[0]), static_cast<float>(c[1])));

        qs::PathFind search(mover, r.start, r.goal);
        EXPECT_EQ(finish(search), qs::PATH_FOUND);
        qs::Path path = search.getPath();
        EXPECT_EQ(cellsOf(path), r.expected);
        EXPECT_EQ(path.getIndex(), 0);

        // The next route must not meet the walls of this one.
        for (qs::Object* p_o : placed) delete p_o;
    }
}

TEST_F(PathFindTest, OneExpansionPerStep) {
    qs::PathFind search(mover, qs::Vector(0, 0), qs::Vector(3, 0));
    EXPECT_TRUE(search.getPath().getNodes().empty()) << "nothing found yet";
    int steps = 0;
    ASSERT_EQ(finish(search, &steps), qs::PATH_FOUND);
    // One step for each of the four cells: the goal counts as found when it is itself taken up,
    // not when it is first seen as a neighbour.
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(search.cycleOnce(), qs::PATH_FOUND) << "a finished search stays finished";
    EXPECT_EQ(cellsOf(search.getPath()), (Cells{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));

    // For the same reason a search whose start is its goal succeeds on its first call.
    qs::PathFind same(mover, qs::Vector(6, 6), qs::Vector(6, 6));
    EXPECT_EQ(same.cycleOnce(), qs::PATH_FOUND) << "start and goal in one cell";
}

TEST_F(PathFindTest, OnlyHardObjectsDivertTheRoute) {
    const Cells straight = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    wall({{1, 0}}, qs::SOFT);
    wall({{2, 0}}, qs::SPECTRAL);
    qs::PathFind soft(mover, qs::Vector(0, 0), qs::Vector(3, 0));
    ASSERT_EQ(finish(soft), qs::PATH_FOUND);
    EXPECT_EQ(cellsOf(soft.getPath()), straight);

    // The hard object joins the soft one already in cell (1, 0), so only the solidness makes the
    // difference.
    wall({{1, 0}});
    qs::PathFind hard(mover, qs::Vector(0, 0), qs::Vector(3, 0));
    ASSERT_EQ(finish(hard), qs::PATH_FOUND);
    Cells around = cellsOf(hard.getPath());
    // Two detours are equally short, over (1, 1) and then either (2, 0) or (2, 1). The checks
    // therefore cover the length, the ends and the avoided cell, not the exact cells.
    EXPECT_EQ(around.size(), 4u);
    EXPECT_EQ(around.front(), (std::vector<int>{0, 0}));
    EXPECT_EQ(around.back(), (std::vector<int>{3, 0}));
    for (const std::vector<int>& c : around) EXPECT_NE(c, (std::vector<int>{1, 0}));
}

// A hard object that covers the goal does not count as an obstacle; otherwise no object could ask
// for a path to the place where another hard one stands.
TEST_F(PathFindTest, AHardObjectOnTheGoalLetsThePathEndInIt) {
    wall({{3, 0}});
    qs::PathFind search(mover, qs::Vector(0, 0), qs::Vector(3, 0));
    ASSERT_EQ(finish(search), qs::PATH_FOUND);
    EXPECT_EQ(cellsOf(search.getPath()), (Cells{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
}

TEST_F(PathFindTest, TheFirstHardObjectMetDecides) {
    // A big hard object that covers the goal (7, 5) and the cell (5, 5); the small one
    // covers only (5, 5). Whichever the world lists first decides.
    auto big = [] {
        qs::Object* p_o = place(5, 5);
        // The box spans x from 4.5 to 7.5, so the object placed at (5, 5) also covers the goal
        // cell at x = 7.
        p_o->setBox(qs::Box(qs::Vector(-0.5f, -0.5f), 3, 1));
        return p_o;
    };
    const qs::Coord goal(7, 5);

    qs::Object* p_big = big();
    qs::Object* p_small = place(5, 5);
    // The big object is met first and covers the goal, so the cell counts as free and the small
    // one is not consulted. With the goal at (20, 5) the same big object blocks.
    EXPECT_FALSE(qs::PathFind::isBlocked(mover, 5, 5, goal));
    EXPECT_TRUE(qs::PathFind::isBlocked(mover, 5, 5, qs::Coord(20, 5)));
    delete p_big;
    delete p_small;

    // Creating the two in the opposite order reverses which one the world lists first, and with it
    // the answer.
    p_small = place(5, 5);
    p_big = big();
    EXPECT_TRUE(qs::PathFind::isBlocked(mover, 5, 5, goal));
    delete p_big;
    delete p_small;

    // This soft object is left in place, so the hard one added below is met after it.
    place(5, 5, qs::SOFT);
    EXPECT_FALSE(qs::PathFind::isBlocked(mover, 5, 5, goal)) << "soft objects never block";
    p_small = place(5, 5);
    EXPECT_TRUE(qs::PathFind::isBlocked(mover, 5, 5, goal))
        << "a soft one met first is passed over";
    // The box of cell (5, 6) starts at y = 5.5, just where the hard object's box ends; a shared
    // edge is not an overlap.
    EXPECT_FALSE(qs::PathFind::isBlocked(mover, 5, 6, goal))
        << "boxes of neighbouring cells do not touch";
    EXPECT_FALSE(qs::PathFind::isBlocked(mover, 1, 1, goal)) << "the object never blocks itself";
    EXPECT_FALSE(qs::PathFind::isBlocked(nullptr, 5, 5, goal));
}

TEST_F(PathFindTest, UnreachableGoalsEndWithNoPath) {
    ring(5, 5);
    qs::PathFind boxed_in(mover, qs::Vector(5, 5), qs::Vector(20, 5));
    // The start has no free neighbour, so the first expansion already leaves nothing to search and
    // the same call reports it.
    EXPECT_EQ(boxed_in.cycleOnce(), qs::NO_PATH);
    EXPECT_TRUE(boxed_in.getPath().getNodes().empty());
    EXPECT_EQ(boxed_in.cycleOnce(), qs::NO_PATH) << "stepping on takes the start again";

    ring(40, 12);
    qs::PathFind walled_off(mover, qs::Vector(20, 5), qs::Vector(40, 12));
    int steps = 0;
    EXPECT_EQ(finish(walled_off, &steps), qs::NO_PATH);
    // Of 1920 cells, 18 are out of reach: the eight hard cells of each ring and the free cell
    // inside each. The ring around (5, 5) from the first half still stands.
    EXPECT_EQ(steps, 80 * 24 - 18) << "every reachable cell is expanded once";
}

TEST_F(PathFindTest, ASearchThatFoundNothingTriesAgainFromItsStart) {
    qs::Object* p_door = nullptr;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx || dy) {
                qs::Object* p_o = place(static_cast<float>(5 + dx), static_cast<float>(5 + dy));
                // Keeps the object east of the start, so that deleting it later opens exactly one
                // way out.
                if (dx == 1 && dy == 0) p_door = p_o;
            }
    qs::PathFind search(mover, qs::Vector(5, 5), qs::Vector(20, 5));
    ASSERT_EQ(search.cycleOnce(), qs::NO_PATH);
    delete p_door;
    EXPECT_EQ(search.cycleOnce(), qs::SEARCHING) << "the start is expanded again";
    ASSERT_EQ(finish(search), qs::PATH_FOUND);
    Cells cells = cellsOf(search.getPath());
    // From x = 5 to x = 20 there are 16 cells with both ends counted, and the first move has to go
    // through the opened cell (6, 5).
    ASSERT_EQ(cells.size(), 16u);
    EXPECT_EQ(cells[1], (std::vector<int>{6, 5}));
    EXPECT_EQ(cells.back(), (std::vector<int>{20, 5}));
}

TEST_F(PathFindTest, TheGridAndEveryStepKeepToTheBoundary) {
    // The extents are cut to whole cells, both for the grid and in the message.
    qs::WorldManager::getInstance().setBoundary(qs::Box(qs::Vector(0, 0), 30.9f, 10.7f));
    // The start lies inside the 10.7 high boundary, but 10.6 rounds to row 11 while the grid has
    // only rows 0 to 9.
    qs::PathFind below(mover, qs::Vector(29.4f, 10.6f), qs::Vector(5, 5));
    EXPECT_EQ(below.cycleOnce(), qs::NO_PATH) << "(29, 11) lies below the 10 rows of the grid";
    std::vector<std::string> lines = log();
    EXPECT_TRUE(qstest::hasLine(lines, "PathFind::PathFind(): Error! Both start (29.40, 10.60) and "
                                       "end (5.00, 5.00) must be within world boundary (30, 10)."));
    EXPECT_FALSE(qstest::hasLine(lines, "PathFind::PathFind(): allocated [y, x]: 10, 30"));

    // The start rounds to (29, 9), the last cell of the grid. The goal is accepted because 30.4 is
    // within the 30.9 boundary, although its cell, column 30, does not exist; the search only
    // fails after expanding all 300 cells.
    qs::PathFind inside(mover, qs::Vector(29.4f, 9.4f), qs::Vector(30.4f, 0));
    int cells = 0;
    EXPECT_EQ(finish(inside, &cells), qs::NO_PATH) << "the goal rounds to the 31st column";
    EXPECT_EQ(cells, 30 * 10);
    EXPECT_TRUE(qstest::hasLine(log(), "PathFind::PathFind(): allocated [y, x]: 10, 30"));

    // A boundary that shrinks while the search runs bounds the cells it expands from then on.
    qs::WorldManager::getInstance().setBoundary(qs::Box(qs::Vector(0, 0), 80, 24));
    qs::PathFind search(mover, qs::Vector(0, 0), qs::Vector(20, 0));
    ASSERT_EQ(search.cycleOnce(), qs::SEARCHING);
    qs::WorldManager::getInstance().setBoundary(qs::Box(qs::Vector(0, 0), 10.5f, 24));
    int steps = 0;
    EXPECT_EQ(finish(search, &steps), qs::NO_PATH);
    // The added one is the step taken before the boundary shrank. A width of 10.5 leaves columns 0
    // to 9, so 240 cells are expanded in all and the goal in column 20 is out of reach.
    EXPECT_EQ(steps + 1, 10 * 24);
}

TEST_F(PathFindTest, AGoalOnTheFarEdgeIsNeverReached) {
    // (80, 5) lies on the boundary but rounds to a cell outside the grid.
    qs::PathFind search(mover, qs::Vector(0, 0), qs::Vector(80, 5));
    int steps = 0;
    EXPECT_EQ(finish(search, &steps), qs::NO_PATH);
    // Nothing recognises the goal as unreachable early, so the price of such a request is an
    // expansion of the whole grid.
    EXPECT_EQ(steps, 80 * 24);
    EXPECT_TRUE(qstest::hasLine(log(), "PathFind::PathFind(): allocated [y, x]: 24, 80"));
}

TEST_F(PathFindTest, PositionsOutsideTheWorldAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        qs::Vector start;
        qs::Vector goal;
        const char* message;
    };
    // A start needs both its position and its rounded cell inside: 79.6 rounds to column 80, one
    // past the last, while -0.2 would round to 0 but lies outside. NaN makes every ordering
    // comparison false, so a check that only looks for values out of range would let it through.
    // And 1e30 does not fit an int, so the range has to be checked before rounding.
    const Case cases[] = {
        {{79.6f, 5}, {5, 5}, "start (79.60, 5.00) and end (5.00, 5.00)"},
        {{80, 5}, {5, 5}, "start (80.00, 5.00) and end (5.00, 5.00)"},
        {{-0.2f, 5}, {5, 5}, "start (-0.20, 5.00) and end (5.00, 5.00)"},
        {{5, 5}, {5, 24.5f}, "start (5.00, 5.00) and end (5.00, 24.50)"},
        {{5, 5}, {-3, 2}, "start (5.00, 5.00) and end (-3.00, 2.00)"},
        {{nan, 5}, {5, 5}, "start (nan, 5.00) and end (5.00, 5.00)"},
        {{5, 5},
         {1e30f, 5},
         "start (5.00, 5.00) and end (1000000015047466219876688855040.00, 5.00)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        qs::PathFind search(mover, c.start, c.goal);
        // Construction itself reports failure only in the log; the caller learns of it from the
        // first step.
        EXPECT_EQ(search.cycleOnce(), qs::NO_PATH);
        EXPECT_TRUE(search.getPath().getNodes().empty());
        std::vector<std::string> lines = log();
        EXPECT_TRUE(qstest::hasLine(lines, std::string("PathFind::PathFind(): Error! Both ") +
                                               c.message +
                                               " must be within world boundary (80, 24)."));
        EXPECT_TRUE(qstest::hasLine(
            lines, "PathFind::cycleOnce(): node graph not allocated.  Cannot find path."));
    }
    EXPECT_FALSE(qstest::hasLine(log(), "PathFind::PathFind(): allocated [y, x]: 24, 80"));
}

TEST_F(PathFindTest, ANullObjectGetsNoSearch) {
    qs::PathFind search(nullptr, qs::Vector(1, 1), qs::Vector(5, 5));
    EXPECT_EQ(search.getObject(), nullptr);
    EXPECT_EQ(search.cycleOnce(), qs::NO_PATH);
    std::vector<std::string> lines = log();
    EXPECT_TRUE(
        qstest::hasLine(lines, "PathFind()::PathFind(): Fatal error! Object pointer is NULL."));
    EXPECT_TRUE(qstest::hasLine(
        lines, "PathFind::cycleOnce(): node graph not allocated.  Cannot find path."));
    EXPECT_FALSE(qstest::hasLine(lines, "PathFind::PathFind(): allocated [y, x]: 24, 80"));
}

TEST_F(PathFindTest, ABlockedStartFallsBackToTruncatedCells) {
    // (3.6, 2) rounds to (4, 2), which is blocked; its truncation (3, 2) is free.
    wall({{4, 2}});
    // The path begins at the fallback cell (3, 2), not at the rounded one, and no warning is
    // logged because one candidate was free.
    qs::PathFind search(mover, qs::Vector(3.6f, 2), qs::Vector(3, 5));
    ASSERT_EQ(finish(search), qs::PATH_FOUND);
    EXPECT_EQ(cellsOf(search.getPath()), (Cells{{3, 2}, {3, 3}, {3, 4}, {3, 5}}));
    EXPECT_FALSE(qstest::hasLine(log(), "PathFind::PathFind(): Warning! Can't get to start node."));
}

TEST_F(PathFindTest, StartFallbacksAreTriedInTurn) {
    // (3.6, 2.6) rounds to (4, 3); then come (3, 2), (4, 2) and (3, 3).
    struct Case {
        Cells hard;
        std::vector<int> start;
    };
    // After the rounded cell come both coordinates truncated, then only y truncated, then only x
    // truncated. Each row blocks one candidate more than the row before, so the next in turn must
    // be chosen.
    const Case cases[] = {
        {{{4, 3}}, {3, 2}},
        {{{4, 3}, {3, 2}}, {4, 2}},
        {{{4, 3}, {3, 2}, {4, 2}}, {3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hard.size());
        std::vector<qs::Object*> placed;
        for (const std::vector<int>& cell : c.hard)
            placed.push_back(place(static_cast<float>(cell[0]), static_cast<float>(cell[1])));
        qs::PathFind search(mover, qs::Vector(3.6f, 2.6f), qs::Vector(10, 3));
        ASSERT_EQ(finish(search), qs::PATH_FOUND);
        EXPECT_EQ(cellsOf(search.getPath()).front(), c.start);
        for (qs::Object* p_o : placed) delete p_o;
    }
    EXPECT_FALSE(qstest::hasLine(log(), "PathFind::PathFind(): Warning! Can't get to start node."));
}

TEST_F(PathFindTest, AStartBlockedEverywhereIsOnlyWarnedAbout) {
    // Every candidate of (3.6, 2.6): (4, 3), (3, 2), (4, 2) and (3, 3).
    wall({{4, 3}, {3, 2}, {4, 2}, {3, 3}});
    // With all four candidates blocked the search still runs, from the rounded cell (4, 3). It
    // gets out because the cells at x = 5 are free.
    qs::PathFind search(mover, qs::Vector(3.6f, 2.6f), qs::Vector(8, 3));
    ASSERT_EQ(finish(search), qs::PATH_FOUND);
    Cells cells = cellsOf(search.getPath());
    EXPECT_EQ(cells.front(), (std::vector<int>{4, 3}));
    EXPECT_EQ(cells.back(), (std::vector<int>{8, 3}));
    EXPECT_TRUE(qstest::hasLine(log(), "PathFind::PathFind(): Warning! Can't get to start node."));
}

TEST_F(PathFindTest, TargetModeEndsWhereTheBoxesTouch) {
    qs::Object* p_target = place(10, 5);
    p_target->setBox(qs::Box(qs::Vector(-1.5f, -1.5f), 3, 3));
    // The constructor takes only the goal position; setTarget() adds the test that ends the search
    // on contact.
    qs::PathFind search(mover, qs::Vector(2, 5), p_target->getPosition());
    search.setTarget(p_target);
    EXPECT_EQ(search.getTarget(), p_target);
    ASSERT_EQ(finish(search), qs::PATH_FOUND);
    // The target covers x from 8.5 to 11.5, so cell 9 is the first whose box overlaps it. That
    // cell is not blocked by the hard target, since the target also covers the goal.
    EXPECT_EQ(cellsOf(search.getPath()),
              (Cells{{2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}}));
}

TEST_F(PathFindTest, TargetModeTestsTheTargetsBoxAtTheGoalNotWhereItIsNow) {
    qs::Object* p_target = place(20, 3);
    p_target->setBox(qs::Box(qs::Vector(-1.5f, -1.5f), 3, 3));
    qs::PathFind search(mover, qs::Vector(2, 3), p_target->getPosition());
    search.setTarget(p_target);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(search.cycleOnce(), qs::SEARCHING);
    // Moved only after three steps, so the search is already under way. Tested at the goal (20,
    // 3), the box starts at x = 18.5, which still makes column 19 the first contact.
    p_target->setPosition(qs::Vector(60, 20));
    ASSERT_EQ(finish(search), qs::PATH_FOUND);
    EXPECT_EQ(cellsOf(search.getPath()).back(), (std::vector<int>{19, 3}));
}

TEST_F(PathFindTest, ATargetDeletedDuringTheSearchIsNotRead) {
    qs::Object* p_target = place(30, 5);
    p_target->setBox(qs::Box(qs::Vector(-1.5f, -1.5f), 3, 3));
    qs::PathFind search(mover, qs::Vector(2, 5), p_target->getPosition());
    search.setTarget(p_target);
    for (int i = 0; i < 5; ++i) ASSERT_EQ(search.cycleOnce(), qs::SEARCHING);
    delete p_target;
    ASSERT_EQ(finish(search), qs::PATH_FOUND);
    EXPECT_EQ(search.getTarget(), nullptr);
    // Contact with the target's box would have ended the path at x = 29. Without a target only the
    // goal cell itself ends the search.
    EXPECT_EQ(cellsOf(search.getPath()).back(), (std::vector<int>{30, 5}))
        << "the search heads for the cell the target was in";
}

TEST_F(PathFindTest, Distances) {
    struct Case {
        int x1, y1, x2, y2;
        float expected;
    };
    // The last two rows need arithmetic wider than a 32-bit int: 60000 squared is 3.6e9, above the
    // limit of about 2.1e9, and in the final row the difference of 4e9 is already too large before
    // squaring.
    const Case cases[] = {
        {0, 0, 3, 4, 5.0f},
        {2, 2, 3, 3, static_cast<float>(std::sqrt(2.0))},
        {7, 1, 7, 1, 0.0f},
        {-1, -1, 2, 3, 5.0f},
        {0, 0, 1, 0, 1.0f},
        {0, 0, 60000, 80000, 100000.0f},
        {-2000000000, 0, 2000000000, 0, 4e9f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qs::PathFind::distance(c.x1, c.y1, c.x2, c.y2), c.expected);
        // The overload for coordinates must give exactly the same value as the one for four
        // integers.
        EXPECT_EQ(qs::PathFind::distance(qs::Coord(c.x1, c.y1), qs::Coord(c.x2, c.y2)), c.expected);
    }
}

} // namespace
