/*
 * Builds the collision event, tagging it COLLISION_EVENT in both constructors and storing the
 * object pointers as given.
 */
#include "world/EventCollision.h"

namespace qs {

EventCollision::EventCollision() : position(0, 0), p_obj1(nullptr), p_obj2(nullptr) {
    setType(COLLISION_EVENT);
}

EventCollision::EventCollision(Object* p_o1, Object* p_o2, Vector p)
    : position(p), p_obj1(p_o1), p_obj2(p_o2) {
    setType(COLLISION_EVENT);
}

} // namespace qs
