#ifndef QS_EVENT_NETWORK_H
#define QS_EVENT_NETWORK_H

#include "core/Event.h"

namespace qs {

/// What happened on a connection.
enum NetworkEventLabel {
    UNDEFINED_NETWORK_LABEL = -1,
    ACCEPT,  ///< a connection was accepted
    CONNECT, ///< a connection out was made
    CLOSE,   ///< a connection is being closed; its index is still valid during the event
    DATA,    ///< a whole message is waiting
};

/// Sent by the network manager to the objects registered for "qs-network".
class EventNetwork : public Event {
public:
    explicit EventNetwork(int init_label = UNDEFINED_NETWORK_LABEL);

    /// A NetworkEventLabel; any other value is logged and stored as UNDEFINED_NETWORK_LABEL.
    void setLabel(int new_label);
    int getLabel() const { return label; }
    void setSocketIndex(int new_socket_index) { socket_index = new_socket_index; }
    int getSocketIndex() const { return socket_index; }
    void setBytes(int new_bytes) { bytes = new_bytes; }
    /// For DATA, the length of the waiting message, its prefix included; else 0.
    int getBytes() const { return bytes; }

private:
    int label;        ///< a NetworkEventLabel
    int socket_index; ///< the connection concerned, -1 when none
    int bytes;        ///< for DATA the message length, else 0
};

} // namespace qs

#endif
