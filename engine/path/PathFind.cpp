#include "path/PathFind.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "core/Box.h"
#include "core/LogManager.h"
#include "core/ObjectList.h"
#include "world/Object.h"
#include "world/WorldManager.h"
#include "world/geometry.h"

namespace qs {

namespace {

const float INFINITE_COST = std::numeric_limits<float>::infinity();

// Membership bits of a cell: whether it is on the open list, and whether it has been
// expanded. They stand in for walking the lists in every test of an expansion.
const unsigned char ON_OPEN = 1;
const unsigned char ON_CLOSED = 2;

// Truncation toward zero; a value no int can hold (NaN, huge) becomes a cell that
// lies outside every grid instead of undefined behaviour.
int truncateToCell(double v) {
    if (!(v > -2147483648.0 && v < 2147483648.0)) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

int roundToCell(float v) {
    return truncateToCell(static_cast<double>(v) + 0.5);
}

Vector cellPosition(Coord c) {
    return Vector(static_cast<float>(c.x), static_cast<float>(c.y));
}

} // namespace

PathFind::PathFind(Object* p_o, Vector start_position, Vector end_position)
    : p_object(p_o), p_target(nullptr), rows(0), columns(0), found(false) {
    LogManager& log = LogManager::getInstance();
    if (!p_o) {
        log.writeLog("PathFind()::PathFind(): Fatal error! Object pointer is NULL.");
        return;
    }

    end = Coord(roundToCell(end_position.getX()), roundToCell(end_position.getY()));

    Coord rounded(roundToCell(start_position.getX()), roundToCell(start_position.getY()));
    start = rounded;
    if (isBlocked(p_o, start.x, start.y, end)) {
        int int_x = truncateToCell(start_position.getX());
        int int_y = truncateToCell(start_position.getY());
        const Coord fallbacks[] = {Coord(int_x, int_y), Coord(rounded.x, int_y),
                                   Coord(int_x, rounded.y)};
        bool free_found = false;
        for (const Coord& c : fallbacks) {
            if (!isBlocked(p_o, c.x, c.y, end)) {
                start = c;
                free_found = true;
                break;
            }
        }
        if (!free_found) {
            start = rounded;
            log.writeLog("PathFind::PathFind(): Warning! Can't get to start node.");
        }
    }

    Box boundary = WorldManager::getInstance().getBoundary();
    columns = truncateToCell(boundary.getHorizontal());
    rows = truncateToCell(boundary.getVertical());
    if (!boxContainsPosition(boundary, start_position) ||
        !boxContainsPosition(boundary, end_position) || start.x < 0 || start.x >= columns ||
        start.y < 0 || start.y >= rows) {
        log.writeLog("PathFind::PathFind(): Error! Both start (%.2f, %.2f) and end (%.2f, %.2f) "
                     "must be within world boundary (%d, %d).",
                     start_position.getX(), start_position.getY(), end_position.getX(),
                     end_position.getY(), columns, rows);
        return;
    }

    log.writeLog("PathFind::PathFind(): allocated [y, x]: %d, %d", rows, columns);
    if (!allocateGrid()) return;

    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            grid[y][x] = PathNode{INFINITE_COST, distance(Coord(x, y), end), Coord()};
    node(start).g = 0;

    open.push_back(start);
    membership[start.y * columns + start.x] = ON_OPEN;
}

PathFind::~PathFind() = default;

bool PathFind::allocateGrid() {
    LogManager& log = LogManager::getInstance();
    grid.reset(new (std::nothrow) Row[rows]);
    membership.reset(new (std::nothrow) unsigned char[static_cast<std::size_t>(rows) * columns]());
    if (!grid || !membership) {
        log.writeLog("PathFind::PathFind(): Error!  Unable to allocate pathfinding for %d rows.",
                     rows);
        grid.reset();
        membership.reset();
        return false;
    }
    for (int y = 0; y < rows; ++y) {
        grid[y].reset(new (std::nothrow) PathNode[columns]);
        if (!grid[y]) {
            log.writeLog("PathFind::PathFind(): Error!  Unable to allocate pathfinding for %d "
                         "columns at row %d.",
                         columns, y);
            grid.reset();
            membership.reset();
            return false;
        }
    }
    return true;
}

int PathFind::cycleOnce() {
    if (!grid) {
        LogManager::getInstance().writeLog(
            "PathFind::cycleOnce(): node graph not allocated.  Cannot find path.");
        return NO_PATH;
    }
    if (found) return PATH_FOUND;

    // Walking from the back with a strict test gives ties to the cell added latest.
    Coord current = start;
    float best = INFINITE_COST;
    int chosen = -1;
    for (int i = static_cast<int>(open.size()) - 1; i >= 0; --i) {
        float f = node(open[i]).f;
        if (f < best) {
            best = f;
            current = open[i];
            chosen = i;
        }
    }
    unsigned char& state = membership[current.y * columns + current.x];
    if (chosen < 0 && (state & ON_OPEN)) {
        for (int i = 0; i < static_cast<int>(open.size()); ++i)
            if (open[i] == current) {
                chosen = i;
                break;
            }
    }
    if (chosen >= 0) open.erase(open.begin() + chosen);
    state = ON_CLOSED;

    forgetLostTarget();
    if (reachedGoal(current)) {
        found = true;
        return PATH_FOUND;
    }

    expand(current);
    return open.empty() ? NO_PATH : SEARCHING;
}

void PathFind::forgetLostTarget() {
    if (!p_target) return;
    WorldManager& world = WorldManager::getInstance();
    if (!world.isStarted()) return;
    // The target is not ours: once the world no longer holds it, aim for the cell it was
    // at when the search began instead of reading a deleted object.
    ObjectList all = world.getAllObjects(true);
    for (int i = 0; i < all.getCount(); ++i)
        if (all[i] == p_target) return;
    p_target = nullptr;
}

bool PathFind::reachedGoal(Coord current) {
    if (current == end) return true;
    if (!p_target || !p_object) return false;
    if (!boxIntersectsBox(getWorldBox(p_object, cellPosition(current)),
                          getWorldBox(p_target, cellPosition(end))))
        return false;
    end = current;
    return true;
}

void PathFind::expand(Coord current) {
    Box boundary = WorldManager::getInstance().getBoundary();
    int limit_x = std::min(columns, truncateToCell(boundary.getHorizontal()));
    int limit_y = std::min(rows, truncateToCell(boundary.getVertical()));

    // Nothing moves within one step, so each neighbour's blocked test is asked once and
    // reused when it is a companion of a diagonal step.
    signed char blocked[3][3] = {{-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}};
    auto isBlockedAt = [&](int dx, int dy) {
        signed char& b = blocked[dy + 1][dx + 1];
        if (b < 0) b = isBlocked(p_object, current.x + dx, current.y + dy, end) ? 1 : 0;
        return b == 1;
    };

    const PathNode& from = node(current);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) continue;
            Coord next(current.x + dx, current.y + dy);
            if (next.x < 0 || next.y < 0 || next.x >= limit_x || next.y >= limit_y) continue;
            unsigned char& state = membership[next.y * columns + next.x];
            if (state & ON_CLOSED) continue;
            if (isBlockedAt(dx, dy)) continue;
            if (dx != 0 && dy != 0 && isBlockedAt(dx, 0) && isBlockedAt(0, dy)) continue;

