/*
 * Gives the network tests their clients, their server object and their view of the log. A test
 * calls serve() for a port, connects a RawPeer or starts a PeerProcess, and then either accepts by
 * hand with acceptPeer() or lets a LoopServer run in the game loop. Recorder turns network events
 * into lists a test can compare, with hooks before and after it reads a message, and LoopServer
 * builds its echo on the second hook. Waiting helpers are bounded in time, so a missing event ends
 * in a failed check.
 */
#include "NetTestSupport.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <netinet/in.h>
#include <ostream>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

#include "TestSupport.h"
#include "core/EventStep.h"
#include "core/GameManager.h"
#include "core/LogManager.h"
#include "core/Platform.h"
#include "net/NetworkManager.h"

extern char** environ;

namespace nettest {

// The length counts its own four bytes: "hello" gives 9, written as 09 00 00 00 before the text.
// An empty payload gives the shortest message, 4 bytes.
std::string frame(const std::string& payload) {
    std::uint32_t length = static_cast<std::uint32_t>(payload.size() + 4);
    std::string out(4, '\0');
    for (int i = 0; i < 4; i++) out[i] = static_cast<char>((length >> (8 * i)) & 0xFF);
    return out + payload;
}

// The length must be at least 4. With seed 1 the payload starts 7, 38, 69. The pattern repeats
// every 251 bytes, so pieces lost or swapped at a power of two show up.
std::string message(int length, int seed) {
    std::string payload(static_cast<std::size_t>(length - 4), '\0');
    for (std::size_t i = 0; i < payload.size(); i++)
        payload[i] = static_cast<char>((i * 31 + static_cast<std::size_t>(seed) * 7) % 251);
    return frame(payload);
}

// Port "0" lets the system choose, and the listening socket, reached as index -1, tells which port
// it became. A refused role gives -1.
int serve() {
    qs::NetworkManager& nm = qs::NetworkManager::getInstance();
    if (nm.setServer(true, "0") != 0) return -1;
    return qs::platform::localPort(nm.getSocket(-1));
}

// Needs serve() first, as there is no listening socket before it.
int shrinkReceiveBuffer() {
    const int listening = qs::NetworkManager::getInstance().getSocket(-1);
    qs::platform::setReceiveBuffer(listening, SMALL_RECEIVE_BUFFER);
    return qs::platform::receiveBuffer(listening);
}

int acceptPeer() {
    qs::NetworkManager& nm = qs::NetworkManager::getInstance();
    for (int i = 0; i < 2000; i++) {
        int index = nm.accept();
        // Only -1 means try again. The -2 of a manager that is no server is handed back at once.
        if (index != -1) return index;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1;
}

bool waitForBytes(int sock_index, std::uint32_t count) {
    qs::NetworkManager& nm = qs::NetworkManager::getInstance();
    for (int i = 0; i < 2000 && nm.isData(sock_index) < count; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Exactly `count`: more bytes end the wait but give false, and so does an index that is not
    // connected, whose count is 0xFFFFFFFF.
    return nm.isData(sock_index) == count;
}

std::vector<std::string> log() {
    // Lines still buffered would otherwise be missing from what is read back.
    qs::LogManager::getInstance().flush();
    return qstest::logMessages();
}

int countLines(const std::vector<std::string>& lines, const std::string& prefix) {
    int count = 0;
    for (const std::string& line : lines)
        if (line.compare(0, prefix.size(), prefix) == 0) count++;
    return count;
}

std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    return out << "{label " << seen.label << ", index " << seen.socket_index << ", bytes "
               << seen.bytes << "}";
}

Recorder::Recorder(bool read) : read(read) {
    setSolidness(qs::SPECTRAL);
    registerInterest(qs::NETWORK_EVENT);
}

int Recorder::eventHandler(const qs::Event* p_e) {
    if (p_e->getType() != qs::NETWORK_EVENT) return 0;
    const qs::EventNetwork& e = *static_cast<const qs::EventNetwork*>(p_e);
    seen.push_back({e.getLabel(), e.getSocketIndex(), e.getBytes()});
    // Runs before the read, so a hook sees the message still waiting. One that takes the message
    // itself needs `read` off.
    if (on_event) on_event(e);
    if (e.getLabel() == qs::DATA && read) {
        std::string buffer(static_cast<std::size_t>(e.getBytes()), '\0');
        int got = qs::NetworkManager::getInstance().receive(&buffer[0], e.getBytes(), false,
                                                            e.getSocketIndex());
        // A failed read is kept as an empty message, so there is one entry per DATA event read.
        buffer.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        messages.push_back(buffer);
        if (on_message) on_message(e.getSocketIndex(), buffer);
    }
    return 1;
}

LoopServer::LoopServer(std::function<bool(int)> done, int max_steps, bool read)
    : Recorder(read), done(std::move(done)), max_steps(max_steps) {
    registerInterest(qs::STEP_EVENT);
    on_message = [this](int sock_index, const std::string& bytes) {
        // Looked up at each message, so a test can switch the echo between runs.
        if (echo)
            qs::NetworkManager::getInstance().send(bytes.data(), static_cast<int>(bytes.size()),
                                                   sock_index);
    };
}

int LoopServer::eventHandler(const qs::Event* p_e) {
    if (p_e->getType() != qs::STEP_EVENT) return Recorder::eventHandler(p_e);
    qs::NetworkManager& nm = qs::NetworkManager::getInstance();
    for (int i = 0; i < nm.getNumConnections(); i++) {
        char byte;
        // A peek takes nothing from the messages. 0 means the peer has ended its side; with
        // nothing waiting the result is -1 and the connection stays.
        if (nm.receive(&byte, 1, true, i) == 0) {
            // Closing moves later connections down one: with 1 of 0 to 2 closed, the former 2 is
            // now 1 and must be looked at next.
            nm.close(i--);
            peers_gone++;
        }
    }
    if (on_step) on_step(steps);
    if (done(steps) || steps >= max_steps) qs::GameManager::getInstance().setGameOver(true);
    steps++;
    return 1;
}

// The system completes the connection for a listening socket by itself, so this returns before the
// engine accepts. The descriptor is not passed on to peer processes.
RawPeer::RawPeer(int port) : fd(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, LOOPBACK, &to.sin_addr);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof(to)) != 0) close();
}

