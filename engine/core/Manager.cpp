/*
 * Keeps, for each event type, the list of objects that want it, and delivers events to them.
 * event_name and obj_list run in parallel: the first event_count slots are in use, each with a
 * distinct type and at least one object. registerInterest opens a slot for a new type,
 * unregisterInterest closes it when its last object leaves, and onEvent looks the slot up. The
 * virtual isValid decides which types are accepted.
 */
#include "core/Manager.h"

#include <utility>

#include "core/LogManager.h"
#include "world/Object.h"

namespace qs {

Manager::Manager() : type("Manager"), event_count(0), is_started(false) {}

Manager::~Manager() {
    is_started = false;
}

bool Manager::isValid(std::string) const {
    return false;
}

// A repeated start only logs a warning: the flag stays set and the result is still 0.
int Manager::startUp() {
    if (is_started)
        LogManager::getInstance().writeLog(1, "Manager::startUp(): Warning! %s already started.",
                                           type.c_str());
    is_started = true;
    return 0;
}

void Manager::shutDown() {
    if (!is_started)
        LogManager::getInstance().writeLog(1, "Manager::shutDown(): Warning! %s not started.",
                                           type.c_str());
    is_started = false;
}

std::string Manager::getType() const {
    return type;
}

void Manager::setType(std::string new_type) {
    type = std::move(new_type);
}

int Manager::onEvent(const Event* p_event) const {
    const std::string event_type = p_event->getType();
    if (event_type == UNDEFINED_EVENT) {
        LogManager::getInstance().writeLog(
            1, "Manager(%s)::onEvent(): Warning! Event type %s is undefined.", type.c_str(),
            event_type.c_str());
        return 0;
    }
    if (!isValid(event_type)) {
        LogManager::getInstance().writeLog(
            1, "Manager(%s)::onEvent(): Error! Event type %s not valid.", type.c_str(),
            event_type.c_str());
        return 0;
    }
    for (int i = 0; i < event_count; i++) {
        if (event_name[i] != event_type) continue;
        // A copy, so handlers may register or unregister while the event is delivered.
        const ObjectList listeners = obj_list[i];
        int called = 0;
        for (int j = 0; j < listeners.getCount(); j++) {
            Object* p_o = listeners[j];
            // Checked at the object's turn, so one made inactive by an earlier handler is skipped.
            if (p_o->isActive()) {
                p_o->eventHandler(p_event);
                called++;
            }
        }
        // A type has one slot. Handlers that emptied it and registered again opened a new one
        // further on, whose objects must not get this event too.
        return called;
    }
    return 0;
}

int Manager::registerInterest(Object* p_o, std::string event_type) {
    if (!isValid(event_type)) {
        LogManager::getInstance().writeLog(
            "Manager(%s)::registerInterest(): Event '%s' not valid for this Manager", type.c_str(),
            event_type.c_str());
        return -1;
    }
    for (int i = 0; i < event_count; i++)
        if (event_name[i] == event_type) return obj_list[i].insert(p_o);
    if (event_count == MAX_EVENT_TYPES) return -1;
    event_name[event_count] = event_type;
    // The slot may still hold pointers from earlier use. With types A and B in slots 0 and 1,
    // dropping A copies B's list to slot 0 and leaves the old one in slot 1.
    obj_list[event_count].clear();
    if (obj_list[event_count].insert(p_o) != 0) return -1;
    // Counted only after the insert succeeds, so a null object does not leave an empty slot in
    // use.
    event_count++;
    return 0;
}

int Manager::unregisterInterest(Object* p_o, std::string event_type) {
    for (int i = 0; i < event_count; i++) {
        if (event_name[i] != event_type) continue;
        // Takes out one registration; an object registered twice stays interested until it is
        // removed again.
        if (obj_list[i].remove(p_o) != 0) return -1;
        if (obj_list[i].isEmpty()) {
            for (int j = i; j < event_count - 1; j++) {
                event_name[j] = event_name[j + 1];
                obj_list[j] = obj_list[j + 1];
            }
            event_count--;
        }
        return 0;
    }
    return -1;
}

} // namespace qs