            float g = from.g + distance(current, next);
            PathNode& n = node(next);
            if (state & ON_OPEN) {
                if (g > n.g) continue;
            } else {
                open.push_back(next);
                state |= ON_OPEN;
            }
            n.parent = current;
            n.g = g;
            n.f = g + distance(next, end);
        }
    }
}

Path PathFind::getPath() const {
    Path path;
    if (!found) return path;
    std::vector<Vector> nodes;
    // Parents always lead to cells closed earlier, so the walk ends at the start; the
    // bound only guards against a grid that was tampered with.
    Coord c = end;
    for (int guard = rows * columns; c != start && guard > 0; --guard) {
        nodes.push_back(cellPosition(c));
        c = node(c).parent;
    }
    nodes.push_back(cellPosition(start));
    path.setNodes(std::vector<Vector>(nodes.rbegin(), nodes.rend()));
    return path;
}

bool PathFind::isBlocked(Object* p_o, int x, int y, Coord goal) {
    if (!p_o) return false;
    ObjectList hits = WorldManager::getInstance().getCollisions(
        p_o, Vector(static_cast<float>(x), static_cast<float>(y)));
    for (int i = 0; i < hits.getCount(); ++i) {
        Object* p_other = hits[i];
        if (p_other->getSolidness() != HARD) continue;
        // Only the first hard object decides; one that covers the goal lets the path end in it.
        return !boxContainsPosition(getWorldBox(p_other), cellPosition(goal));
    }
    return false;
}

float PathFind::distance(int x1, int y1, int x2, int y2) {
    // Squares of cells more than 46340 apart overflow an int; below that, doubles hold
    // them exactly.
    double dx = std::fabs(static_cast<double>(x1) - x2);
    double dy = std::fabs(static_cast<double>(y1) - y2);
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

float PathFind::distance(Coord a, Coord b) {
    return distance(a.x, a.y, b.x, b.y);
}

} // namespace qs
