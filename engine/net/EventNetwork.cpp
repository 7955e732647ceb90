#include "net/EventNetwork.h"

#include "core/LogManager.h"

namespace qs {

EventNetwork::EventNetwork(int init_label)
    : label(UNDEFINED_NETWORK_LABEL), socket_index(-1), bytes(0) {
    setType(NETWORK_EVENT);
    setLabel(init_label);
}

void EventNetwork::setLabel(int new_label) {
    if (new_label < UNDEFINED_NETWORK_LABEL || new_label > DATA) {
        LogManager::getInstance().writeLog("EventNetwork::setLabel(): Undefined type (%d).",
                                           new_label);
        new_label = UNDEFINED_NETWORK_LABEL;
    }
    label = new_label;
}

} // namespace qs
