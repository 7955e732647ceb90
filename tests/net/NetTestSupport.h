#ifndef QS_NET_TEST_SUPPORT_H
#define QS_NET_TEST_SUPPORT_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/EventNetwork.h"
#include "world/Object.h"

// Helpers of the network tests. Every peer is on the loopback address.
namespace nettest {

const char* const LOOPBACK = "127.0.0.1";

/// A framed message: the 4-byte little-endian length counting itself, then the payload.
std::string frame(const std::string& payload);
/// A message of `length` bytes in all, prefix included, its payload a pattern from `seed`.
std::string message(int length, int seed = 0);

/// Makes the network manager a server on a free port and returns the port.
int serve();

/// A receive buffer as small as a stock machine might give, far below the longest message.
const int SMALL_RECEIVE_BUFFER = 32 * 1024;
/// Gives the listening socket, and so every connection it accepts from now on, the small
/// receive buffer; what the system made of it (Linux doubles it for its bookkeeping).
int shrinkReceiveBuffer();

/// Accepts a pending connection, waiting at most 2 s for one; its index, or -1.
int acceptPeer();
/// Waits at most 2 s until the connection has `count` bytes waiting; whether it has.
bool waitForBytes(int sock_index, std::uint32_t count);

/// The log so far, prefixes stripped.
std::vector<std::string> log();
/// How many lines of the log start with `prefix`.
int countLines(const std::vector<std::string>& lines, const std::string& prefix);

/// One network event as seen by a handler.
struct Seen {
    int label;
    int socket_index;
    int bytes;
    bool operator==(const Seen& other) const {
        return label == other.label && socket_index == other.socket_index && bytes == other.bytes;
    }
};
std::ostream& operator<<(std::ostream& out, const Seen& seen);

/// Registers for network events and records them; on DATA it reads the whole message when
/// `read` is set, keeping what it read, and then calls `on_message`.
class Recorder : public qs::Object {
public:
    explicit Recorder(bool read = true);
    int eventHandler(const qs::Event* p_e) override;

    bool read;
    std::vector<Seen> seen;
    std::vector<std::string> messages;
    std::function<void(const qs::EventNetwork&)> on_event;
    std::function<void(int sock_index, const std::string&)> on_message;
};

/// A game's server object for the loop tests: records and reads like Recorder, sends every
/// message back when `echo` is set, closes connections whose peer has gone (a peek finds
/// the end) at each step, and ends the game once `done` holds or after `max_steps` steps.
class LoopServer : public Recorder {
public:
    LoopServer(std::function<bool(int step)> done, int max_steps, bool read = true);
    int eventHandler(const qs::Event* p_e) override;

    bool echo = true;
    int steps = 0;
    int peers_gone = 0;
    std::function<void(int step)> on_step;

private:
    std::function<bool(int)> done;
    int max_steps;
};

/// A plain client socket of the test itself, blocking.
class RawPeer {
public:
    /// Connects to the loopback address at the port; check connected().
    explicit RawPeer(int port);
    ~RawPeer();
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    bool connected() const { return fd >= 0; }
    /// Sends all of it; false when the connection failed.
    bool sendAll(const std::string& bytes);
    /// Receives exactly `count` bytes, waiting at most `timeout_ms`; what arrived.
    std::string receive(std::size_t count, int timeout_ms = 5000);
    /// Whether the engine has closed its end (waits at most `timeout_ms` for it); reads and
    /// drops what the engine sent meanwhile.
    bool closedByEngine(int timeout_ms = 5000);
    void close();
    /// Closes with a reset instead of an orderly end.
    void reset();

private:
    int fd;
};

/// A Python 3 peer script from this folder, run as a separate process.
class PeerProcess {
public:
    PeerProcess(const std::string& script, const std::vector<std::string>& args);
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    /// False once the process has ended; its exit status is then in status().
    bool running();
    /// Waits at most `timeout_ms` for the end; the exit status, or -1 if still running.
    int wait(int timeout_ms);
    int status() const { return exit_status; }

private:
    int pid;
    int exit_status;
};

/// Waits at most `timeout_ms` for a file to hold a whole line and returns it.
std::string waitForLine(const std::string& path, int timeout_ms = 10000);

} // namespace nettest

#endif
