#ifndef QS_MANAGER_H
#define QS_MANAGER_H

#include <string>
#include <unordered_map>

#include "core/Event.h"
#include "core/ObjectList.h"

namespace qs {

const int MAX_EVENT_TYPES = 100;

/// Base of every manager: a type name, a started flag, and per event type the
/// objects interested in it.
class Manager {
public:
    Manager();
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    /// Whether objects may register interest in this event type here; the base accepts none.
    virtual bool isValid(std::string event_type) const;
    virtual ~Manager();
    /// Marks the manager started; 0.
    virtual int startUp();
    /// Marks the manager stopped.
    virtual void shutDown();

    std::string getType() const;
    void setType(std::string new_type);
    bool isStarted() const { return is_started; }

    /// Calls the handler of every active object registered for the event's type; returns the count.
    int onEvent(const Event* p_event) const;
    int registerInterest(Object* p_o, std::string event_type);
    int unregisterInterest(Object* p_o, std::string event_type);

    /// While on, every manager gathers the interests withdrawn and takes them out of its
    /// lists together, one pass over each, when it is turned off or before a list changes
    /// otherwise; events never reach a withdrawn interest. On while the world deletes.
    static void deferUnregistering(bool on);

private:
    /// Takes the gathered withdrawals out of the lists and drops the slots left empty.
    void applyUnregistering();

    std::string type;                        ///< the manager's type name
    int event_count;                         ///< event-type slots in use
    std::string event_name[MAX_EVENT_TYPES]; ///< each slot's event type
    ObjectList obj_list[MAX_EVENT_TYPES];    ///< each slot's interested objects
    bool is_started;                         ///< started flag
    /// Per slot, the withdrawals gathered: how many entries of each object are to go.
    std::unordered_map<Object*, int> leaving[MAX_EVENT_TYPES];
    bool has_leaving = false; ///< some slot has withdrawals gathered
};

} // namespace qs

#endif