RawPeer::~RawPeer() {
    close();
}

bool RawPeer::sendAll(const std::string& bytes) {
    std::size_t done = 0;
    while (fd >= 0 && done < bytes.size()) {
        // A connection that has gone gives an error instead of a signal that would end the tests.
        // The call blocks while the buffers are full, so long messages need a thread of their own.
        ssize_t sent = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        done += static_cast<std::size_t>(sent);
    }
    return fd >= 0;
}

std::string RawPeer::receive(std::size_t count, int timeout_ms) {
    std::string got;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (fd >= 0 && got.size() < count && std::chrono::steady_clock::now() < end) {
        pollfd readable{fd, POLLIN, 0};
        if (poll(&readable, 1, 10) <= 0) continue;
        char buffer[4096];
        // Never takes more than asked for; later bytes stay for the next call.
        ssize_t n = recv(fd, buffer, std::min(sizeof(buffer), count - got.size()), 0);
        if (n <= 0) break;
        got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
}

bool RawPeer::closedByEngine(int timeout_ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (fd >= 0) {
        // Whatever the engine sent before closing is read and dropped.
        char buffer[4096];
        ssize_t n = recv(fd, buffer, sizeof(buffer), MSG_DONTWAIT);
        // A reset counts as closed too, while an empty or interrupted read does not.
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            return true;
        if (n > 0) continue;
        int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        end - std::chrono::steady_clock::now())
                                        .count());
        pollfd readable{fd, POLLIN, 0};
        if (left <= 0 || poll(&readable, 1, left) <= 0) return false;
    }
    return false;
}

void RawPeer::reset() {
    // Lingering for no time makes the close send a reset.
    linger now{1, 0};
    if (fd >= 0) setsockopt(fd, SOL_SOCKET, SO_LINGER, &now, sizeof(now));
    close();
}

void RawPeer::close() {
    if (fd >= 0) ::close(fd);
    // Makes a second close harmless, such as the destructor's after an explicit one, when the
    // number may belong to another socket.
    fd = -1;
}

PeerProcess::PeerProcess(const std::string& script, const std::vector<std::string>& args)
    : pid(-1), exit_status(-1) {
    std::vector<std::string> words{"python3", qstest::sourcePath("tests/net/" + script)};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into `words`, which must be complete by now and outlive the spawn.
    for (std::string& word : words) argv.push_back(&word[0]);
    argv.push_back(nullptr);
    // The peer is not the engine: a sanitizer preloaded into the tests stays out of it.
    std::vector<char*> env;
    for (char** p_var = environ; *p_var; ++p_var)
        if (std::strncmp(*p_var, "LD_PRELOAD=", 11) != 0) env.push_back(*p_var);
    env.push_back(nullptr);
    pid_t child;
    // If the start fails, pid stays -1 and running() is false from the beginning.
    if (posix_spawnp(&child, "python3", nullptr, nullptr, argv.data(), env.data()) == 0)
        pid = child;
}

PeerProcess::~PeerProcess() {
    if (running()) {
        kill(pid, SIGKILL);
        // Collects the killed process, so it does not linger as a zombie.
        wait(5000);
    }
}

bool PeerProcess::running() {
    if (pid < 0) return false;
    int wstatus = 0;
    pid_t done = waitpid(pid, &wstatus, WNOHANG);
    if (done == 0) return true;
    // An end by a signal gives 128. Clearing pid afterwards keeps later calls from waiting for a
    // process already collected.
    exit_status = done == pid && WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128;
    pid = -1;
    return false;
}

int PeerProcess::wait(int timeout_ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (running()) {
        if (std::chrono::steady_clock::now() >= end) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return exit_status;
}

std::string waitForLine(const std::string& path, int timeout_ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < end) {
        std::string text = qstest::readFile(path);
        std::size_t newline = text.find('\n');
        // Without a newline the writer may be halfway through the line, so the file is read again.
        if (newline != std::string::npos) return text.substr(0, newline);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return "";
}

} // namespace nettest
