#include "core/Platform.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>

#include <arpa/inet.h>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>

namespace qs {
namespace platform {

namespace {

struct Simulation {
    bool on = false;
    std::uint32_t now_us = 0;
    long long oversleep_us = 0;
};

Simulation simulation;

const long long NS_PER_S = 1000000000LL;

// The timer slack in force before beginTimerPeriod, -1 while none is saved.
long saved_slack = -1;

// How late the kernel wakes a sleeper, learned from past sleeps. The loop's clock counts whole
// milliseconds, so it cannot see this lateness and cannot take it off the next step: it would
// lengthen every step. A sleep therefore wakes this much early and waits out the rest itself.
long long wake_latency_ns = 100000;
// Waiting a little longer than the latency keeps the wake before the deadline most of the time.
const long long WAKE_GUARD_NS = 20000;
// One stall must not make every later sleep wait long.
const long long MAX_WAKE_LATENCY_NS = 1000000;

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * NS_PER_S + now.tv_nsec;
}

void sleepUntil(long long deadline_ns) {
    timespec at{static_cast<time_t>(deadline_ns / NS_PER_S),
                static_cast<long>(deadline_ns % NS_PER_S)};
    // An absolute deadline: a signal that cuts the sleep short just means sleeping again.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

void sleepFor(long long ns) {
    if (ns <= 0) return;
    if (simulation.on) {
        advanceSimulatedTime(ns / 1000 + simulation.oversleep_us);
        return;
    }
    const long long deadline = monotonicNs() + ns;
    const long long early = wake_latency_ns + WAKE_GUARD_NS;
    if (ns > early) {
        const long long wake_at = deadline - early;
        sleepUntil(wake_at);
        long long late = std::min(std::max(monotonicNs() - wake_at, 0LL), MAX_WAKE_LATENCY_NS);
        wake_latency_ns += (late - wake_latency_ns) / 8;
    }
    while (monotonicNs() < deadline) {
    }
}

} // namespace

// Linux timers are finer than a millisecond already, but the kernel lets a sleep run on by the
// thread's timer slack (50 us by default) to batch wake-ups. Asking for a resolution sets the
// slack to its least; returning it restores the slack there was.
bool beginTimerPeriod(int ms) {
    if (ms < 1) return false;
    long slack = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    if (slack < 0 || prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0) != 0) return false;
    if (saved_slack < 0) saved_slack = slack;
    return true;
}

bool endTimerPeriod(int ms) {
    if (ms < 1) return false;
    if (saved_slack < 0) return true;
    // A slack of 0 would ask the kernel for its default instead.
    if (prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(std::max(saved_slack, 1L)), 0, 0, 0) !=
        0)
        return false;
    saved_slack = -1;
    return true;
}

void sleepMilliseconds(int ms) {
    sleepFor(static_cast<long long>(ms) * 1000000LL);
}

void sleepMicroseconds(long long us) {
    sleepFor(us * 1000LL);
}

std::uint32_t clockMicroseconds() {
    if (simulation.on) return simulation.now_us;
    std::uint64_t ms = static_cast<std::uint64_t>(monotonicNs()) / 1000000u;
    return static_cast<std::uint32_t>(ms * 1000u);
}

void simulateTime(bool on, std::uint32_t start_us) {
    simulation.on = on;
    simulation.now_us = start_us;
    simulation.oversleep_us = 0;
}

void advanceSimulatedTime(long long us) {
    simulation.now_us += static_cast<std::uint32_t>(us);
}

void setSimulatedOversleep(long long oversleep_us) {
    simulation.oversleep_us = oversleep_us;
}

std::string workingDirectory(std::size_t max_length) {
    std::vector<char> buffer(max_length + 1);
    if (!getcwd(buffer.data(), buffer.size())) return "";
    return buffer.data();
}

bool isReadableFile(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           access(path.c_str(), R_OK) == 0;
}

// Sockets.

namespace {

int last_socket_error = 0;

// Record the failure of the call just made, for lastSocketError; the first gives a descriptor
// or count result, the second a yes or no.
int failed(int code = errno) {
    last_socket_error = code;
    return -1;
}

bool refused(int code = errno) {
    last_socket_error = code;
    return false;
}

} // namespace

int startSockets() {
    return 0;
}

int lastSocketError() {
    return last_socket_error;
}

std::string socketErrorText(int code) {
    if (code < 0) return gai_strerror(code);
    const char* text = strerrordesc_np(code);
    return text ? text : "";
}

