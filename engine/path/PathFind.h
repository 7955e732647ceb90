#ifndef QS_PATH_FIND_H
#define QS_PATH_FIND_H

#include <memory>
#include <vector>

#include "core/Vector.h"
#include "path/Path.h"

namespace qs {

class Object;

/// A grid cell.
struct Coord {
    Coord() : x(0), y(0) {}
    Coord(int init_x, int init_y) : x(init_x), y(init_y) {}

    bool operator==(const Coord& other) const { return x == other.x && y == other.y; }
    bool operator!=(const Coord& other) const { return !(*this == other); }

    int x;
    int y;
};

/// The search's record of one grid cell.
struct PathNode {
    float g;      ///< cost of the best known route from the start; infinite until reached
    float f;      ///< g plus the straight-line distance to the goal cell
    Coord parent; ///< where the best known route arrives from
};

/// One A* search over the world's cells, advanced one expansion per cycleOnce().
class PathFind {
public:
    /// Sets the search up from the rounded start cell to the rounded goal cell; on a
    /// failure it logs why and is left without a grid (its first step gives NO_PATH).
    PathFind(Object* p_o, Vector start_position, Vector end_position);
    ~PathFind();
    PathFind(const PathFind&) = delete;
    PathFind& operator=(const PathFind&) = delete;

    /// One node expansion: a PathFindResult (NO_PATH, SEARCHING or PATH_FOUND).
    int cycleOnce();

    /// The found path from the start cell to the goal cell, or an empty path.
    Path getPath() const;

    Object* getObject() const { return p_object; }
    void setObject(Object* p_o) { p_object = p_o; }
    /// With a target set, the search ends at the first cell where the object touches the
    /// target's box placed at the goal cell.
    Object* getTarget() const { return p_target; }
    void setTarget(Object* p_t) { p_target = p_t; }

    /// Whether the object standing at (x, y) meets a hard object that does not cover the goal.
    static bool isBlocked(Object* p_o, int x, int y, Coord goal);

    /// Straight-line distance between two cells.
    static float distance(int x1, int y1, int x2, int y2);
    static float distance(Coord a, Coord b);

private:
    /// Makes the grid and puts the start cell on the frontier; false when memory ran out.
    bool allocateGrid();
    PathNode& node(Coord c) { return grid[c.y][c.x]; }
    const PathNode& node(Coord c) const { return grid[c.y][c.x]; }
    /// Drops target mode once the target has left the world.
    void forgetLostTarget();
    bool reachedGoal(Coord current);
    void expand(Coord current);

    using Row = std::unique_ptr<PathNode[]>;

    Object* p_object;            ///< the object that is to move; not owned
    Object* p_target;            ///< optional object to reach; not owned
    Coord start;                 ///< the start cell
    Coord end;                   ///< the goal cell; in target mode, where the search ended
    std::unique_ptr<Row[]> grid; ///< rows of nodes; null after a failed set-up
    int rows;                    ///< grid rows
    int columns;                 ///< grid columns
    std::vector<Coord> open;     ///< the frontier, in the order cells were added
    std::unique_ptr<unsigned char[]> membership; ///< per cell: on the frontier, expanded
    bool found;                                  ///< set once the goal test succeeds
};

} // namespace qs

#endif
