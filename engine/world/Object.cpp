/*
 * Holds one game object's state and keeps it in step with the scene graph, the event managers and
 * the path search. Once the object is in a started world, the setters for attributes the scene
 * graph tracks call the graph as well as changing the field, and most setters raise a modified
 * flag. Those flags pick what serialize("") writes, writing clears them, and deserialize applies
 * received text through the same setters. A path runs from pathTo, which registers a PathFind,
 * through eventHandler, which stores the result, to followPathStep, which steers along the nodes.
 * The destructor undoes the registrations before the object leaves the world.
 */
#include "world/Object.h"

#include <cctype>
#include <climits>
#include <new>
#include <vector>

#include "core/GameManager.h"
#include "core/LogManager.h"
#include "core/utility.h"
#include "media/InputManager.h"
#include "media/ResourceManager.h"
#include "net/NetworkManager.h"
#include "path/EventPath.h"
#include "path/PathFind.h"
#include "path/PathManager.h"
#include "world/WorldManager.h"
#include "world/geometry.h"

namespace qs {

// The id the next object will try first; shared by all objects and moved on by both takeId and
// setId.
int Object::next_id = 1;

namespace {

// Set once the counter has run past the largest id: from then on the ids it gives are
// checked against the objects in the world, so that they stay unique.
bool ids_wrapped = false;

// The id after `id`, wrapping to 1 past the largest int instead of overflowing.
int idAfter(int id) {
    if (id == INT_MAX) {
        // Reached from takeId after handing out INT_MAX, and also from setId when an object is
        // given INT_MAX. The flag is not cleared again.
        ids_wrapped = true;
        return 1;
    }
    return id + 1;
}

// A float as an int for log lines: held at the ends of the range, NaN as 0.
int heldInt(float value) {
    // NaN is the one value that differs from itself. It must be caught first, since it fails both
    // range tests below and casting it to int is undefined.
    if (!(value == value)) return 0;
    // The bound is 2^31 because INT_MAX itself has no exact float; any float below 2^31 fits an
    // int after truncation.
    if (value >= 2147483648.0f) return INT_MAX;
    if (value <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(value);
}

bool isNetworkEvent(const std::string& event_type) {
    return event_type == NETWORK_EVENT || event_type == KEYBOARD_NETWORK_EVENT ||
           event_type == MOUSE_NETWORK_EVENT || event_type == CUSTOM_NETWORK_EVENT;
}

// The manager that generates events of the type takes the registrations for it.
Manager& managerFor(const std::string& event_type) {
    // registerInterest and unregisterInterest both choose through here, so a withdrawal reaches
    // the manager that took the registration. Types not matched by a test, such as EVENT_TYPE_PATH
    // or a game's own types, fall through to the WorldManager.
    if (event_type == KEYBOARD_EVENT || event_type == MOUSE_EVENT)
        return InputManager::getInstance();
    if (event_type == STEP_EVENT) return GameManager::getInstance();
    if (isNetworkEvent(event_type)) return NetworkManager::getInstance();
    return WorldManager::getInstance();
}

SceneGraph& sceneGraph() {
    return WorldManager::getInstance().getSceneGraph();
}

LogManager& log() {
    return LogManager::getInstance();
}

// Builds one "key:value," item. The trailing comma lets serialize join items by plain appending,
// for example "speed:2," followed by "altitude:1,".
std::string item(const char* key, const std::string& value) {
    return std::string(key) + ":" + value + ",";
}

bool isBlank(char c) {
    // isspace is undefined for negative values other than EOF, which a plain char above 127 can
    // be, hence the cast.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Removes inner white space too, so "1 2" becomes "12"; trimmed keeps it and cuts only the ends.
std::string stripped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (!isBlank(c)) out += c;
    }
    return out;
}

std::string trimmed(const std::string& text) {
    std::size_t first = 0;
    while (first < text.size() && isBlank(text[first])) first++;
    std::size_t last = text.size();
    while (last > first && isBlank(text[last - 1])) last--;
    return text.substr(first, last - first);
}

// The key-value reader drops all white space, and with it the blank between a path node's
// x and y. This finds the raw value of the first item with the key, splitting the text the
// way the reader does, so the nodes can still be told apart.
std::string rawValue(const std::string& text, const std::string& key) {
    // For "path:1 2|3 4|,path_index:0," and the key "path", the first element is "path:1 2|3 4|",
    // its pieces are "path" and "1 2|3 4|", and the second piece is returned with its blanks.
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        // The last element may lack a comma. It then runs to the end of the text, and start moves
        // to size + 1, which ends the loop.
        if (comma == std::string::npos) comma = text.size();
        std::string element = text.substr(start, comma - start);
        start = comma + 1;
        if (stripped(element).empty()) continue;

        std::vector<std::string> pieces;
        std::size_t from = 0;
        while (from <= element.size()) {
            std::size_t colon = element.find(':', from);
            if (colon == std::string::npos) colon = element.size();
            std::string piece = element.substr(from, colon - from);
            // Blank pieces are skipped, so repeated colons do not shift the value: "a::b" still
            // gives the pieces "a" and "b".
            if (!stripped(piece).empty()) pieces.push_back(piece);
            from = colon + 1;
        }
        if (pieces.empty()) break; // the reader stops at an element of colons only
        // Keys are compared without white space, so " path " matches "path". A key with no value
        // gives an empty string, the same result as a missing key.
        if (stripped(pieces[0]) == key) return pieces.size() > 1 ? pieces[1] : std::string();
    }
    return std::string();
}

// Accepts a colour's name, as serialize writes it, or a number from BLACK to CUSTOM. Names are
// tried only from BLACK to WHITE; anything else gives the fallback.
Color colorFromText(const std::string& text, Color fallback) {
    for (int c = BLACK; c <= WHITE; c++) {
        if (text == toString(static_cast<Color>(c))) return static_cast<Color>(c);
    }
    if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0]))) {
        int value = leadingInt(text);
        if (value >= BLACK && value <= CUSTOM) return static_cast<Color>(value);
    }
    return fallback;
}

} // namespace

