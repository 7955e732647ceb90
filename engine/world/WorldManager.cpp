/*
 * Runs the world on top of the scene graph: it moves objects and settles their collisions, keeps
 * the view on a followed object, answers place queries and deletes objects in batches. One
 * update() walks a snapshot of the active objects and sends each changed position through
 * moveObject(), which passes collision and out events straight to the objects concerned and then
 * lets the view follow. Deletion has two stages: markForDelete() gathers objects in a list with a
 * set beside it, and deleteObjects() destroys them and empties both. startUp() has to come before
 * any insertion, which is refused while the manager is not started.
 */
#include "world/WorldManager.h"

#include <cmath>

#include "core/LogManager.h"
#include "effects/ViewObject.h"
#include "world/EventCollision.h"
#include "world/EventOut.h"
#include "world/Object.h"
#include "world/geometry.h"

namespace qs {

namespace {

// The first in list order wins when several are HARD; null means that SOFT objects alone, or
// nothing, are in the way.
Object* firstHard(const ObjectList& list) {
    for (int i = 0; i < list.getCount(); i++) {
        if (list[i]->getSolidness() == HARD) return list[i];
    }
    return nullptr;
}

} // namespace

WorldManager::WorldManager() : p_view_following(nullptr), boundary(), view(), view_slack(0, 0) {
    setType("WorldManager");
}

WorldManager::~WorldManager() {}

WorldManager& WorldManager::getInstance() {
    static WorldManager world_manager;
    return world_manager;
}

// Collision and out events need no registered interest because moveObject() hands them directly to
// the objects involved. Any name not listed here is accepted, so a game's own event names pass.
bool WorldManager::isValid(std::string event_type) const {
    LogManager& log = LogManager::getInstance();
    if (event_type == STEP_EVENT || event_type == KEYBOARD_EVENT || event_type == MOUSE_EVENT) {
        log.writeLog("WorldManager::isValid(): WorldManager does not handle %s",
                     event_type.c_str());
        return false;
    }
    if (event_type == COLLISION_EVENT || event_type == OUT_EVENT) {
        log.writeLog("WorldManager::isValid(): Event %s handled automatically.",
                     event_type.c_str());
        return false;
    }
    return true;
}

int WorldManager::startUp() {
    if (isStarted()) {
        std::string type = getType();
        LogManager::getInstance().writeLog("%s::startup(): Warning! %s already started.",
                                           type.c_str(), type.c_str());
        return -1;
    }
    // Everything from an earlier run is dropped here, so a boundary, view or slack set before
    // startup is lost. Both boxes start with zero size at the origin.
    deletions.clear();
    marked.clear();
    boundary = Box(Vector(0, 0), 0, 0);
    view = Box(Vector(0, 0), 0, 0);
    view_slack = Vector(0, 0);
    p_view_following = nullptr;
    scene_graph.startUp();
    Manager::startUp();
    LogManager::getInstance().writeLog(5, "WorldManager::startUp(): successfully started.");
    return 0;
}

void WorldManager::shutDown() {
    // Stopped first, so objects that destructors create now are refused.
    Manager::shutDown();
    // Every marked object in the world goes with the rest; its entry is never deleted again.
    deleteObjects(getAllObjects(true));
    scene_graph.shutDown();
    LogManager::getInstance().writeLog(5, "WorldManager::shutDown(): Successfully stopped.");
}

int WorldManager::insertObject(Object* p_o) {
    if (!p_o) return -1;
    if (!isStarted()) {
        LogManager& log = LogManager::getInstance();
        log.writeLog(2, "WorldManager::insertObject(): Warning! Not adding Object %d",
                     p_o->getId());
        log.writeLog(2, "                              because WorldManager not started.");
        return -1;
    }
    return scene_graph.insertObject(p_o);
}

int WorldManager::removeObject(Object* p_o) {
    return scene_graph.removeObject(p_o);
}

// Marking an object twice succeeds without a second entry, which matters because deleteObjects()
// deletes once per entry. The set answers that lookup without a scan, while the list keeps the
// order of deletion.
int WorldManager::markForDelete(Object* p_o) {
    if (marked.count(p_o)) return 0;
    if (deletions.insert(p_o) == -1) {
        LogManager::getInstance().writeLog(
            "WorldManager::markForDelete(): Error! unable to add Object %p to deletions list",
            static_cast<void*>(p_o));
        return -1;
    }
    // Recorded after the list has accepted the object, so a failed insertion leaves it unmarked
    // and a later call can try again.
    marked.insert(p_o);
    return 0;
}

// One failure does not stop the rest: the remaining objects are still marked, and -1 reports that
// at least one was not.
int WorldManager::markForDelete(ObjectList list) {
    int result = 0;
    for (int i = 0; i < list.getCount(); i++) {
        if (markForDelete(list[i]) == -1) result = -1;
    }
    return result;
}

void WorldManager::update() {
    // Objects made, deactivated or marked during the pass do not change who is visited.
    ObjectList active = scene_graph.activeObjects();
    for (int i = 0; i < active.getCount(); i++) {
        Object* p_o = active[i];
        Vector predicted = p_o->predictPosition();
        // An object whose predicted position equals its present one makes no move, so it starts no
        // collision itself; it can still be hit by another mover.
        if (predicted != p_o->getPosition()) moveObject(p_o, predicted);
        p_o->followPathStep();
        p_o->applyAcceleration();
    }

    // Objects that destructors mark now go in this pass too.
    deleteObjects(deletions);
}

// The list is taken by reference because update() passes `deletions` itself, which grows when a
// destructor marks another object.
void WorldManager::deleteObjects(const ObjectList& list) {
    // The scene graph takes the deleted objects out of its lists together, once they are gone;
    // so do the managers with the interests that the deleted objects withdraw.
    scene_graph.deferRemovals(true);
    Manager::deferUnregistering(true);
    // The count is read afresh, for a list that grows meanwhile.
    for (int i = 0; i < list.getCount(); i++) {
        Object* p_o = list[i];
        if (p_o) delete p_o;
    }
    Manager::deferUnregistering(false);
    scene_graph.deferRemovals(false);
    // Emptied after the loop, not before: while destructors run, `marked` still holds the objects
    // already listed, so marking one of them again adds no second entry.
    deletions.clear();
    marked.clear();
}

// Altitudes are drawn in ascending order, so an object at altitude 1 is drawn after, and thus
// over, one at altitude 0.
void WorldManager::draw() {
    for (int altitude = 0; altitude <= MAX_ALTITUDE; altitude++) {
        ObjectList visible = scene_graph.visibleObjects(altitude);
        for (int i = 0; i < visible.getCount(); i++) {
            Object* p_o = visible[i];
            // A view object's position is a place on the screen, not in the world.
            if (boxIntersectsBox(getWorldBox(p_o), view) || dynamic_cast<ViewObject*>(p_o))
                p_o->draw();
        }
    }
}

ObjectList WorldManager::getCollisions(Object* p_o, Vector where) const {
    return scene_graph.getCollisions(p_o, where);
}

// Returns 0 when the object was placed and -1 when it stayed. Objects that are not solid skip the
// collision part and are placed at once. The final place may differ from `where` when the mover
// slides along an obstacle.
int WorldManager::moveObject(Object* p_o, Vector where) {
    if (!p_o) return -1;
    bool allowed = true;

    if (p_o->isSolid()) {
        ObjectList collision_list = getCollisions(p_o, where);
        Object* p_obstacle = nullptr;
        if (!collision_list.isEmpty() && p_o->getSolidness() == HARD && p_o->getAvoidCollisions())
            p_obstacle = firstHard(collision_list);

        if (p_obstacle) {
            // Slide along the face of the obstacle that the mover meets, at full speed.
            Vector normal = getNormal(p_o, p_obstacle);
            // Swapping the normal's components gives the axis along the face. With normal (1, 0)
            // and direction (0.6, 0.8), perp is (0, 1) and the slide is (0, 0.8), scaled up to
            // full speed. At a corner, normal (1, 1) keeps both parts and the x part is reversed,
            // giving (-0.6, 0.8).
            Vector perp(normal.getY(), normal.getX());
            Vector direction = p_o->getDirection();
            float a = direction.getX() * std::fabs(perp.getX());
            float b = direction.getY() * std::fabs(perp.getY());
            if (std::fabs(normal.getX()) == 1 && std::fabs(normal.getY()) == 1) a = -a;
            Vector slide(a, b);
            slide.normalize();
            slide.scale(p_o->getSpeed());
            Vector where2 = p_o->getPosition() + slide;

            // The slide gets one try. If it meets another HARD object, the move ends here before
            // any collision event is sent. Otherwise the new list replaces the first, so events go
            // to what is met at the sliding place and not to the avoided obstacle.
            ObjectList collision_list2 = getCollisions(p_o, where2);
            if (firstHard(collision_list2)) {
                LogManager::getInstance().writeLog(
                    5, "WorldManager::moveObject(): Double collision. Object (avoid obstacles) "
                       "cannot move.");
                return -1;
            }
            collision_list = collision_list2;
            where = where2;
        }

        // A blocking pair does not end the loop: every object in the list gets its event, and the
        // move is refused afterwards.
        for (int i = 0; i < collision_list.getCount(); i++) {
            Object* p_other = collision_list[i];
            EventCollision collision(p_o, p_other, where);
            p_o->eventHandler(&collision);
            p_other->eventHandler(&collision);
            // Read after both handlers: they may change the outcome of this very move.
            if (p_o->getSolidness() == HARD && p_other->getSolidness() == HARD) allowed = false;
            if (p_o->getNoSoft() && p_other->getSolidness() == SOFT) allowed = false;
        }
    }

    if (!allowed) return -1;

    // The box is measured before and after the placement so that the out event marks the crossing.
    // An object that was already outside gets no further event for moving around there.
    Box old_box = getWorldBox(p_o);
    p_o->setPosition(where);
    Box new_box = getWorldBox(p_o);

    if (boxIntersectsBox(old_box, boundary) && !boxIntersectsBox(new_box, boundary)) {
        EventOut out;
        p_o->eventHandler(&out);
    }

    if (p_o == p_view_following) followView();
    return 0;
}

// Slack is the share of the view in which the object may roam before the view moves. With a view
// 80 wide centred on x = 40 and slack 0.5, the limits are 20 and 60; an object at 65 shifts the
// centre by 5 to 45. With slack 0 the object stays centred, as far as the boundary allows.
void WorldManager::followView() {
    float h = view.getHorizontal();
    float v = view.getVertical();
    Vector c = view.getCorner() + Vector(h / 2, v / 2);
    float left = c.getX() - h * view_slack.getX() / 2;
    float right = c.getX() + h * view_slack.getX() / 2;
    float top = c.getY() - v * view_slack.getY() / 2;
    float bottom = c.getY() + v * view_slack.getY() / 2;

    Vector p = p_view_following->getPosition();
    if (p.getX() < left)
        c.setX(c.getX() - (left - p.getX()));
    else if (p.getX() > right)
        c.setX(c.getX() + (p.getX() - right));
    if (p.getY() < top)
        c.setY(c.getY() - (top - p.getY()));
    else if (p.getY() > bottom)
        c.setY(c.getY() + (p.getY() - bottom));

    setViewPosition(c);
}

// `where` is the wanted centre, turned into a corner here. The test against zero comes last so
// that it wins when the view is larger than the boundary: a view 100 wide in a world 80 wide gives
// -20 first, then 0.
void WorldManager::setViewPosition(Vector where) {
    float h = view.getHorizontal();
    float v = view.getVertical();

    float x = where.getX() - h / 2;
    if (x + h > boundary.getHorizontal()) x = boundary.getHorizontal() - h;
    if (x < 0) x = 0;

    float y = where.getY() - v / 2;
    if (y + v > boundary.getVertical()) y = boundary.getVertical() - v;
    if (y < 0) y = 0;

    view.setCorner(Vector(x, y));
}

// Null stops the following and leaves the view where it is. Otherwise the pointer is compared with
// the world's objects before it is used, and on -1 the earlier choice stays in force. Success
// centres the view at once, regardless of slack.
int WorldManager::setViewFollowing(Object* p_new_view_following) {
    if (!p_new_view_following) {
        p_view_following = nullptr;
        return 0;
    }
    ObjectList all = getAllObjects(true);
    for (int i = 0; i < all.getCount(); i++) {
        if (all[i] == p_new_view_following) {
            p_view_following = p_new_view_following;
            setViewPosition(p_view_following->getPosition());
            return 0;
        }
    }
    return -1;
}

// Values outside the range are logged but still stored.
void WorldManager::setViewSlack(Vector new_view_slack) {
    float x = new_view_slack.getX();
    float y = new_view_slack.getY();
    if (x < 0 || x > 1 || y < 0 || y > 1)
        LogManager::getInstance().writeLog(
            "WorldManager::setViewSlack(): Warning! view slack units out of range [0-1]");
    view_slack = new_view_slack;
}

// Active objects come first, so objectWithId() checks them before the inactive ones.
ObjectList WorldManager::getAllObjects(bool inactive) const {
    ObjectList all = scene_graph.activeObjects();
    if (inactive) all += scene_graph.inactiveObjects();
    return all;
}

Object* WorldManager::objectWithId(int id) const {
    ObjectList all = getAllObjects(true);
    for (int i = 0; i < all.getCount(); i++) {
        if (all[i]->getId() == id) return all[i];
    }
    return nullptr;
}

ObjectList WorldManager::objectsOfType(std::string type) {
    return scene_graph.objectsOfType(type);
}

// Searches a box of nearly one unit around the point: for x = 10 it spans 9.5 to 10.49, stopping
// short of 10.5, where the next unit's box begins.
ObjectList WorldManager::objectsAtPosition(Vector where) const {
    return objectsInBox(Box(Vector(where.getX() - 0.5f, where.getY() - 0.5f), 0.99f, 0.99f));
}

// Looks at active objects of any solidness, visible or not, and keeps the scene graph's order. The
// circle and line queries work the same way with their own shape test.
ObjectList WorldManager::objectsInBox(Box box) const {
    ObjectList active = scene_graph.activeObjects();
    ObjectList found;
    for (int i = 0; i < active.getCount(); i++) {
        if (boxIntersectsBox(getWorldBox(active[i]), box)) found.insert(active[i]);
    }
    return found;
}

ObjectList WorldManager::objectsInCircle(Circle circle) const {
    ObjectList active = scene_graph.activeObjects();
    ObjectList found;
    for (int i = 0; i < active.getCount(); i++) {
        if (circleIntersectsBox(circle, getWorldBox(active[i]))) found.insert(active[i]);
    }
    return found;
}

ObjectList WorldManager::objectsOnLine(Line line) const {
    ObjectList active = scene_graph.activeObjects();
    ObjectList found;
    for (int i = 0; i < active.getCount(); i++) {
        if (lineIntersectsBox(line, getWorldBox(active[i]))) found.insert(active[i]);
    }
    return found;
}

} // namespace qs
