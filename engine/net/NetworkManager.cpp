/*
 * Provides the single manager that accepts four network event types and refuses others with a log
 * line. Starting and stopping go through the Manager base, and the started state kept there guards
 * against a second start.
 */
#include "net/NetworkManager.h"

#include "core/LogManager.h"

namespace qs {

NetworkManager::NetworkManager() {
    setType("NetworkManager");
}

NetworkManager::~NetworkManager() {}

NetworkManager& NetworkManager::getInstance() {
    // Built on the first call and shared by every later one, since the constructor is private.
    static NetworkManager network_manager;
    return network_manager;
}

int NetworkManager::startUp() {
    if (isStarted()) {
        std::string type = getType();
        LogManager::getInstance().writeLog("%s::startup(): Warning! %s already started.",
                                           type.c_str(), type.c_str());
        // Returning here keeps Manager::startUp() from running again on a started manager.
        return -1;
    }
    Manager::startUp();
    LogManager::getInstance().writeLog(5, "NetworkManager::startUp(): successfully started.");
    return 0;
}

void NetworkManager::shutDown() {
    Manager::shutDown();
    LogManager::getInstance().writeLog(5, "NetworkManager::shutDown(): successfully stopped.");
}

bool NetworkManager::isValid(std::string event_type) const {
    // The match is on the exact, case-sensitive string.
    if (event_type == NETWORK_EVENT || event_type == KEYBOARD_NETWORK_EVENT ||
        event_type == MOUSE_NETWORK_EVENT || event_type == CUSTOM_NETWORK_EVENT)
        return true;
    LogManager::getInstance().writeLog(
        "NetworkManager::isValid(): Error! NetworkManager does not handle %s.", event_type.c_str());
    return false;
}

} // namespace qs
