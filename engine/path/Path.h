#ifndef QS_PATH_H
#define QS_PATH_H

#include <vector>

#include "core/Vector.h"
#include "media/Color.h"

namespace qs {

/// Outcome of a path search.
enum PathFindResult : int {
    NO_PATH = 0,    ///< the search failed, or had no grid to search
    SEARCHING = 1,  ///< not finished yet; never delivered
    PATH_FOUND = 2, ///< the path leads from the start cell to the goal cell
};

/// The positions an object is to pass through, in order, with the index of the next one.
class Path {
public:
    /// No nodes, index 0.
    Path();

    /// Replaces the nodes; the index stays as it was.
    void setNodes(std::vector<Vector> new_nodes);
    std::vector<Vector> getNodes() const;

    /// -1 and no change unless 0 <= new_index < node count.
    int setIndex(int new_index);
    int getIndex() const;

    /// True once the index is at or beyond the node count (always for an empty path).
    bool atEnd() const;
    /// The node to reach next, or (0, 0) at the end.
    Vector getCurrent() const;
    /// The node before the index (the last one at the end), or (0, 0) when there is none.
    Vector getPrevious() const;
    /// The last node; (0, 0) for an empty path.
    Vector getLast() const;

    /// Advances the index by one, never past the node count; returns the path after the step.
    Path operator++(int);

    /// Draws '.' at every node from the index on; the sum of the cell draws' results.
    int draw(Color color) const;

private:
    std::vector<Vector> nodes; ///< world positions, in order
    int index;                 ///< the node to reach next; the node count means done
};

} // namespace qs

#endif