// Until the counter wraps, ids only rise and setId pushes next_id past any larger id, so no lookup
// is made. After the wrap, each candidate is looked up in the world and skipped while an object
// there has it.
int Object::takeId() {
    int new_id = next_id;
    if (ids_wrapped) {
        if (new_id < 1) new_id = 1;
        while (WorldManager::getInstance().objectWithId(new_id)) new_id = idAfter(new_id);
    }
    next_id = idAfter(new_id);
    return new_id;
}

Object::Object()
    : id(takeId()), type("(Undefined)"), is_active(true), is_visible(true),
      box(Vector(-0.5f, -0.5f), 0.99f, 0.99f), position(1, 1), direction(0, 0), speed(0),
      acceleration(0, 0), altitude(2), solidness(HARD), animation(), no_soft(false), event_count(0),
      shape(), path_find(nullptr), path(), follow_path(false), avoid_collisions(false),
      scene_entries() {
    // Every attribute starts as modified, so the first serialize("") of a new object covers its
    // whole state and not just later changes.
    for (bool& flag : modified) flag = true;
    shape.setType(UNDEFINED_SHAPE);
    // A started world takes the object, though a failing list may hold it only in part; its
    // removal then clears what there is.
    WorldManager& world_manager = WorldManager::getInstance();
    // Remembered per object: the setters and the destructor touch the scene graph and the world
    // only if the world was started when this object was made.
    in_world = world_manager.isStarted();
    world_manager.insertObject(this);
}

// Clears what would otherwise point at a deleted object: event registrations, the pending search,
// the view's followed object and the world's own entry.
Object::~Object() {
    // Withdraw from the last name to the first, as each withdrawal shifts the later names.
    std::vector<std::string> names(event_name);
    // Runs over a copy because unregisterInterest erases from event_name, which would invalidate
    // iterators into it.
    for (auto it = names.rbegin(); it != names.rend(); ++it) unregisterInterest(*it);

    dropPathFind();

    WorldManager& world_manager = WorldManager::getInstance();
    if (world_manager.getViewFollowing() == this) world_manager.setViewFollowing(nullptr);
    if (in_world) world_manager.removeObject(this);
}

