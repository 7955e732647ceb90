/*
 * Stamps the event with NUKE_EVENT, the type EnemyBullet's handler compares against.
 */
#include "EventNuke.h"

EventNuke::EventNuke() {
    setType(NUKE_EVENT);
}
