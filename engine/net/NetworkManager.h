#ifndef QS_NETWORK_MANAGER_H
#define QS_NETWORK_MANAGER_H

#include <cstdint>
#include <string>
#include <vector>

#include "core/Manager.h"

namespace qs {

/// The port a game may serve on; the engine itself never reads it.
const std::string DEFAULT_PORT = "9876";
/// A message begins with its length: 4 bytes, little-endian, counting themselves.
const int MESSAGE_PREFIX_BYTES = 4;
/// The longest message taken, prefix included. A connection that announces a longer one, or
/// one shorter than its prefix, is closed: no handler could ever read it as one message.
const int MAX_MESSAGE_BYTES = 256 * 1024;

/// TCP over IPv4: one listening socket (the server role) and any number of connections,
/// each known by its index in the connection list. Whole length-prefixed messages, new
/// connections and closing ones reach the objects registered for "qs-network" as EventNetwork.
class NetworkManager : public Manager {
public:
    static NetworkManager& getInstance();
    ~NetworkManager() override;

    /// Starts the socket library; -1 when already started, 1 when the library fails, else 0.
    int startUp() override;
    /// Closes every connection, each with its CLOSE event; the listening socket stays.
    void shutDown() override;
    /// "qs-network", "qs-keyboard-network", "qs-mouse-network" and "qs-custom-network".
    bool isValid(std::string event_type) const override;

    /// Opens (true) or closes (false) the listening socket at the port; 0, or -1 on failure.
    int setServer(bool server, std::string port);
    /// Takes one pending connection without waiting: its index, -1 when none (or at the
    /// limit), -2 when not a server or on failure.
    int accept();
    /// Connects out, waiting until done; the new index or -1. No limit applies.
    int connect(std::string host, std::string port);
    /// Closes a connection; later indices drop by one. 0, or -1 when out of range.
    int close(int sock_index);
    /// Closes every connection, the first each time; the sum of the close results.
    int closeAll();
    bool isConnected(int sock_index) const;
    /// Bytes waiting on a connection, those the engine holds included; all bits set when not
    /// connected or on failure.
    std::uint32_t isData(int sock_index) const;
    /// One receive of up to `bytes` that never waits, from what the engine holds first; peek
    /// leaves them waiting. The count, 0 when the peer has closed, -1 when nothing is waiting
    /// or on failure.
    int receive(void* buffer, int bytes, bool peek, int sock_index);
    /// Sends the buffer as it is (the caller writes the length prefix), never waiting for
    /// room: 0, or -1 when it failed or the connection took only part of it (or none).
    int send(const void* buffer, int bytes, int sock_index);
    /// Sends DATA when the connection's first waiting message is whole: 1, 0 when it is not,
    /// -1 on failure, or when its length is refused or its peer has gone in the middle of it
    /// (the connection is then closed).
    int genDataEvents(int sock_index);
    /// The lowest index with bytes waiting, or -1.
    int findDataSocket() const;
    /// The listening descriptor for -1, a connection's for its index, else -1.
    int getSocket(int sock_index) const;
    int getNumConnections() const { return static_cast<int>(m_connected_socks.size()); }
    bool isServer() const { return m_unconnected_sock != -1; }
    /// The most connections accept keeps.
    int getMaxConnections() const { return m_max_connections; }
    void setMaxConnections(int new_max_connections);

private:
    /// The bytes taken off a connection and not yet received by the game: its first waiting
    /// message, and what came after it, up to one longest message in all.
    struct Inbox {
        std::vector<char> bytes; ///< MAX_MESSAGE_BYTES once anything came; held: [start, end)
        std::size_t start = 0;
        std::size_t end = 0;
        bool ended = false; ///< the peer has closed or reset its end: no more will come
        std::size_t held() const { return end - start; }
        /// Whether the first message is not whole yet and may still grow.
        bool wantsMore() const;
        /// How many bytes the next receive into the inbox asks for.
        std::size_t toRead() const;
    };

    NetworkManager();
    void append(int sock);
    /// Moves waiting bytes into the connection's inbox until its first message is whole or
    /// none are left: 0, or -1 on a failed receive. Marks the inbox ended once the peer's end
    /// is met, by a receive of 0 or a failed one.
    int take(int sock_index);

    int m_unconnected_sock;             ///< the listening socket, -1 when not a server
    std::vector<int> m_connected_socks; ///< the connections; the position is the index
    int m_max_connections;              ///< the most connections accept keeps
    std::vector<Inbox> m_inboxes;       ///< each connection's inbox, by socket index
};

/// A termination-signal handler: shuts the network and game managers down and exits with
/// the signal number. Nothing installs it.
void cleanUp(int sig);

} // namespace qs

#endif
