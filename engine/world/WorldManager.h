#ifndef QS_WORLD_MANAGER_H
#define QS_WORLD_MANAGER_H

#include <string>
#include <unordered_set>

#include "core/Box.h"
#include "core/Manager.h"
#include "core/ObjectList.h"
#include "core/Vector.h"
#include "world/Circle.h"
#include "world/Line.h"
#include "world/SceneGraph.h"
#include "world/geometry.h"

namespace qs {

/// Owns every world object: updates, moves and collides them, deletes the ones marked for
/// deletion, draws them altitude by altitude, and keeps the boundary and the view.
class WorldManager : public Manager {
public:
    static WorldManager& getInstance();
    ~WorldManager() override;

    /// Collision and out-of-bounds events need no registration; input and step events go elsewhere.
    bool isValid(std::string event_type) const override;
    int startUp() override;
    /// Deletes every object, active ones first.
    void shutDown() override;

    /// -1 when the manager is not started.
    int insertObject(Object* p_o);
    int removeObject(Object* p_o);
    /// Deletes the object at the end of the running or next update; 0, or -1.
    int markForDelete(Object* p_o);
    /// Marks every object of the list; -1 if any mark failed.
    int markForDelete(ObjectList list);

    /// Moves every active object, then deletes the marked ones.
    void update();
    /// Draws the visible objects in the view, and view objects wherever they lie; altitude 0 first.
    void draw();

    /// Moves the object, sending collision and out-of-bounds events; 0, or -1 when refused.
    int moveObject(Object* p_o, Vector where);
    /// The active solid objects other than p_o whose world box meets p_o's box placed at where.
    ObjectList getCollisions(Object* p_o, Vector where) const;

    /// Active objects, with the inactive ones after them when asked.
    ObjectList getAllObjects(bool inactive = false) const;
    /// The first object with the id, active ones first; null if none.
    Object* objectWithId(int id) const;
    ObjectList objectsOfType(std::string type);
    /// Active objects covering the cell at where.
    ObjectList objectsAtPosition(Vector where) const;
    ObjectList objectsInBox(Box box) const;
    ObjectList objectsInCircle(Circle circle) const;
    ObjectList objectsOnLine(Line line) const;

    void setBoundary(Box new_boundary) { boundary = new_boundary; }
    Box getBoundary() const { return boundary; }
    void setView(Box new_view) { view = new_view; }
    Box getView() const { return view; }
    /// Centres the view on where, kept inside the boundary's extents.
    void setViewPosition(Vector where);
    /// Follows the object with the view (null stops); -1 when it is not in the world.
    int setViewFollowing(Object* p_new_view_following);
    Object* getViewFollowing() const { return p_view_following; }
    /// The dead zone of view following as fractions of the view (0 to 1).
    void setViewSlack(Vector new_view_slack);
    Vector getViewSlack() const { return view_slack; }

    SceneGraph& getSceneGraph() { return scene_graph; }

private:
    WorldManager();
    void followView();
    /// Deletes every object of `list`, then empties the deletions, which hold none left.
    void deleteObjects(const ObjectList& list);

    SceneGraph scene_graph;             ///< every object in the world
    ObjectList deletions;               ///< marked for deletion since the last update
    std::unordered_set<Object*> marked; ///< the entries of deletions, for constant-time marking
    Object* p_view_following;           ///< the object the view follows, or null
    Box boundary;                       ///< the world boundary in cells
    Box view;                           ///< the part of the world shown in the window
    Vector view_slack;                  ///< dead zone of view following, fractions of the view
};

} // namespace qs

#endif
