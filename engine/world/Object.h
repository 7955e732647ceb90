#ifndef QS_OBJECT_H
#define QS_OBJECT_H

#include <string>
#include <vector>

#include "core/Box.h"
#include "core/Event.h"
#include "core/Vector.h"
#include "media/Animation.h"
#include "media/Shape.h"
#include "path/Path.h"

namespace qs {

class PathFind;

/// How an object collides: HARD and SOFT objects are solid, SPECTRAL ones never collide.
enum Solidness : int {
    HARD = 0,
    SOFT = 1,
    SPECTRAL = 2,
};

/// The attributes of an object; indexes its modified flags and names its attribute-text tokens.
enum ObjectAttribute : int {
    ID = 0,
    ACTIVE,
    VISIBLE,
    EVENTS,
    BOX,
    POSITION,
    TYPE,
    ANIMATION,
    ALTITUDE,
    SOLIDNESS,
    NO_SOFT,
    SPEED,
    DIRECTION,
    ACCELERATION,
    SHAPE,
    PATH,
    FOLLOW_PATH,
    AVOID_COLLISIONS,
};

const int OBJECT_ATTRIBUTE_COUNT = 18;
const int MAX_ALTITUDE = 4;
const int MAX_OBJ_EVENTS = 100;

/// Base of everything in the world. Constructed with new, it inserts itself into the world
/// manager, which owns and deletes it.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Withdraws every interest, drops a pending path search and leaves the world.
    virtual ~Object();

    /// Sets the position without any collision test; 0 (also when unchanged).
    virtual int setPosition(Vector new_position);
    /// 1 when the event was handled; the base takes path results.
    virtual int eventHandler(const Event* p_event);
    /// Draws the animation, then the shape if it has a type; the animation's result.
    virtual int draw();
    /// Attribute text: "ALL", "" for the modified attributes, or a list of tokens ("POSITION,").
    virtual std::string serialize(std::string attr);
    /// Applies attribute text through the setters; 0.
    virtual int deserialize(std::string str);
    /// Whether any attribute is modified.
    virtual bool isModified() const;
    /// Whether the attribute is modified; false for an index outside the attributes.
    virtual bool isModified(ObjectAttribute attr) const;

    int getId() const { return id; }
    /// Pushes the next id past an explicit one.
    void setId(int new_id);
    std::string getType() const { return type; }
    void setType(std::string new_type);
    bool isActive() const { return is_active; }
    /// 0, or -1 when the world's lists refuse the change.
    int setActive(bool active = true);
    bool isVisible() const { return is_visible; }
    /// 0, or -1 when the world's lists refuse the change.
    int setVisible(bool visible = true);
    /// The box relative to the position.
    Box getBox() const { return box; }
    void setBox(Box new_box);
    Vector getPosition() const { return position; }
    Vector getDirection() const { return direction; }
    /// Stores the direction as given, without normalizing.
    void setDirection(Vector new_direction);
    /// Aims the direction at the target (zero when the target is the position).
    void setDirectionTo(Vector target);
    float getSpeed() const { return speed; }
    void setSpeed(float new_speed);
    /// Direction times speed.
    Vector getVelocity() const;
    /// Speed becomes the magnitude, direction the unit vector.
    void setVelocity(Vector new_velocity);
    Vector getAcceleration() const { return acceleration; }
    void setAcceleration(Vector new_acceleration);
    int getAltitude() const { return altitude; }
    /// 0, or -1 outside 0..MAX_ALTITUDE or when the world's lists refuse it.
    int setAltitude(int new_altitude);
    Solidness getSolidness() const { return solidness; }
    /// 0, or -1 for an unknown solidness or when the world's lists refuse it.
    int setSolidness(Solidness new_solidness);
    /// HARD or SOFT.
    bool isSolid() const;
    bool getNoSoft() const { return no_soft; }
    /// When set, SOFT objects block this object's moves too.
    void setNoSoft(bool new_no_soft = true);
    /// A copy: give a changed one back with setAnimation.
    Animation getAnimation() const { return animation; }
    /// With update_box the box becomes the animation's box.
    void setAnimation(Animation new_animation, bool update_box = true);
    /// Looks the sprite up by label and takes its box; -1 when there is no such sprite.
    int setSprite(std::string sprite_label);
    Shape getShape() const { return shape; }
    void setShape(Shape new_shape);
    Path getPath() const { return path; }
    void setPath(Path new_path);
    bool getFollowPath() const { return follow_path; }
    /// Stores the flag, then aims at the path's current node unless the path is at its end.
    void setFollowPath(bool new_follow_path = true);
    bool getAvoidCollisions() const { return avoid_collisions; }
    /// When set, a HARD object slides along HARD obstacles instead of stopping.
    void setAvoidCollisions(bool new_avoid_collisions = true);
    /// The pending path search, or null.
    PathFind* getPathFind() const { return path_find; }

    /// Routes the registration to the manager of the event type; 0 or -1.
    int registerInterest(std::string event_type);
    /// Withdraws the first registration of the type; 0 or -1.
    int unregisterInterest(std::string event_type);

    /// Position plus velocity.
    Vector predictPosition() const;
    /// Snaps through the path's nodes within reach and aims at the next one.
    void followPathStep();
    /// Adds the acceleration to the velocity.
    void applyAcceleration();
    /// Starts a path search to the position, replacing a pending one.
    void pathTo(Vector target);
    /// Starts a path search to the object, ending where its box is reached.
    void pathTo(Object* p_target);

    /// "id, type, (x,y)".
    std::string toString() const;

protected:
    /// The id the next constructed object takes.
    static int next_id;

private:
    /// The counter's id for a new object; unique once the counter has wrapped.
    static int takeId();
    void dropPathFind();
    void setModified(ObjectAttribute attr) { modified[attr] = true; }

    int id;              ///< identity; need not be unique
    std::string type;    ///< kind; the world lists active objects by type
    bool is_active;      ///< inactive objects are not updated, drawn or sent events
    bool is_visible;     ///< invisible objects are not drawn
    Box box;             ///< extent relative to the position
    Vector position;     ///< world position in cells
    Vector direction;    ///< unit vector, or as given to setDirection
    float speed;         ///< cells per step along direction
    Vector acceleration; ///< added to the velocity every step
    int altitude;        ///< drawing layer 0..MAX_ALTITUDE
    Solidness solidness; ///< HARD, SOFT or SPECTRAL
    Animation animation; ///< what the object draws
    bool no_soft;        ///< SOFT objects block moves too
    int event_count;     ///< names held in event_name
    /// Registered event types, in order; holds event_count names, at most MAX_OBJ_EVENTS.
    /// Grown on demand: most objects register for nothing, and every object pays for its room.
    std::vector<std::string> event_name;
    bool modified[OBJECT_ATTRIBUTE_COUNT]; ///< changed since the attribute text last wrote it
    Shape shape;                           ///< optional marker drawn at the position
    PathFind* path_find;                   ///< pending path search, owned
    Path path;                             ///< the path being followed
    bool follow_path;                      ///< whether path is followed
    bool avoid_collisions;                 ///< slide along HARD obstacles
    // An object the world manager refused at construction is no part of the world: its
    // setters leave the world's lists alone, so it can never slip into them.
    bool in_world;
    friend class SceneGraph;
    // The entries the world's scene graph holds of the object in each of its lists, which it
    // counts here: active, solid, inactive, the type lists together, then each altitude's.
    int scene_entries[4 + MAX_ALTITUDE + 1];
};

} // namespace qs

#endif