// The PathManager holds the search without owning it, so it must be unregistered before the
// delete. Setting the pointer to null makes a second call harmless, as when pathTo runs after a
// result has already been handled.
void Object::dropPathFind() {
    if (!path_find) return;
    PathManager::getInstance().unregisterPath(path_find);
    delete path_find;
    path_find = nullptr;
}

void Object::setId(int new_id) {
    if (new_id == id) return;
    // Keeps takeId from giving this id out again. With next_id at 5, setId(9) moves it to 10,
    // while setId(3) leaves it at 5.
    if (new_id >= next_id) next_id = idAfter(new_id);
    id = new_id;
    setModified(ID);
}

void Object::setType(std::string new_type) {
    // Comes before the field changes, so during the call the object still has its old type while
    // the new one is passed along.
    if (in_world) sceneGraph().updateType(this, new_type);
    type = new_type;
    setModified(TYPE);
}

// The scene graph is asked first. If it returns -1 the field and the flag stay as they were, so
// object and graph do not disagree. setVisible, setAltitude and setSolidness follow the same
// pattern.
int Object::setActive(bool active) {
    if (active == is_active) return 0;
    if (in_world && sceneGraph().updateActive(this, active) == -1) return -1;
    is_active = active;
    setModified(ACTIVE);
    return 0;
}

int Object::setVisible(bool visible) {
    if (visible == is_visible) return 0;
    if (in_world && sceneGraph().updateVisible(this, visible) == -1) return -1;
    is_visible = visible;
    setModified(VISIBLE);
    return 0;
}

void Object::setBox(Box new_box) {
    // An equal box returns early, which spares the object the move to the end of its lists and
    // leaves the BOX flag as it was.
    if (new_box == box) return;
    // Out and in again: the object comes to the end of its lists.
    if (!in_world) {
        box = new_box;
    } else {
        SceneGraph& scene_graph = sceneGraph();
        // The removal must run while the old box is still stored and the insertion once the new
        // one is.
        scene_graph.removeObject(this);
        box = new_box;
        scene_graph.insertObject(this);
    }
    setModified(BOX);
}

int Object::setPosition(Vector new_position) {
    if (new_position == position) return 0;
    // Two calls around the assignment: updatePosition sees the old position in the object and the
    // new one as argument, while updatePlace runs when the object already holds the new one.
    if (in_world) sceneGraph().updatePosition(this, new_position);
    position = new_position;
    if (in_world) sceneGraph().updatePlace(this);
    setModified(POSITION);
    return 0;
}

void Object::setDirection(Vector new_direction) {
    direction = new_direction;
}

// Stores a direction of length one, so that getVelocity has the length of speed. From position (1,
// 1) to target (4, 5) the difference (3, 4) becomes (0.6, 0.8).
void Object::setDirectionTo(Vector target) {
    Vector new_direction = target - position;
    new_direction.normalize();
    setDirection(new_direction);
}

void Object::setSpeed(float new_speed) {
    speed = new_speed;
    setModified(SPEED);
}

Vector Object::getVelocity() const {
    Vector velocity = direction;
    velocity.scale(speed);
    return velocity;
}

void Object::setVelocity(Vector new_velocity) {
    // The length must be read before normalize, which changes the vector in place. A velocity of
    // (3, 4) gives speed 5 and direction (0.6, 0.8), and getVelocity multiplies them back
    // together.
    speed = new_velocity.getMagnitude();
    new_velocity.normalize();
    direction = new_velocity;
    setModified(SPEED);
    setModified(DIRECTION);
}

void Object::setAcceleration(Vector new_acceleration) {
    acceleration = new_acceleration;
    setModified(ACCELERATION);
}

int Object::setAltitude(int new_altitude) {
    if (new_altitude == altitude) return 0;
    if (new_altitude < 0 || new_altitude > MAX_ALTITUDE) {
        log().writeLog("Object::setAltitude(): Altitude %d not in range [%d,%d].  Ignored.",
                       new_altitude, 0, MAX_ALTITUDE);
        return -1;
    }
    if (in_world && sceneGraph().updateAltitude(this, new_altitude) == -1) return -1;
    altitude = new_altitude;
    setModified(ALTITUDE);
    return 0;
}

