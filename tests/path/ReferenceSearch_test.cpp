// The search checked step for step against a plain transcription of its rules (linear
// open and closed lists, every blocked test asked afresh) on random worlds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/Box.h"
#include "core/LogManager.h"
#include "path/Path.h"
#include "path/PathFind.h"
#include "world/Object.h"
#include "world/WorldManager.h"

namespace {

/// The rules as written, with no shortcuts; only for whole-cell starts and goals in the grid.
class PlainSearch {
public:
    // Each cell starts with an infinite g and its plain distance to the goal as f. The start gets
    // g = 0 and is the first open cell.
    PlainSearch(qs::Object* p_o, qs::Coord from, qs::Coord to, int columns, int rows)
        : object(p_o), start(from), end(to), columns(columns), rows(rows),
          nodes(static_cast<std::size_t>(columns * rows)) {
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x)
                at({x, y}) = {std::numeric_limits<float>::infinity(),
                              qs::PathFind::distance(qs::Coord(x, y), end), qs::Coord()};
        at(start).g = 0;
        open.push_back(start);
    }

    // Expands one cell and returns the state after it, matching one cycleOnce() call, so both
    // searches can be compared after each step.
    int step() {
        qs::Coord current = start;
        float best = std::numeric_limits<float>::infinity();
        // Scanning from the back with a strict comparison lets the most recently added cell win
        // among equal f values. Another tie rule would expand cells in a different order and break
        // the step comparison.
        for (int i = static_cast<int>(open.size()) - 1; i >= 0; --i)
            if (at(open[i]).f < best) {
                best = at(open[i]).f;
                current = open[i];
            }
        auto it = std::find(open.begin(), open.end(), current);
        if (it != open.end()) open.erase(it);
        closed.push_back(current);
        // The goal counts as found when it is taken from the open list, not when it is first seen
        // as a neighbour.
        if (current == end) {
            found = true;
            return qs::PATH_FOUND;
        }
        // Row by row, left to right: this order decides the order of the open list and with it the
        // ties above.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (!dx && !dy) continue;
                qs::Coord n(current.x + dx, current.y + dy);
                if (n.x < 0 || n.y < 0 || n.x >= columns || n.y >= rows) continue;
                if (std::find(closed.begin(), closed.end(), n) != closed.end()) continue;
                if (blocked(n.x, n.y)) continue;
                // A diagonal step is refused only if both cells beside it are blocked; with one of
                // them free it may cut the corner.
                if (dx && dy && blocked(current.x + dx, current.y) &&
                    blocked(current.x, current.y + dy))
                    continue;
                float g = at(current).g + qs::PathFind::distance(current, n);
                bool listed = std::find(open.begin(), open.end(), n) != open.end();
                // Only a strictly longer route is skipped. One of equal length replaces the
                // parent, so the later of two equal routes ends up in the path.
                if (listed && g > at(n).g) continue;
                if (!listed) open.push_back(n);
                // A cell already listed is updated where it stands and keeps its place in the open
                // list.
                at(n) = {g, g + qs::PathFind::distance(n, end), current};
            }
        return open.empty() ? qs::NO_PATH : qs::SEARCHING;
    }

    std::vector<qs::Vector> path() const {
        std::vector<qs::Vector> cells;
        if (!found) return cells;
        // Follows the parents back from the goal, inserting at the front. If start and goal are
        // the same cell the loop adds nothing, and the path is the start alone.
        for (qs::Coord c = end; c != start; c = at(c).parent)
            cells.insert(cells.begin(),
                         qs::Vector(static_cast<float>(c.x), static_cast<float>(c.y)));
        cells.insert(cells.begin(),
                     qs::Vector(static_cast<float>(start.x), static_cast<float>(start.y)));
        return cells;
    }

private:
    // Uses the same blocked test as the real search, so the comparison covers the order of the
    // search and its paths, not the blocking rule itself.
    bool blocked(int x, int y) const { return qs::PathFind::isBlocked(object, x, y, end); }
    // Cells are stored row by row: with 40 columns, (3, 2) is at 2 * 40 + 3 = 83.
    qs::PathNode& at(qs::Coord c) { return nodes[static_cast<std::size_t>(c.y * columns + c.x)]; }
    const qs::PathNode& at(qs::Coord c) const {
        return nodes[static_cast<std::size_t>(c.y * columns + c.x)];
    }

    qs::Object* object;
    qs::Coord start;
    qs::Coord end;
    int columns;
    int rows;
    std::vector<qs::PathNode> nodes;
    std::vector<qs::Coord> open;
    std::vector<qs::Coord> closed;
    bool found = false;
};

TEST(ReferenceSearch, SameStepsAndPathsOnRandomWorlds) {
    qs::LogManager::getInstance().startUp();
    qs::WorldManager& world = qs::WorldManager::getInstance();
    world.startUp();
    const int columns = 40, rows = 16;
    world.setBoundary(qs::Box(qs::Vector(0, 0), columns, rows));
    qs::Object* p_mover = new qs::Object();

    // The fixed seed repeats the same number sequence on each run, so a failing round can be run
    // again.
    std::uint32_t seed = 20261218;
    auto random = [&seed](int range) {
        // Unsigned arithmetic wraps by definition. The shift drops the low bits, which repeat
        // after short periods in this kind of generator.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
    };

    int found = 0, failed = 0;
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        std::vector<qs::Object*> placed;
        // Up to 259 objects, and 300 more in each third round, on 640 cells; the crowded rounds
        // make failed searches likely. Several objects may share a cell.
        int count = random(260) + (round % 3 == 0 ? 300 : 0);
        for (int i = 0; i < count; ++i) {
            qs::Object* p_o = new qs::Object();
            p_o->setPosition(
                qs::Vector(static_cast<float>(random(columns)), static_cast<float>(random(rows))));
            if (random(6) == 0) p_o->setSolidness(qs::SOFT);
            if (random(8) == 0) p_o->setBox(qs::Box(qs::Vector(-1.5f, -0.5f), 2.5f, 1.7f));
            placed.push_back(p_o);
        }
        qs::Coord from(random(columns), random(rows));
        qs::Coord to(random(columns), random(rows));
        // A blocked start is left out and counts as neither found nor failed. The objects still
        // have to go, or they would fill the next round's world.
        if (qs::PathFind::isBlocked(p_mover, from.x, from.y, to)) {
            for (qs::Object* p_o : placed) delete p_o;
            continue;
        }

        qs::PathFind search(p_mover,
                            qs::Vector(static_cast<float>(from.x), static_cast<float>(from.y)),
                            qs::Vector(static_cast<float>(to.x), static_cast<float>(to.y)));
        PlainSearch plain(p_mover, from, to, columns, rows);
        int result = qs::SEARCHING, steps = 0;
        while (result == qs::SEARCHING) {
            result = search.cycleOnce();
            // Stops at the first step that differs, as later steps would only repeat the mismatch.
            ASSERT_EQ(result, plain.step()) << "step " << steps;
            ++steps;
        }
        // After a failed search both sides have to be empty.
        EXPECT_EQ(search.getPath().getNodes(), plain.path());
        (result == qs::PATH_FOUND ? found : failed)++;
        for (qs::Object* p_o : placed) delete p_o;
    }
    // Guards the random worlds themselves: they have to produce both outcomes, or one side of the
    // comparison would go untested.
    EXPECT_GT(found, 5);
    EXPECT_GT(failed, 1);

    world.shutDown();
    qs::LogManager::getInstance().shutDown();
}

} // namespace
