#ifndef QS_PLATFORM_H
#define QS_PLATFORM_H

#include <cstdint>
#include <string>

// The one place that talks to the operating system.
namespace qs {
namespace platform {

/// Asks for a timer resolution of `ms` milliseconds; false when refused.
bool beginTimerPeriod(int ms);
/// Returns a resolution asked for with beginTimerPeriod; false when refused.
bool endTimerPeriod(int ms);

/// Sleeps whole milliseconds, never less; nothing for 0 or less.
void sleepMilliseconds(int ms);
/// Sleeps microseconds, never less; nothing for 0 or less.
void sleepMicroseconds(long long us);

/// A monotonic reading in microseconds at millisecond resolution, wrapping at 2^32.
std::uint32_t clockMicroseconds();

/// Simulated time for tests of timing: while on, the clock reads a counter that only
/// advanceSimulatedTime and the sleeps move; each sleep takes `oversleep_us` longer than asked.
void simulateTime(bool on, std::uint32_t start_us = 0);
void advanceSimulatedTime(long long us);
void setSimulatedOversleep(long long oversleep_us);

/// The current working directory, or "" when it does not fit in `max_length` characters.
std::string workingDirectory(std::size_t max_length);

/// Whether `path` names a regular file (links followed) that this process may read. Readers
/// of a directory, a FIFO or a device can wait or read for ever.
bool isReadableFile(const std::string& path);

// Sockets: IPv4 TCP over the system's socket interface. A failed call leaves its error code
// for lastSocketError, as the system's own socket library would.

/// Starts the socket library: 0, or the error code. There is nothing to start here.
int startSockets();
/// The code of the last failed socket call: a system error number, or a resolver code below 0.
int lastSocketError();
/// The system's text for a socket error code, "" when it has none.
std::string socketErrorText(int code);
/// Whether a code only says that the call would have had to wait.
bool isWouldBlock(int code);

/// A resolved address, opaque outside the platform layer.
struct SocketAddress {
    int family = 0;
    int type = 0;
    int protocol = 0;
    unsigned length = 0;
    alignas(8) unsigned char data[128] = {};
};

/// The first IPv4 stream address for a host and a port (or service) text; false on failure.
bool resolve(const std::string& host, const std::string& port, SocketAddress& address);
/// A new socket of the address's family, type and protocol, or -1.
int openSocket(const SocketAddress& address);
/// A new IPv4 TCP stream socket, or -1.
int openTcpSocket();
/// Connects, waiting until it is made or fails.
bool connectSocket(int sock, const SocketAddress& address);
/// Binds to every local address at the port, letting a restarted server take it again at once.
bool bindAnyAddress(int sock, int port);
bool listenSocket(int sock, int backlog);
bool setNonBlocking(int sock);
/// Asks for a receive buffer of `bytes` (the system may give more, or less up to its limit).
bool setReceiveBuffer(int sock, int bytes);
/// The receive buffer the system gave the socket, in bytes, or -1.
int receiveBuffer(int sock);
/// Sends small writes at once instead of holding them until earlier ones are acknowledged.
bool setNoDelay(int sock);
/// The socket's local port, or -1.
int localPort(int sock);
/// Takes one pending connection: its descriptor, or -1 (isWouldBlock when none is pending).
int acceptSocket(int sock);
/// Bytes waiting to be read, or -1.
long pendingBytes(int sock);
/// One receive of up to `bytes` that never waits; peek leaves them waiting. The count, 0 when
/// the peer has closed, -1 on failure (isWouldBlock when nothing is waiting).
int receiveBytes(int sock, void* buffer, int bytes, bool peek);
/// One send of up to `bytes` that never waits for room; the count sent, or -1 (isWouldBlock
/// when there was no room at all). A closed peer is an error, never a signal.
int sendBytes(int sock, const void* buffer, int bytes);
bool closeSocket(int sock);

} // namespace platform
} // namespace qs

#endif