int Object::setSolidness(Solidness new_solidness) {
    if (new_solidness == solidness) return 0;
    // deserialize casts a received number straight to Solidness, so values outside the three names
    // can arrive here and are refused.
    if (new_solidness != HARD && new_solidness != SOFT && new_solidness != SPECTRAL) {
        log().writeLog("Object::setSolidness(): Solidness %d not one of HARD, SOFT or SPECTRAL.",
                       static_cast<int>(new_solidness));
        return -1;
    }
    if (in_world && sceneGraph().updateSolidness(this, new_solidness) == -1) return -1;
    solidness = new_solidness;
    setModified(SOLIDNESS);
    return 0;
}

bool Object::isSolid() const {
    return solidness == HARD || solidness == SOFT;
}

void Object::setNoSoft(bool new_no_soft) {
    no_soft = new_no_soft;
    setModified(NO_SOFT);
}

void Object::setAnimation(Animation new_animation, bool update_box) {
    animation = new_animation;
    setModified(ANIMATION);
    if (update_box) {
        // Stored directly: the object keeps its place in the lists.
        box = animation.getBox();
        setModified(BOX);
        if (in_world) sceneGraph().updatePlace(this);
    }
}

// An unknown label leaves animation and box untouched. A found sprite also sets the box from the
// animation through setBox, so a changed box moves the object to the end of its lists.
int Object::setSprite(std::string sprite_label) {
    Sprite* p_sprite = ResourceManager::getInstance().getSprite(sprite_label);
    if (!p_sprite) {
        log().writeLog("Object::setSprite(): Warning! Sprite '%s' not found", sprite_label.c_str());
        return -1;
    }
    animation.setSprite(p_sprite);
    setBox(animation.getBox());
    return 0;
}

void Object::setShape(Shape new_shape) {
    shape = new_shape;
    setModified(SHAPE);
}

void Object::setPath(Path new_path) {
    path = new_path;
    setModified(PATH);
}

void Object::setFollowPath(bool new_follow_path) {
    follow_path = new_follow_path;
    setModified(FOLLOW_PATH);
    // Aims from the present position at the node to reach next. With the path at its end the
    // direction is left alone, which followPathStep relies on when it stops the object.
    if (!path.atEnd()) setDirectionTo(path.getCurrent());
}

void Object::setAvoidCollisions(bool new_avoid_collisions) {
    avoid_collisions = new_avoid_collisions;
    setModified(AVOID_COLLISIONS);
}

bool Object::isModified() const {
    for (int i = 0; i < OBJECT_ATTRIBUTE_COUNT; i++) {
        log().writeLog(20, "Object::isModified(): %d is %s", i, modified[i] ? "true" : "false");
        if (modified[i]) return true;
    }
    return false;
}

bool Object::isModified(ObjectAttribute attr) const {
    // Guards the array: a value cast from outside the enum, or the count itself, reads as not
    // modified.
    if (attr < 0 || attr >= OBJECT_ATTRIBUTE_COUNT) return false;
    return modified[attr];
}

std::string Object::toString() const {
    return qs::toString(id) + ", " + type + ", " + position.toString();
}

int Object::draw() {
    int result = animation.draw(position);
    // A new object has UNDEFINED_SHAPE, so only objects given a shape draw one. The result reports
    // the animation's draw alone.
    if (shape.getType() != UNDEFINED_SHAPE) shape.draw(position);
    return result;
}

int Object::registerInterest(std::string event_type) {
    if (event_count == MAX_OBJ_EVENTS) {
        log().writeLog("Object::registerInterest(): maximum (%d) reached, cannot register for "
                       "event '%s'",
                       MAX_OBJ_EVENTS, event_type.c_str());
        return -1;
    }
    // The manager must accept before the type is noted here, so event_name lists only
    // registrations that were taken. event_count is kept equal to its size.
    if (managerFor(event_type).registerInterest(this, event_type) == -1) return -1;
    event_name.push_back(event_type);
    event_count++;
    setModified(EVENTS);
    return 0;
}

