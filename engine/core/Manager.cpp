/*
 * Keeps, for each event type a manager accepts, the list of objects that want it, and delivers
 * events to them. Names, object lists and pending withdrawals share one slot index, and the first
 * event_count slots are the ones in use. Withdrawals normally take effect at once; while deferring
 * is on they are only counted per object, onEvent leaves those entries out, and applyUnregistering
 * later removes them in one pass.
 */
#include "core/Manager.h"

#include <utility>
#include <vector>

#include "core/LogManager.h"
#include "world/Object.h"

namespace qs {

namespace {

// One switch for all managers, not one for each.
bool deferring = false;
// The managers with withdrawals gathered, each once.
std::vector<Manager*>& managersLeaving() {
    static std::vector<Manager*> managers;
    return managers;
}

// Takes out of `list` the first entries of each object, as many as `left` counts for it (and
// uses those counts up), as one removal after another would take them.
void removeWithdrawn(ObjectList& list, std::unordered_map<Object*, int>& left) {
    list.removeIf([&left](Object* p_o) {
        auto it = left.find(p_o);
        // With a count of 2 and three entries of one object, the first two go as the count falls
        // to 0; the third fails the test and stays.
        return it != left.end() && it->second-- > 0;
    });
}

} // namespace

Manager::Manager() : type("Manager"), event_count(0), is_started(false) {}

Manager::~Manager() {
    is_started = false;
}

bool Manager::isValid(std::string) const {
    return false;
}

// A second start only logs a warning and still returns 0, so a derived manager that wants to
// refuse it has to check isStarted itself, as GameManager does.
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
        ObjectList listeners = obj_list[i];
        if (!leaving[i].empty()) {
            // Works on a copy because removeWithdrawn uses the counts up, and applyUnregistering
            // still needs them for the real list.
            std::unordered_map<Object*, int> left = leaving[i];
            removeWithdrawn(listeners, left);
        }
        int called = 0;
        for (int j = 0; j < listeners.getCount(); j++) {
            Object* p_o = listeners[j];
            // Asked just before each call, so an object that an earlier handler made inactive is
            // passed over. The copied list holds plain pointers, so its objects must outlive the
            // delivery.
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
    // Done before the search because it can move slots, and because it frees emptied ones before
    // the test for a full table.
    applyUnregistering();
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
    // A slot past the end can still hold the objects it had before its list was copied down, so it
    // is emptied before reuse.
    obj_list[event_count].clear();
    if (obj_list[event_count].insert(p_o) != 0) return -1;
    event_count++;
    return 0;
}

int Manager::unregisterInterest(Object* p_o, std::string event_type) {
    // The shift below moves names and lists but not the leaving counts, so those have to be empty
    // by then.
    if (!deferring) applyUnregistering();
    for (int i = 0; i < event_count; i++) {
        if (event_name[i] != event_type) continue;
        if (deferring) {
            // The object holds the registration it withdraws, so the entry is there.
            leaving[i][p_o]++;
            if (!has_leaving) managersLeaving().push_back(this);
            has_leaving = true;
            return 0;
        }
        if (obj_list[i].remove(p_o) != 0) return -1;
        // Closes the gap in order: with a, b and c in use, emptying b leaves a and c and a count
        // of 2.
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

// The switch is a flag, not a depth, so the first call with false ends the deferral however often
// it was turned on. Managers with withdrawals pending must live until then.
void Manager::deferUnregistering(bool on) {
    deferring = on;
    if (on) return;
    std::vector<Manager*> managers;
    managers.swap(managersLeaving());
    for (Manager* p_manager : managers) p_manager->applyUnregistering();
}

void Manager::applyUnregistering() {
    // A manager can be listed twice, when a registration applied its withdrawals early and more
    // followed; the second call ends here.
    if (!has_leaving) return;
    has_leaving = false;
    int kept = 0;
    for (int i = 0; i < event_count; i++) {
        std::unordered_map<Object*, int>& left = leaving[i];
        if (!left.empty()) {
            removeWithdrawn(obj_list[i], left);
            left.clear();
        }
        if (obj_list[i].isEmpty()) continue;
        // `kept` never passes `i`, so a slot is moved only onto one already dealt with. If slot 1
        // of three empties, slot 2 moves to 1 and the count becomes 2.
        if (kept != i) {
            event_name[kept] = std::move(event_name[i]);
            obj_list[kept] = obj_list[i];
        }
        kept++;
    }
    event_count = kept;
}

} // namespace qs
