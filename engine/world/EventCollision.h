#ifndef QS_EVENT_COLLISION_H
#define QS_EVENT_COLLISION_H

#include "core/Event.h"
#include "core/Vector.h"

namespace qs {

class Object;

/// Sent by a move to the moving object and to each solid object it meets.
class EventCollision : public Event {
public:
    /// Both objects null, position (0,0).
    EventCollision();
    EventCollision(Object* p_o1, Object* p_o2, Vector p);

    /// The moving object.
    Object* getObject1() const { return p_obj1; }
    void setObject1(Object* p_new_o1) { p_obj1 = p_new_o1; }
    /// The object met.
    Object* getObject2() const { return p_obj2; }
    void setObject2(Object* p_new_o2) { p_obj2 = p_new_o2; }
    /// Where the moving object was moving to.
    Vector getPosition() const { return position; }
    void setPosition(Vector new_position) { position = new_position; }

private:
    Vector position; ///< where the mover was moving to
    Object* p_obj1;  ///< the moving object; not owned
    Object* p_obj2;  ///< the object met; not owned
};

} // namespace qs

#endif