int Object::unregisterInterest(std::string event_type) {
    int at = 0;
    while (at < event_count && event_name[at] != event_type) at++;
    if (at == event_count) {
        log().writeLog("Object::unregisterInterest(): event '%s' not previously registered",
                       event_type.c_str());
        return -1;
    }
    if (managerFor(event_type).unregisterInterest(this, event_type) == -1) return -1;
    event_name.erase(event_name.begin() + at);
    event_count--;
    setModified(EVENTS);
    return 0;
}

// Takes only path events and returns 1 for those, 0 for anything else, including null. The search
// is deleted whether or not a path was found, so after a 1 the PathFind behind the event no longer
// exists. On NO_PATH the previous path stays stored.
int Object::eventHandler(const Event* p_event) {
    if (!p_event || p_event->getType() != EVENT_TYPE_PATH) return 0;
    const EventPath* p_path_event = dynamic_cast<const EventPath*>(p_event);
    if (!p_path_event) {
        log().writeLog("Object::eventHandler(): Error! Dynamic cast to EventPath failed.");
        return 0;
    }
    if (p_path_event->getResult() == PATH_FOUND) {
        // The path must be stored first, since setFollowPath turns the object towards that path's
        // current node.
        setPath(p_path_event->getPath());
        setFollowPath(true);
    }
    dropPathFind();
    return 1;
}

Vector Object::predictPosition() const {
    return position + getVelocity();
}

// Steers along the path and may pass several close nodes in one call. The loop ends because path++
// moves the index on until a node is too far away or the path is at its end.
void Object::followPathStep() {
    if (!follow_path) return;
    while (true) {
        if (path.atEnd()) {
            // Stops the object. The zero direction survives setFollowPath(false) only because the
            // path is at its end, where no new aim is taken.
            setDirection(Vector(0, 0));
            setFollowPath(false);
            return;
        }
        Vector node = path.getCurrent();
        // A node counts as reached within three quarters of a step. At speed 2 the limit is 1.5: a
        // node 1.4 away is jumped to, one 1.6 away is steered towards. At speed 0 only a node at
        // the exact position counts.
        if (distance(position, node) > 3 * speed / 4) break;
        // Close enough to step onto: jump there and aim at the next node.
        setPosition(node);
        path++;
        setModified(PATH);
    }
    setDirectionTo(path.getCurrent());
}

void Object::applyAcceleration() {
    // Without this return, setVelocity would rebuild speed and direction on each call: an object
    // at speed 0 would lose the direction it faces, and both flags would be raised with nothing
    // changed.
    if (acceleration == Vector(0, 0)) return;
    setVelocity(getVelocity() + acceleration);
}

// Starts a search that the PathManager steps later; the result arrives in eventHandler. An earlier
// search is dropped first, so an object has at most one pending. A PathFind that could not set up
// its grid is still registered and answers NO_PATH on its first step.
void Object::pathTo(Vector target) {
    dropPathFind();
    path_find = new (std::nothrow) PathFind(this, position, target);
    if (!path_find) {
        log().writeLog("Object::pathTo(): Error! Unable to allocate memory for PathFind.");
        return;
    }
    PathManager::getInstance().registerPath(path_find);
    if (follow_path) {
        // Set directly because setFollowPath would turn the object towards the current node of the
        // old path, which is still stored.
        follow_path = false;
        setModified(FOLLOW_PATH);
    }
    setAvoidCollisions(true);
}

// The goal cell comes from the target's position at this moment and does not follow later moves.
// Setting the target lets the search end as soon as this object's box would touch the target's box
// placed at that cell. A null target changes nothing.
void Object::pathTo(Object* p_target) {
    if (!p_target) return;
    pathTo(p_target->getPosition());
    if (path_find)
        path_find->setTarget(p_target);
    else
        log().writeLog("Object::pathTo(): path find not allocated!");
}

