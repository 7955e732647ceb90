#ifndef QS_PATH_MANAGER_H
#define QS_PATH_MANAGER_H

#include <vector>

#include "core/Manager.h"

namespace qs {

class PathFind;

/// Steps the pending path searches in the frame's spare time and hands each result
/// straight to the object that owns the search.
class PathManager : public Manager {
public:
    static PathManager& getInstance();
    ~PathManager() override;

    /// Takes a tenth of the frame time as the least cycle time; -1 when already started.
    int startUp() override;
    /// Stops; the searches stay with their objects.
    void shutDown() override;

    /// -1 for a null or an already registered search.
    int registerPath(PathFind* p_path_find);
    /// -1 for a null or an unregistered search; the others keep their order.
    int unregisterPath(PathFind* p_path_find);

    int getMinCycleTime() const { return min_cycle_time; }
    void setMinCycleTime(int new_min_cycle_time) { min_cycle_time = new_min_cycle_time; }

    /// Steps every search in turn, pass after pass, for at least min_cycle_time and at
    /// least `time` milliseconds.
    void cycle(int time);

private:
    PathManager();

    std::vector<PathFind*> searches; ///< registered searches, in registration order; not owned
    int min_cycle_time;              ///< least milliseconds a cycle may use
};

} // namespace qs

#endif