bool isWouldBlock(int code) {
    return code == EAGAIN || code == EWOULDBLOCK;
}

bool resolve(const std::string& host, const std::string& port, SocketAddress& address) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* p_results = nullptr;
    int result = getaddrinfo(host.c_str(), port.c_str(), &hints, &p_results);
    if (result != 0) return refused(result == EAI_SYSTEM ? errno : result);
    bool fits = p_results->ai_addrlen <= sizeof(address.data);
    if (fits) {
        address.family = p_results->ai_family;
        address.type = p_results->ai_socktype;
        address.protocol = p_results->ai_protocol;
        address.length = p_results->ai_addrlen;
        std::memcpy(address.data, p_results->ai_addr, p_results->ai_addrlen);
    }
    freeaddrinfo(p_results);
    return fits || refused(EAI_FAMILY);
}

int openSocket(const SocketAddress& address) {
    // Close-on-exec: a program the game starts must not hold the game's connections open.
    int sock = socket(address.family, address.type | SOCK_CLOEXEC, address.protocol);
    return sock < 0 ? failed() : sock;
}

int openTcpSocket() {
    int sock = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    return sock < 0 ? failed() : sock;
}

bool connectSocket(int sock, const SocketAddress& address) {
    if (connect(sock, reinterpret_cast<const sockaddr*>(address.data), address.length) == 0)
        return true;
    if (errno != EINTR) return refused();
    // A signal does not stop the connection being made: wait for it to finish.
    pollfd waiting{sock, POLLOUT, 0};
    while (poll(&waiting, 1, -1) < 0)
        if (errno != EINTR) return refused();
    int error = 0;
    socklen_t length = sizeof(error);
    if (getsockopt(sock, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return refused();
    return error == 0 || refused(error);
}

bool bindAnyAddress(int sock, int port) {
    if (port < 0 || port > 65535) return refused(EINVAL);
    int on = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    any.sin_port = htons(static_cast<std::uint16_t>(port));
    return bind(sock, reinterpret_cast<const sockaddr*>(&any), sizeof(any)) == 0 || refused();
}

bool listenSocket(int sock, int backlog) {
    return listen(sock, backlog) == 0 || refused();
}

bool setNonBlocking(int sock) {
    int flags = fcntl(sock, F_GETFL);
    return (flags >= 0 && fcntl(sock, F_SETFL, flags | O_NONBLOCK) == 0) || refused();
}

bool setReceiveBuffer(int sock, int bytes) {
    return setsockopt(sock, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof(bytes)) == 0 || refused();
}

int receiveBuffer(int sock) {
    int bytes = 0;
    socklen_t length = sizeof(bytes);
    return getsockopt(sock, SOL_SOCKET, SO_RCVBUF, &bytes, &length) == 0 ? bytes : failed();
}

bool setNoDelay(int sock) {
    int on = 1;
    return setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on)) == 0 || refused();
}

int localPort(int sock) {
    sockaddr_in local{};
    socklen_t length = sizeof(local);
    if (getsockname(sock, reinterpret_cast<sockaddr*>(&local), &length) != 0) return failed();
    return ntohs(local.sin_port);
}

int acceptSocket(int sock) {
    int accepted;
    while ((accepted = accept4(sock, nullptr, nullptr, SOCK_CLOEXEC)) < 0 && errno == EINTR) {
    }
    return accepted < 0 ? failed() : accepted;
}

long pendingBytes(int sock) {
    int count = 0;
    return ioctl(sock, FIONREAD, &count) == 0 ? count : failed();
}

int receiveBytes(int sock, void* buffer, int bytes, bool peek) {
    if (bytes < 0) return failed(EINVAL);
    ssize_t got;
    const int flags = MSG_DONTWAIT | (peek ? MSG_PEEK : 0);
    while ((got = recv(sock, buffer, static_cast<std::size_t>(bytes), flags)) < 0 &&
           errno == EINTR) {
    }
    return got < 0 ? failed() : static_cast<int>(got);
}

int sendBytes(int sock, const void* buffer, int bytes) {
    if (bytes < 0) return failed(EINVAL);
    ssize_t sent;
    while ((sent = send(sock, buffer, static_cast<std::size_t>(bytes),
                        MSG_NOSIGNAL | MSG_DONTWAIT)) < 0 &&
           errno == EINTR) {
    }
    return sent < 0 ? failed() : static_cast<int>(sent);
}

bool closeSocket(int sock) {
    // Linux releases the descriptor even when close reports an error: never retry it.
    return close(sock) == 0 || refused();
}

} // namespace platform
} // namespace qs
