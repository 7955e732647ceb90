/*
 * Shares a time budget among the registered searches, one step each per pass, and sends a finished
 * search's outcome to its object as an EventPath. The handler runs inside cycle(), so the list can
 * change during a pass. The list holds bare pointers, so a search must be unregistered before it
 * is deleted.
 */
#include "path/PathManager.h"

#include <algorithm>

#include "core/Clock.h"
#include "core/GameManager.h"
#include "core/LogManager.h"
#include "path/EventPath.h"
#include "path/PathFind.h"
#include "world/Object.h"

namespace qs {

namespace {

// Where the running pass stands in the list of searches.
int position = 0;

int elapsedMilliseconds(const Clock& clock) {
    // Integer division drops the fraction: a split of 1999 counts as 1.
    return clock.split() / 1000;
}

} // namespace

PathManager::PathManager() : min_cycle_time(0) {
    setType("PathManager");
}

PathManager::~PathManager() = default;

PathManager& PathManager::getInstance() {
    static PathManager instance;
    return instance;
}

int PathManager::startUp() {
    if (isStarted()) {
        LogManager::getInstance().writeLog("%s::startup(): Warning! %s already started.",
                                           getType().c_str(), getType().c_str());
        return -1;
    }
    // The result is a whole number: a frame time of 33 gives 3, and one below 10 gives 0.
    min_cycle_time = GameManager::getInstance().getFrameTime() / 10;
    Manager::startUp();
    LogManager::getInstance().writeLog(5, "PathManager::startUp(): successfully started.");
    return 0;
}

void PathManager::shutDown() {
    Manager::shutDown();
    LogManager::getInstance().writeLog(5, "PathManager::shutDown(): successfully stopped.");
}

int PathManager::registerPath(PathFind* p_path_find) {
    if (!p_path_find) return -1;
    // A duplicate would be stepped twice per pass, and unregisterPath() would remove only one of
    // the two entries.
    if (std::find(searches.begin(), searches.end(), p_path_find) != searches.end()) return -1;
    searches.push_back(p_path_find);
    return 0;
}

int PathManager::unregisterPath(PathFind* p_path_find) {
    if (!p_path_find) return -1;
    auto it = std::find(searches.begin(), searches.end(), p_path_find);
    if (it == searches.end()) return -1;
    searches.erase(it);
    return 0;
}

void PathManager::cycle(int time) {
    if (searches.empty()) return;
    // With a minimum of 3, a time of 10 gives 10, while 0 or a negative time gives 3.
    const int budget = std::max(min_cycle_time, time);
    Clock clock;

    // A new pass needs time left, so a budget of 0 steps nothing.
    while (!searches.empty() && elapsedMilliseconds(clock) < budget) {
        // Handlers unregister and register searches as they go: the count is read afresh.
        for (position = 0; position < static_cast<int>(searches.size());) {
            PathFind* p_search = searches[position];
            // One step per turn keeps a long search from holding up the others.
            int result = p_search->cycleOnce();
            if (result == NO_PATH || result == PATH_FOUND) {
                Object* p_o = p_search->getObject();
                if (p_o) {
                    EventPath event;
                    event.setResult(result);
                    // After NO_PATH this is an empty path.
                    event.setPath(p_search->getPath());
                    // The handler usually unregisters and deletes the search.
                    p_o->eventHandler(&event);
                } else {
                    // Nobody can take this result; stepping it on would only burn the budget.
                    unregisterPath(p_search);
                }
            }
            ++position;
            // Checked after each step, so an overrun is noticed only once that step and its
            // handler have returned.
            if (elapsedMilliseconds(clock) > budget) break;
        }
    }

    if (elapsedMilliseconds(clock) > budget)
        LogManager::getInstance().writeLog(5, "PathManager::cycle(): cycle time %d exceeded.",
                                           budget);
}

} // namespace qs
