#ifndef QS_SCENE_GRAPH_H
#define QS_SCENE_GRAPH_H

#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/ObjectList.h"
#include "core/Vector.h"
#include "world/Object.h"
#include "world/SpatialIndex.h"

namespace qs {

/// The world's objects sorted into lists: active, active solid, active visible per altitude,
/// inactive, and active per type. The object setters call the update hooks before they store
/// the new value, so the lists follow every change.
class SceneGraph {
public:
    SceneGraph();
    ~SceneGraph();
    SceneGraph(const SceneGraph&) = delete;
    SceneGraph& operator=(const SceneGraph&) = delete;

    /// Empties the type map; 0.
    int startUp();
    /// Empties the type map.
    void shutDown();

    int insertObject(Object* p_o);
    int removeObject(Object* p_o);
    /// While on, removals are gathered and applied together, one pass over each list, when it
    /// is turned off or before anything else changes the lists; queries never see them.
    void deferRemovals(bool on);

    int updateActive(Object* p_o, bool active);
    int updateAltitude(Object* p_o, int new_alt);
    int updatePosition(Object* p_o, Vector new_pos);
    int updateSolidness(Object* p_o, Solidness new_solidness);
    int updateType(Object* p_o, std::string new_type);
    int updateVisible(Object* p_o, bool visible);
    /// Tells the collision index that the object's place changed; the object calls it after
    /// storing a new position, or a box stored without the other hooks.
    void updatePlace(Object* p_o);

    ObjectList activeObjects() const;
    ObjectList inactiveObjects() const;
    ObjectList solidObjects() const;
    /// An empty list, with a warning, outside 0..MAX_ALTITUDE.
    ObjectList visibleObjects(int altitude) const;
    ObjectList objectsOfType(std::string type);
    /// The active solid objects other than p_o whose world box meets p_o's box placed at where.
    ObjectList getCollisions(Object* p_o, Vector where) const;

private:
    /// Whether this is the world's scene graph, which hears of every change through the object
    /// setters and counts each object's entries in its lists.
    bool isWorlds() const;
    /// Appends to a list, counting the entry under `which` of the object's counts.
    int append(ObjectList& list, int which, Object* p_o);
    /// Removes the first occurrence from a list, counted under `which`.
    int take(ObjectList& list, int which, Object* p_o);
    int insertSolid(Object* p_o);
    int removeSolid(Object* p_o);
    /// Takes the gathered removals out of every list.
    void applyRemovals();
    /// The list without the gathered removals.
    ObjectList present(const ObjectList& list) const;

    ObjectList objects;                           ///< every active object
    ObjectList solid_objects;                     ///< active HARD and SOFT objects
    ObjectList visible_objects[MAX_ALTITUDE + 1]; ///< active visible objects per altitude
    ObjectList inactive_objects;                  ///< every inactive object
    std::map<std::string, ObjectList> type_map;   ///< active objects per type
    /// solid_objects by place, for collision queries; queries file what was added since.
    mutable SpatialIndex solid_index;
    mutable std::vector<Object*> candidates; ///< collision query workspace
    mutable int worlds = -1;                 ///< isWorlds(), once known
    bool deferring = false;                  ///< removals are gathered
    std::unordered_set<Object*> leaving;     ///< removed, still in the lists
};

} // namespace qs

#endif
