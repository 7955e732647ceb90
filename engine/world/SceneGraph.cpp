/*
 * Keeps the world's objects sorted into lists by activity, solidity, type and altitude, and keeps
 * a collision index in step with the solid list. An inactive object is held in the inactive list
 * alone; an active one is in the active list and its type's list, and also in the solid list and
 * an altitude list when it is solid or visible. The activity, altitude, solidness, type and
 * visibility updates read the old value from the object, so they must run before the object stores
 * the new one. Removals can be deferred and applied in one pass, and until then the queries leave
 * the departing objects out.
 */
#include "world/SceneGraph.h"

#include <algorithm>
#include <iterator>

#include "core/GameManager.h"
#include "core/LogManager.h"
#include "world/WorldManager.h"
#include "world/geometry.h"

namespace qs {

namespace {

// Both ends count, so with MAX_ALTITUDE 4 the layers are 0 to 4. Callers test this before indexing
// visible_objects, relying on short-circuit evaluation to keep a bad altitude away from the array.
bool altitudeInRange(int altitude) {
    return altitude >= 0 && altitude <= MAX_ALTITUDE;
}

// While the game is over, objects are torn down in any order and list steps that find
// the lists out of step with an object are expected: they are neither logged nor counted.
bool gameOver() {
    return GameManager::getInstance().getGameOver();
}

// Which of an object's entry counts a list keeps (Object::scene_entries).
const int ACTIVE_LIST = 0, SOLID_LIST = 1, INACTIVE_LIST = 2, TYPE_LISTS = 3, VISIBLE_LISTS = 4;

} // namespace

SceneGraph::SceneGraph() {}

SceneGraph::~SceneGraph() {
    shutDown();
}

int SceneGraph::startUp() {
    type_map.clear();
    LogManager::getInstance().writeLog(1, "Scenegraph configuration: SIMPLE");
    return 0;
}

// Also runs from the destructor, where a second call just finds the map already empty. Only list
// entries go; the objects belong to the world manager.
void SceneGraph::shutDown() {
    type_map.clear();
}

// The cached answer is negative until the first call, then 1 or 0. It matters because an object
// has a single set of entry counts, which describes the world's own graph; any other graph holding
// the same object must leave those counts alone.
bool SceneGraph::isWorlds() const {
    // Asked on every list step; the answer never changes.
    if (worlds < 0) worlds = this == &WorldManager::getInstance().getSceneGraph() ? 1 : 0;
    return worlds == 1;
}

// Counts an entry only once the list has accepted it, so a refused insert leaves the count true.
// For altitude lists the slot is VISIBLE_LISTS + altitude: altitude 4 uses slot 8, the last of the
// nine in scene_entries.
int SceneGraph::append(ObjectList& list, int which, Object* p_o) {
    if (list.insert(p_o) == -1) return -1;
    if (isWorlds()) p_o->scene_entries[which]++;
    return 0;
}

int SceneGraph::take(ObjectList& list, int which, Object* p_o) {
    // New objects are appended and then often leave a list at once (a particle leaves the
    // solid list, its first type's and altitude's): searched from the front, each crossed the
    // whole list. Held once, the object's last entry is its first, so the back is searched.
    if (!isWorlds()) return list.remove(p_o);
    // A reference, so the decrement below lands in the object itself. With a count of 1 the search
    // from either end finds the same entry; with 2 or more the front search is kept, because it
    // removes the earliest entry and so preserves the order of the rest.
    int& entries = p_o->scene_entries[which];
    if ((entries == 1 ? list.removeFromBack(p_o) : list.remove(p_o)) == -1) return -1;
    // The guard stops a count of 0 from going negative when an entry was found that had not been
    // counted.
    if (entries > 0) entries--;
    return 0;
}

// The index is touched only after the list took the object, so the two hold the same solid
// objects.
int SceneGraph::insertSolid(Object* p_o) {
    if (append(solid_objects, SOLID_LIST, p_o) == -1) return -1;
    solid_index.insert(p_o);
    return 0;
}

int SceneGraph::removeSolid(Object* p_o) {
    if (take(solid_objects, SOLID_LIST, p_o) == -1) return -1;
    solid_index.remove(p_o);
    return 0;
}

// Turning deferral off applies what has piled up, so a batch of removals costs one pass over the
// lists instead of a search in each list for each object.
void SceneGraph::deferRemovals(bool on) {
    deferring = on;
    if (!on) applyRemovals();
}

// The test compares addresses and never reads the object behind them. Neither the collision index
// nor the entry counts are handled here, because removeObject settles both at the moment it
// defers.
void SceneGraph::applyRemovals() {
    if (leaving.empty()) return;
    auto leaves = [this](Object* p_o) { return leaving.count(p_o) != 0; };
    objects.removeIf(leaves);
    solid_objects.removeIf(leaves);
    for (ObjectList& list : visible_objects) list.removeIf(leaves);
    inactive_objects.removeIf(leaves);
    for (auto& entry : type_map) entry.second.removeIf(leaves);
    leaving.clear();
}

// Returns a copy, so a caller can go through it while the graph's own lists change. Filtering the
// copy leaves the pending entries in place for applyRemovals.
ObjectList SceneGraph::present(const ObjectList& list) const {
    if (leaving.empty()) return list;
    ObjectList copy(list);
    copy.removeIf([this](Object* p_o) { return leaving.count(p_o) != 0; });
    return copy;
}

int SceneGraph::insertObject(Object* p_o) {
    if (!p_o) return -1;
    // A new object may have the address of one that left: the lists must be clean first.
    applyRemovals();
    LogManager& log = LogManager::getInstance();
    // Type, solidity and visibility are not filed for an inactive object; updateActive reads them
    // from the object when it wakes.
    if (!p_o->isActive()) return append(inactive_objects, INACTIVE_LIST, p_o);

    if (append(objects, ACTIVE_LIST, p_o) == -1) {
        log.writeLog("SceneGraph::insertObject(): Error! unable to insert active Object (id %d)",
                     p_o->getId());
        return -1;
    }
    // Indexing the map creates an empty list the first time a type is seen.
    if (append(type_map[p_o->getType()], TYPE_LISTS, p_o) == -1) {
        log.writeLog(
            "SceneGraph::insertObject(): Error! unable to insert Object (id %d) into type map",
            p_o->getId());
        return -1;
    }
    if (p_o->isSolid() && insertSolid(p_o) == -1) {
        log.writeLog("SceneGraph::insertObject(): Error! unable to insert solid Object (id %d)",
                     p_o->getId());
        return -1;
    }
    if (p_o->isVisible()) {
        int altitude = p_o->getAltitude();
        if (!altitudeInRange(altitude)) {
            log.writeLog("SceneGraph::insertObject(): Warning! Altitude %d not in range [%d,%d]",
                         altitude, 0, MAX_ALTITUDE);
            return -1;
        }
        if (append(visible_objects[altitude], VISIBLE_LISTS + altitude, p_o) == -1) {
            log.writeLog(
                "SceneGraph::insertObject(): Error! unable to insert visible object (id %d)",
                p_o->getId());
            return -1;
        }
    }
    return 0;
}

// Must run while the object still has the activity, type, altitude, visibility and solidness it
// was filed under, since these choose the lists to search.
int SceneGraph::removeObject(Object* p_o) {
    if (!p_o) return -1;
    if (deferring) {
        // The collision index forgets it at once; the lists in the next pass over them.
        if (p_o->isActive() && p_o->isSolid()) solid_index.remove(p_o);
        leaving.insert(p_o);
        // That pass takes every entry of it out.
        if (isWorlds()) std::fill(std::begin(p_o->scene_entries), std::end(p_o->scene_entries), 0);
        return 0;
    }
    applyRemovals();
    // Failures are tallied rather than returned at once, so one missing entry does not keep the
    // object's pointer in the remaining lists.
    int failures = 0;
    if (p_o->isActive()) {
        if (take(objects, ACTIVE_LIST, p_o) == -1) failures++;
        if (take(type_map[p_o->getType()], TYPE_LISTS, p_o) == -1) failures++;
        if (p_o->isVisible()) {
            int altitude = p_o->getAltitude();
            if (!altitudeInRange(altitude) ||
                take(visible_objects[altitude], VISIBLE_LISTS + altitude, p_o) == -1)
                failures++;
        }
        if (p_o->isSolid() && removeSolid(p_o) == -1) failures++;
    } else if (take(inactive_objects, INACTIVE_LIST, p_o) == -1) {
        failures++;
    }
    if (failures > 0) {
        LogManager::getInstance().writeLog(
            "SceneGraph::removeObject(): Error removing Object (id %d)! Pointer is %p.",
            p_o->getId(), static_cast<void*>(p_o));
        return -1;
    }
    return 0;
}

// Moves the object between the inactive list and the active ones. The object must still hold its
// old flag: if the new one were already stored, the equality test would return 0 with no list
// changed. That same test keeps a repeated call from inserting twice.
int SceneGraph::updateActive(Object* p_o, bool active) {
    if (!p_o) return -1;
    applyRemovals();
    if (p_o->isActive() == active) return 0;
    LogManager& log = LogManager::getInstance();
    const bool exempt = gameOver();
    // getType returns by value, so this copy must outlive the char pointer taken from it for the
    // log calls.
    std::string type_text = p_o->getType();
    const char* type = type_text.c_str();
    int altitude = p_o->getAltitude();
    bool failed = false;

    if (active) {
        if (append(objects, ACTIVE_LIST, p_o) == -1 && !exempt) {
            log.writeLog("SceneGraph::updateActive(): insert Object (%s) failed for objects!",
                         type);
            failed = true;
        }
        if (append(type_map[type_text], TYPE_LISTS, p_o) == -1) {
            log.writeLog(
                "SceneGraph::updateActive(): Error! insert Object (%s) failed for type map!", type);
            return -1;
        }
        // The exemption is tested last on purpose: the list step has to run even when the game is
        // over, and only its failure is then ignored. Testing it first would skip the step itself.
        if (p_o->isVisible() &&
            (!altitudeInRange(altitude) ||
             append(visible_objects[altitude], VISIBLE_LISTS + altitude, p_o) == -1) &&
            !exempt) {
            log.writeLog(
                "SceneGraph::updateActive(): insert Object (%s) failed for visible_objects!", type);
            failed = true;
        }
        if (p_o->isSolid() && insertSolid(p_o) == -1 && !exempt) {
            log.writeLog("SceneGraph::updateActive(): insert object (%s) failed for solid_objects!",
                         type);
            failed = true;
        }
        if (take(inactive_objects, INACTIVE_LIST, p_o) == -1 && !exempt) {
            log.writeLog(
                "SceneGraph::updateActive(): remove object (%s) failed for inactive_objects!",
                type);
            failed = true;
        }
    } else {
        if (take(objects, ACTIVE_LIST, p_o) == -1 && !exempt) {
            log.writeLog("SceneGraph::updateActive(): remove object (%s) failed for objects!",
                         type);
            failed = true;
        }
        if (take(type_map[type_text], TYPE_LISTS, p_o) == -1) failed = true;
        if (p_o->isVisible() &&
            (!altitudeInRange(altitude) ||
             take(visible_objects[altitude], VISIBLE_LISTS + altitude, p_o) == -1) &&
            !exempt) {
            log.writeLog("SceneGraph::updateActive(): remove visible object (%s) failed for "
                         "visible_objects!",
                         type);
            failed = true;
        }
        if (p_o->isSolid() && removeSolid(p_o) == -1 && !exempt) {
            log.writeLog("SceneGraph::updateActive(): remove object (%s) failed for solid_objects!",
                         type);
            failed = true;
        }
        if (append(inactive_objects, INACTIVE_LIST, p_o) == -1 && !exempt) {
            log.writeLog(
                "SceneGraph::updateActive(): insert object (%s) failed for inactive_objects!",
                type);
            failed = true;
        }
    }
    return failed ? -1 : 0;
}

// Moves a visible, active object between altitude lists. Going from 1 to 3 takes it out of
// visible_objects[1] and lowers slot 5, then appends it to visible_objects[3] and raises slot 7.
// Given its present altitude, the object goes to the end of the same list.
int SceneGraph::updateAltitude(Object* p_o, int new_alt) {
    if (!p_o) return -1;
    applyRemovals();
    if (!p_o->isActive()) return 0;
    LogManager& log = LogManager::getInstance();
    if (!altitudeInRange(new_alt)) {
        log.writeLog("SceneGraph::updateAltitude(): New altitude %d not in [%d,%d]!  No update.",
                     new_alt, 0, MAX_ALTITUDE);
        return -1;
    }
    int old_alt = p_o->getAltitude();
    if (!altitudeInRange(old_alt)) {
        log.writeLog("SceneGraph::updateAltitude(): Old altitude %d not in [%d,%d]! This is "
                     "unxepected. No update.",
                     old_alt, 0, MAX_ALTITUDE);
        return -1;
    }
    // An invisible object is in no altitude list; updateVisible will use whatever altitude it has
    // stored when it is shown.
    if (!p_o->isVisible()) return 0;
    if (take(visible_objects[old_alt], VISIBLE_LISTS + old_alt, p_o) == -1 && !gameOver()) {
        log.writeLog("SceneGraph::updateAltitude(): remove from old altitude (%d) failed!",
                     old_alt);
        return -1;
    }
    if (append(visible_objects[new_alt], VISIBLE_LISTS + new_alt, p_o) == -1) {
        log.writeLog("SceneGraph::updateAltitude()): insert visible object at altitude %d failed!",
                     new_alt);
        return -1;
    }
    return 0;
}

int SceneGraph::updatePosition(Object*, Vector) {
    // The lists do not depend on place. The collision index follows the position the object
    // has stored (updatePlace), so a hook called on its own cannot mislead the index.
    return 0;
}

// Unlike the other updates, this one must follow the change: the index is handed only the object,
// so the new position has to be stored already.
void SceneGraph::updatePlace(Object* p_o) {
    if (p_o) solid_index.moved(p_o);
}

// HARD and SOFT share the solid list, so a change between them touches nothing; only crossing to
// or from SPECTRAL does.
int SceneGraph::updateSolidness(Object* p_o, Solidness new_solidness) {
    if (!p_o) return -1;
    applyRemovals();
    if (!p_o->isActive()) return 0;
    LogManager& log = LogManager::getInstance();
    if (p_o->isSolid() && new_solidness == SPECTRAL) {
        if (removeSolid(p_o) == -1 && !gameOver())
            log.writeLog("SceneGraph::updateSolidness(): unable to remove solid object (%s)",
                         p_o->getType().c_str());
        return 0;
    }
    if (!p_o->isSolid() && (new_solidness == HARD || new_solidness == SOFT)) {
        if (insertSolid(p_o) == -1 && !gameOver()) {
            log.writeLog("SceneGraph::updateSolidness(): Error! unable to insert solid object");
            return -1;
        }
    }
    return 0;
}

int SceneGraph::updateType(Object* p_o, std::string new_type) {
    if (!p_o) return -1;
    applyRemovals();
    if (!p_o->isActive()) return 0;
    LogManager& log = LogManager::getInstance();
    std::string old_type = p_o->getType();
    // Taking before appending keeps the shared type count at 1, then 0, then 1. Appending first
    // would raise it to 2, and the removal would then search the old type's list from the front.
    if (take(type_map[old_type], TYPE_LISTS, p_o) == -1) {
        log.writeLog("SceneGraph::updateType(): Error! Unable to remove Object (%d) type %s",
                     p_o->getId(), old_type.c_str());
        return -1;
    }
    if (append(type_map[new_type], TYPE_LISTS, p_o) == -1) {
        log.writeLog("SceneGraph::updateType(): Error! Unable to insert Object (%d) type %s",
                     p_o->getId(), old_type.c_str());
        return -1;
    }
    return 0;
}

int SceneGraph::updateVisible(Object* p_o, bool visible) {
    if (!p_o) return -1;
    applyRemovals();
    // An inactive object has no altitude entry to change, and an unchanged flag must not add a
    // second one.
    if (!p_o->isActive() || p_o->isVisible() == visible) return 0;
    int altitude = p_o->getAltitude();
    bool in_range = altitudeInRange(altitude);
    if (!visible) {
        if ((!in_range || take(visible_objects[altitude], VISIBLE_LISTS + altitude, p_o) == -1) &&
            !gameOver()) {
            LogManager::getInstance().writeLog(
                "SceneGraph::updateVisible(): unable to remove visible object (%s)",
                p_o->getType().c_str());
            return -1;
        }
    } else if ((!in_range ||
                append(visible_objects[altitude], VISIBLE_LISTS + altitude, p_o) == -1) &&
               !gameOver()) {
        LogManager::getInstance().writeLog(
            "SceneGraph::updateVisible(): unable to add visible object (%s)",
            p_o->getType().c_str());
        return -1;
    }
    return 0;
}

ObjectList SceneGraph::activeObjects() const {
    return present(objects);
}

ObjectList SceneGraph::inactiveObjects() const {
    return present(inactive_objects);
}

ObjectList SceneGraph::solidObjects() const {
    return present(solid_objects);
}

ObjectList SceneGraph::visibleObjects(int altitude) const {
    if (!altitudeInRange(altitude)) {
        LogManager::getInstance().writeLog(
            "SceneGraph::visibleObjects(): Warning! altitude %d not in [%d,%d].", altitude, 0,
            MAX_ALTITUDE);
        return ObjectList();
    }
    return present(visible_objects[altitude]);
}

// Not const, because asking for an unknown type adds an empty list for it to the map.
ObjectList SceneGraph::objectsOfType(std::string type) {
    return present(type_map[type]);
}

// Tests the object's box as if it stood at the given place, so a move can be tried before it is
// made. The others are tested where they stand, and the object never collides with itself.
ObjectList SceneGraph::getCollisions(Object* p_o, Vector where) const {
    ObjectList collisions;
    if (!p_o) return collisions;
    Box box = getWorldBox(p_o, where);
    // Only the world's own scene graph hears of every move through the object setters; any
    // other one would answer from stale places, so it scans.
    if (isWorlds() && solid_index.query(box, candidates)) {
        // The index gives the solid objects near the box, in list order; the box test decides.
        for (Object* p_other : candidates) {
            if (p_other != p_o && boxIntersectsBox(getWorldBox(p_other), box))
                collisions.insert(p_other);
        }
        return collisions;
    }
    // Reached for a graph other than the world's, or when the index declines the query. It walks
    // the stored list directly, without the copy present() would make, so it has to skip departing
    // objects itself; the index has already forgotten them.
    for (int i = 0; i < solid_objects.getCount(); i++) {
        Object* p_other = solid_objects[i];
        if (p_other != p_o && !leaving.count(p_other) &&
            boxIntersectsBox(getWorldBox(p_other), box))
            collisions.insert(p_other);
    }
    return collisions;
}

} // namespace qs