// Writes "ALL" attributes, those modified (empty attr), or those named as tokens ending in a
// comma. "BOX,POSITION," selects both, while "BOX,POSITION" selects only the box, because the
// token searched for includes the comma.
std::string Object::serialize(std::string attr) {
    log().writeLog(20, "Object::serialize(): attr is '%s'", attr.c_str());
    const bool all = attr == "ALL";
    if (!attr.empty() && !all && attr.back() != ',')
        log().writeLog("Object::serialize(): Warning! Attribute '%s' missing trailing ','",
                       attr.c_str());

    auto selected = [&](ObjectAttribute a, const char* token) {
        if (all) return true;
        if (attr.empty()) return isModified(a);
        return attr.find(token) != std::string::npos;
    };

    std::string text;
    auto write = [&](ObjectAttribute a, const char* token, const std::string& items) {
        if (!selected(a, token)) return false;
        text += items;
        // Cleared in all three modes, so an attribute written by name or through "ALL" is not
        // repeated by the next serialize("") unless it changes again.
        modified[a] = false;
        return true;
    };

    write(ID, "ID,", item("id", qs::toString(id)));
    write(ACTIVE, "ACTIVE,", item("is_active", qs::toString(is_active)));
    write(VISIBLE, "VISIBLE,", item("is_visible", qs::toString(is_visible)));
    // Tested here so the list is built only when wanted. The flag is still raised at this point,
    // so the same test inside write passes again.
    if (selected(EVENTS, "EVENTS,")) {
        std::string items = item("event_count", qs::toString(event_count));
        for (int i = 0; i < event_count; i++) {
            std::string key = "event_name[" + qs::toString(i) + "]";
            items += item(key.c_str(), event_name[i]);
        }
        write(EVENTS, "EVENTS,", items);
    }
    write(BOX, "BOX,",
          item("box-corner-x", qs::toString(box.getCorner().getX())) +
              item("box-corner-y", qs::toString(box.getCorner().getY())) +
              item("box-horizontal", qs::toString(box.getHorizontal())) +
              item("box-vertical", qs::toString(box.getVertical())));
    write(POSITION, "POSITION,",
          item("pos-x", qs::toString(position.getX())) +
              item("pos-y", qs::toString(position.getY())));
    write(TYPE, "TYPE,", item("type", type));
    // The animation writes its items only when it has changed itself.
    if (selected(ANIMATION, "ANIMATION,")) write(ANIMATION, "ANIMATION,", animation.serialize(""));
    write(ALTITUDE, "ALTITUDE,", item("altitude", qs::toString(altitude)));
    write(SOLIDNESS, "SOLIDNESS,", item("solidness", qs::toString(static_cast<int>(solidness))));
    write(NO_SOFT, "NO_SOFT,", item("no_soft", qs::toString(no_soft)));
    write(DIRECTION, "DIRECTION,",
          item("x_direction", qs::toString(direction.getX())) +
              item("y_direction", qs::toString(direction.getY())));
    write(SPEED, "SPEED,", item("speed", qs::toString(speed)));
    write(ACCELERATION, "ACCELERATION,",
          item("x_acceleration", qs::toString(acceleration.getX())) +
              item("y_acceleration", qs::toString(acceleration.getY())));
    write(SHAPE, "SHAPE,",
          item("shape", qs::toString(static_cast<int>(shape.getType()))) +
              item("size", qs::toString(shape.getSize())) +
              item("color", qs::toString(shape.getColor())) +
              item("opacity", qs::toString(static_cast<int>(shape.getTransparency()))));
    write(FOLLOW_PATH, "FOLLOW_PATH,", item("follow_path", qs::toString(follow_path)));
    write(PATH, "PATH,",
          item("path", qs::toString(path)) + item("path_index", qs::toString(path.getIndex())));
    write(AVOID_COLLISIONS, "AVOID_COLLISIONS,",
          item("avoid_collisions", qs::toString(avoid_collisions)));
    return text;
}

