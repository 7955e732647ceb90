#ifndef QS_NETWORK_MANAGER_H
#define QS_NETWORK_MANAGER_H

#include <string>

#include "core/Manager.h"

namespace qs {

/// The TCP networking manager. So far it only takes the registrations for the network event
/// types; connections and messages are still to come.
class NetworkManager : public Manager {
public:
    static NetworkManager& getInstance();
    ~NetworkManager() override;

    /// -1 when already started.
    int startUp() override;
    void shutDown() override;
    /// "qs-network", "qs-keyboard-network", "qs-mouse-network" and "qs-custom-network".
    bool isValid(std::string event_type) const override;

private:
    NetworkManager();
};

} // namespace qs

#endif
