#ifndef QS_MANAGER_H
#define QS_MANAGER_H

#include <string>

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

private:
    std::string type;                        ///< the manager's type name
    int event_count;                         ///< event-type slots in use
    std::string event_name[MAX_EVENT_TYPES]; ///< each slot's event type
    ObjectList obj_list[MAX_EVENT_TYPES];    ///< each slot's interested objects
    bool is_started;                         ///< started flag
};

} // namespace qs

#endif