// Applies the items present in the text and leaves attributes without an item alone. Values go
// through the setters, so range checks and scene graph updates apply and the attributes set this
// way count as modified again. A refused value is skipped and the result is still 0.
int Object::deserialize(std::string str) {
    // Empty text would make the reader look keys up among the items of an earlier text.
    if (str.empty()) return 0;

    // Hands the text to the reader once; the lookups below pass an empty text and search the items
    // kept from this call.
    match(str, "");
    auto value = [](const std::string& key) { return match("", key); };
    // Only the exact text "true" counts as true; any other value present, such as "1", sets the
    // flag to false.
    auto flag = [](const std::string& v) { return v == "true"; };
    LogManager& lm = log();
    std::string v;

    if (!(v = value("id")).empty()) {
        int new_id = leadingInt(v);
        lm.writeLog(20, "Object::deserialize(): id is %d", new_id);
        setId(new_id);
    }
    if (!(v = value("is_active")).empty()) {
        lm.writeLog(20, "Object::deserialize(): is_active is %s", v.c_str());
        setActive(flag(v));
    }
    if (!(v = value("is_visible")).empty()) {
        lm.writeLog(20, "Object::deserialize(): is_visible is %s", v.c_str());
        setVisible(flag(v));
    }
    if (!(v = value("event_count")).empty()) {
        int count = leadingInt(v);
        lm.writeLog(20, "Object::deserialize(): event_count is %d", count);
        std::vector<std::string> names(event_name);
        // The received list replaces the present one. Without an event_count item the
        // registrations stay; with a count of 0 they are all withdrawn.
        for (auto it = names.rbegin(); it != names.rend(); ++it) unregisterInterest(*it);
        // No more than MAX_OBJ_EVENTS can be held; later keys would all be refused.
        if (count > MAX_OBJ_EVENTS) count = MAX_OBJ_EVENTS;
        for (int i = 0; i < count; i++) {
            std::string name = value("event_name[" + qs::toString(i) + "]");
            if (name.empty()) continue;
            lm.writeLog(20, "Object::deserialize(): event_name[%d] is '%s'", i, name.c_str());
            registerInterest(name);
        }
    }

    const char* box_keys[4] = {"box-corner-x", "box-corner-y", "box-horizontal", "box-vertical"};
    float box_values[4] = {0, 0, 0, 0};
    int box_found = 0;
    for (int i = 0; i < 4; i++) {
        if ((v = value(box_keys[i])).empty()) continue;
        box_values[i] = leadingFloat(v);
        lm.writeLog(20, "Object::deserialize(): %s is %d", box_keys[i], heldInt(box_values[i]));
        box_found++;
    }
    // All four parts are needed, since a box built from fewer would take 0 for the rest.
    if (box_found == 4)
        setBox(Box(Vector(box_values[0], box_values[1]), box_values[2], box_values[3]));
    else
        lm.writeLog(20, "Object::deserialize(): box not complete, so ignoring.");

    std::string pos_x = value("pos-x");
    std::string pos_y = value("pos-y");
    if (!pos_x.empty())
        lm.writeLog(20, "Object::deserialize(): pos-x is %.2f",
                    static_cast<double>(leadingFloat(pos_x)));
    if (!pos_y.empty())
        lm.writeLog(20, "Object::deserialize(): pos-y is %.2f",
                    static_cast<double>(leadingFloat(pos_y)));
    if (!pos_x.empty() && !pos_y.empty())
        setPosition(Vector(leadingFloat(pos_x), leadingFloat(pos_y)));
    else
        lm.writeLog(20, "Object::deserialize(): position not complete, so ignoring.");

    if (!(v = value("type")).empty()) {
        lm.writeLog(20, "Object::deserialize(): type is %s", v.c_str());
        setType(v);
    }

    // The animation parses the same text again, so the keys below are still there.
    animation.deserialize(str);

    if (!(v = value("altitude")).empty()) {
        int new_altitude = leadingInt(v);
        lm.writeLog(20, "Object::deserialize(): altitude is %d", new_altitude);
        setAltitude(new_altitude);
    }
    if (!(v = value("solidness")).empty()) {
        int new_solidness = leadingInt(v);
        lm.writeLog(20, "Object::deserialize(): solidness is %d", new_solidness);
        setSolidness(static_cast<Solidness>(new_solidness));
    }
    if (!(v = value("no_soft")).empty()) {
        lm.writeLog(20, "Object::deserialize(): no_soft is %s", v.c_str());
        setNoSoft(flag(v));
    }
    if (!(v = value("x_direction")).empty()) {
        float x = leadingFloat(v);
        lm.writeLog(20, "Object::deserialize(): x_direction is %.2f", static_cast<double>(x));
        // The x part is stored as it came, beside the old y, and waits for the y item below to
        // complete the pair.
        setDirection(Vector(x, direction.getY()));
    }
    if (!(v = value("y_direction")).empty()) {
        float y = leadingFloat(v);
        lm.writeLog(20, "Object::deserialize(): y_direction is %.2f", static_cast<double>(y));
        // Normalizes the pair and takes its length as the speed, so (3, 4) gives speed 5 and
        // direction (0.6, 0.8). The speed item has to be read after this, or its value would be
        // overwritten.
        setVelocity(Vector(direction.getX(), y));
    }
    if (!(v = value("speed")).empty()) {
        float new_speed = leadingFloat(v);
        lm.writeLog(20, "Object::deserialize(): speed is %.2f", static_cast<double>(new_speed));
        setSpeed(new_speed);
    }
    if (!(v = value("x_acceleration")).empty()) {
        float x = leadingFloat(v);
        lm.writeLog(20, "Object::deserialize(): x_acceleration is %.2f", static_cast<double>(x));
        setAcceleration(Vector(x, acceleration.getY()));
    }
    if (!(v = value("y_acceleration")).empty()) {
        float y = leadingFloat(v);
        lm.writeLog(20, "Object::deserialize(): y_acceleration is %.2f", static_cast<double>(y));
        setAcceleration(Vector(acceleration.getX(), y));
    }

    const char* shape_keys[4] = {"shape", "size", "color", "opacity"};
    std::string shape_values[4];
    int shape_found = 0;
    for (int i = 0; i < 4; i++) {
        if ((shape_values[i] = value(shape_keys[i])).empty()) continue;
        lm.writeLog(20, "Object::deserialize(): %s is '%s'", shape_keys[i],
                    shape_values[i].c_str());
        shape_found++;
    }
    if (shape_found == 4) {
        // Starts from a copy, so an unknown colour text keeps the present colour.
        Shape new_shape = shape;
        new_shape.setType(static_cast<ShapeType>(leadingInt(shape_values[0])));
        new_shape.setSize(leadingFloat(shape_values[1]));
        new_shape.setColor(colorFromText(shape_values[2], new_shape.getColor()));
        // Keeps the low eight bits, so 255 stays 255 and 300 becomes 44.
        new_shape.setTransparency(static_cast<unsigned char>(leadingInt(shape_values[3]) & 0xff));
        setShape(new_shape);
    }

    // The reader's value only shows that the item is present; the nodes come from the raw text,
    // where "1 2" has not become "12".
    if (!value("path").empty()) {
        const std::string rest = trimmed(rawValue(str, "path"));
        std::vector<Vector> nodes;
        // One pass: `at` is where the unread rest of the value starts.
        std::size_t at = 0, bar;
        // Each node must end in a bar: "1 2|3 4|" gives (1, 2) and (3, 4), while "1 2|3 4" gives
        // only (1, 2).
        while ((bar = rest.find('|', at)) != std::string::npos) {
            std::string node = trimmed(rest.substr(at, bar - at));
            std::size_t gap = 0;
            while (gap < node.size() && !isBlank(node[gap])) gap++;
            // A gap of 0 means an empty node, and a gap at the end means a single number. Reading
            // stops there, but the nodes before it are kept and still become the path.
            if (gap == 0 || gap == node.size()) {
                lm.writeLog("Object::deserialize(): malformed node %s.", rest.c_str() + at);
                lm.writeLog("\tNot added.");
                break;
            }
            nodes.push_back(
                Vector(leadingFloat(node.substr(0, gap)), leadingFloat(trimmed(node.substr(gap)))));
            at = bar + 1;
        }
        Path new_path;
        // A new Path has index 0 and setNodes leaves it so, which makes the first node the next
        // one to reach.
        new_path.setNodes(nodes);
        setPath(new_path);
    }
    if (!(v = value("follow_path")).empty()) {
        lm.writeLog(20, "Object::deserialize(): follow_path is %s", v.c_str());
        // Read after position, direction and path on purpose: with nodes left, setFollowPath
        // replaces the direction read above by the aim from the new position at the new path's
        // current node.
        setFollowPath(flag(v));
    }
    if (!(v = value("avoid_collisions")).empty()) {
        lm.writeLog(20, "Object::deserialize(): avoid_collisions is %s", v.c_str());
        setAvoidCollisions(flag(v));
    }
    return 0;
}

} // namespace qs
