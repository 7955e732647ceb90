#include "net/NetworkManager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/Config.h"
#include "core/GameManager.h"
#include "core/LogManager.h"
#include "core/Platform.h"
#include "net/EventNetwork.h"

namespace qs {

namespace {

const std::uint32_t NO_COUNT = 0xFFFFFFFFu;
const int LISTEN_BACKLOG = 5;
// Asked of every connection, so that a long message arrives in few passes. The system may
// give less (Linux caps it at net.core.rmem_max, 212992 by default, and counts its own
// bookkeeping against it): a message waits whole in the connection's inbox, not the kernel.
const int RECEIVE_BUFFER_BYTES = MAX_MESSAGE_BYTES;

// The length a message's prefix announces.
std::int32_t announced(const char* prefix) {
    std::int32_t length;
    std::memcpy(&length, prefix, sizeof(length));
    return length;
}

bool taken(std::int32_t length) {
    return length >= MESSAGE_PREFIX_BYTES && length <= MAX_MESSAGE_BYTES;
}

// The most one receive moves into an inbox beyond the first message: small messages come many
// to a receive, while a long one is read to its end and no further, so that no byte of the
// next is moved twice.
const std::size_t READ_AHEAD_BYTES = 64 * 1024;

void logSocketError(int code) {
    std::string text = platform::socketErrorText(code);
    if (text.empty()) return;
    text = text.substr(0, text.find_first_of("\r\n"));
    LogManager::getInstance().writeLog("\t%d - %s", code, text.c_str());
}

void logLastSocketError(const char* line) {
    LogManager::getInstance().writeLog("%s", line);
    logSocketError(platform::lastSocketError());
}

void warnIfNetworkingOff(const char* operation) {
    if (!Config::getInstance().getNetworking())
        LogManager::getInstance().writeLog(
            1, "NetworkManager::%s(): Warning! Networking is not enabled in qs-config.txt.",
            operation);
}

// The leading decimal number, after blanks and a plus sign as the C library reads one; 0
// without digits. A negative number, or one past the largest port, stays outside the ports.
int portNumber(const std::string& port) {
    std::size_t at = port.find_first_not_of(" \t\n\v\f\r");
    if (at == std::string::npos) return 0;
    bool negative = port[at] == '-';
    if (port[at] == '+' || port[at] == '-') at++;
    int number = 0;
    for (; at < port.size() && port[at] >= '0' && port[at] <= '9'; at++)
        if (number <= 65535) number = number * 10 + (port[at] - '0');
    return negative && number > 0 ? -1 : number;
}

void sendEvent(const NetworkManager& manager, int label, int sock_index, int bytes) {
    EventNetwork event(label);
    event.setSocketIndex(sock_index);
    event.setBytes(bytes);
    manager.onEvent(&event);
}

} // namespace

NetworkManager::NetworkManager() : m_unconnected_sock(-1), m_max_connections(1) {
    setType("NetworkManager");
}

NetworkManager::~NetworkManager() {}

bool NetworkManager::Inbox::wantsMore() const {
    if (ended) return false;
    if (held() < static_cast<std::size_t>(MESSAGE_PREFIX_BYTES)) return true;
    // A length no message can have is refused at once; reading on would not make it whole.
    const std::int32_t length = announced(&bytes[start]);
    return taken(length) && held() < static_cast<std::size_t>(length);
}

std::size_t NetworkManager::Inbox::toRead() const {
    const std::size_t room = bytes.size() - end;
    if (held() >= static_cast<std::size_t>(MESSAGE_PREFIX_BYTES)) {
        const std::size_t length = static_cast<std::size_t>(announced(&bytes[start]));
        if (length > READ_AHEAD_BYTES) return std::min(room, length - held());
    }
    return std::min(room, READ_AHEAD_BYTES);
}

void NetworkManager::append(int sock) {
    m_connected_socks.push_back(sock);
    m_inboxes.emplace_back();
}

NetworkManager& NetworkManager::getInstance() {
    // Built on the first call and shared by every later one, since the constructor is private.
    static NetworkManager network_manager;
    return network_manager;
}

int NetworkManager::startUp() {
    LogManager& log = LogManager::getInstance();
    if (isStarted()) {
        std::string type = getType();
        log.writeLog("%s::startup(): Warning! %s already started.", type.c_str(), type.c_str());
        return -1;
    }
    int code = platform::startSockets();
    if (code != 0) {
        log.writeLog("NetworkManager::startUp(): Error! WSAStartup() code : %d", code);
        return 1;
    }
    Manager::startUp();
    log.writeLog(5, "NetworkManager::startUp(): successfully started.");
    return 0;
}

void NetworkManager::shutDown() {
    closeAll();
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

int NetworkManager::setServer(bool server, std::string port) {
    warnIfNetworkingOff("setServer");
    if (!server) {
        if (isServer()) platform::closeSocket(m_unconnected_sock);
        m_unconnected_sock = -1;
        return 0;
    }
    if (isServer()) return 0;

    int sock = platform::openTcpSocket();
    if (sock < 0) {
        logLastSocketError("NetworkManager::setServer(): Error! socket() returned:");
        return -1;
    }
    // Accepted connections take their receive buffer from the listening socket.
    platform::setReceiveBuffer(sock, RECEIVE_BUFFER_BYTES);
    const char* failure = nullptr;
    if (!platform::bindAnyAddress(sock, portNumber(port)))
        failure = "NetworkManager::setServer(): Error! bind() returned:";
    else if (!platform::listenSocket(sock, LISTEN_BACKLOG))
        failure = "NetworkManager::setServer(): Error! listen() returned:";
    else if (!platform::setNonBlocking(sock))
        // A blocking accept would stop the game loop.
        failure = "NetworkManager::setServer(): Error! fcntl() returned:";
    if (failure) {
        int code = platform::lastSocketError();
        platform::closeSocket(sock);
        LogManager::getInstance().writeLog("%s", failure);
        logSocketError(code);
        return -1;
    }
    m_unconnected_sock = sock;
    LogManager::getInstance().writeLog(
        1, "NetworkManager::setServer(): Ready for connections on port %s.", port.c_str());
    return 0;
}

int NetworkManager::accept() {
    LogManager& log = LogManager::getInstance();
    if (!isServer()) {
        log.writeLog("NetworkManager::accept(): Error! Not setup as server.");
        return -2;
    }
    int sock = platform::acceptSocket(m_unconnected_sock);
    if (sock < 0) {
        if (platform::isWouldBlock(platform::lastSocketError())) {
            log.writeLog(15, "NetworkManager::accept(): No new connection. Not blocking.");
            return -1;
        }
        logLastSocketError("NetworkManager::accept(): Error! accept() returned:");
        return -2;
    }
    if (getNumConnections() >= m_max_connections) {
        log.writeLog(1,
                     "NetworkManager::accept(): Warning! accept() connection, but at limit (%d).",
                     m_max_connections);
        log.writeLog(1, "\tUse NM.setMaxSockets() to change.");
        platform::closeSocket(sock);
        return -1;
    }
    // Connections send at once (no Nagle): a game's messages are small, and holding one back
    // until the peer acknowledges the last can cost the peer's delayed acknowledgement, 40 ms
    // on Linux, more than a frame.
    platform::setNoDelay(sock);
    log.writeLog(1, "NetworkManager::accept(): New connection.");
    int sock_index = getNumConnections();
    append(sock);
    sendEvent(*this, ACCEPT, sock_index, 0);
    return sock_index;
}

int NetworkManager::connect(std::string host, std::string port) {
    LogManager& log = LogManager::getInstance();
    warnIfNetworkingOff("connect");
    log.writeLog(1, "NetworkManager::connect(): Connecting to %s, port %s.", host.c_str(),
                 port.c_str());
    platform::SocketAddress address;
    if (!platform::resolve(host, port, address)) {
        logLastSocketError("NetworkManager::connect(): Error! getaddrinfo() returned:");
        return -1;
    }
    int sock = platform::openSocket(address);
    if (sock < 0) {
        logLastSocketError("NetworkManager::connect(): Error! socket() returned:");
        return -1;
    }
    // Before connecting, so that the window offered to the peer is sized for it.
    platform::setReceiveBuffer(sock, RECEIVE_BUFFER_BYTES);
    if (!platform::connectSocket(sock, address)) {
        int code = platform::lastSocketError();
        platform::closeSocket(sock);
        log.writeLog("NetworkManager::connect(): Error! connect() returned:");
        logSocketError(code);
        return -1;
    }
    platform::setNoDelay(sock); // as accepted connections do
    log.writeLog(1, "NetworkManager::connect(): Connection established.");
    int sock_index = getNumConnections();
    append(sock);
    sendEvent(*this, CONNECT, sock_index, 0);
    return sock_index;
}

int NetworkManager::close(int sock_index) {
    if (sock_index < 0 || sock_index >= getNumConnections()) {
        LogManager::getInstance().writeLog("NetworkManager::close(): sock_index (%d) out of range.",
                                           sock_index);
        return -1;
    }
    const int sock = m_connected_socks[sock_index];
    if (!platform::closeSocket(sock))
        logLastSocketError("NetworkManager::close(): Error! close() returned:");
    sendEvent(*this, CLOSE, sock_index, 0);
    // A handler may have closed connections of its own meanwhile, moving this one down.
    auto entry = std::find(m_connected_socks.begin(), m_connected_socks.end(), sock);
    if (entry != m_connected_socks.end()) {
        m_inboxes.erase(m_inboxes.begin() + (entry - m_connected_socks.begin()));
        m_connected_socks.erase(entry);
    }
    return 0;
}

int NetworkManager::closeAll() {
    int result = 0;
    while (!m_connected_socks.empty()) result += close(0);
    return result;
}

bool NetworkManager::isConnected(int sock_index) const {
    return sock_index >= 0 && sock_index < getNumConnections() && m_connected_socks[sock_index] > 0;
}

std::uint32_t NetworkManager::isData(int sock_index) const {
    if (!isConnected(sock_index)) {
        LogManager::getInstance().writeLog(
            "NetworkManager::isData(): Error! Sock index %d not connected.", sock_index);
        return NO_COUNT;
    }
    long count = platform::pendingBytes(m_connected_socks[sock_index]);
    if (count < 0) {
        logLastSocketError("NetworkManager::isData(): Error! ioctl()/ioctlsocket() returned:");
        return NO_COUNT;
    }
    return static_cast<std::uint32_t>(count + m_inboxes[sock_index].held());
}

int NetworkManager::receive(void* buffer, int bytes, bool peek, int sock_index) {
    if (!isConnected(sock_index)) {
        LogManager::getInstance().writeLog(
            "NetworkManager::receive(): Error! Socket %d not connected. Unable to receive.",
            sock_index);
        return -1;
    }
    Inbox& inbox = m_inboxes[sock_index];
    if (bytes > 0 && inbox.held() > 0) {
        const std::size_t count = std::min(inbox.held(), static_cast<std::size_t>(bytes));
        std::memcpy(buffer, &inbox.bytes[inbox.start], count);
        if (!peek) inbox.start += count;
        if (inbox.start == inbox.end) inbox.start = inbox.end = 0;
        return static_cast<int>(count);
    }
    int got = platform::receiveBytes(m_connected_socks[sock_index], buffer, bytes, peek);
    if (got < 0 && !platform::isWouldBlock(platform::lastSocketError()))
        logLastSocketError("NetworkManager::receive(): Error! recv() returned:");
    return got;
}

int NetworkManager::send(const void* buffer, int bytes, int sock_index) {
    LogManager& log = LogManager::getInstance();
    if (!isConnected(sock_index)) {
        log.writeLog("NetworkManager::send(): Error! Socket %d not connected. Unable to send.",
                     sock_index);
        return -1;
    }
    log.writeLog(15, "NetworkManager::send(): Calling send().");
    int sent = platform::sendBytes(m_connected_socks[sock_index], buffer, bytes);
    // A peer that does not read fills the connection: that is a send that fell short, not a
    // failed one, and the connection may take the next.
    if (sent < 0 && platform::isWouldBlock(platform::lastSocketError())) sent = 0;
    if (sent < 0) {
        logLastSocketError("NetworkManager::send(): Error! send() returned:");
        return -1;
    }
    if (sent < bytes) {
        log.writeLog("NetworkManager::send(): Warning! %d of %d bytes sent.", sent, bytes);
        return -1;
    }
    return 0;
}

int NetworkManager::take(int sock_index) {
    Inbox& inbox = m_inboxes[sock_index];
    if (inbox.bytes.empty()) inbox.bytes.resize(MAX_MESSAGE_BYTES);
    if (inbox.start > 0) {
        std::memmove(&inbox.bytes[0], &inbox.bytes[inbox.start], inbox.held());
        inbox.end -= inbox.start;
        inbox.start = 0;
    }
    while (inbox.wantsMore() && inbox.end < inbox.bytes.size()) {
        const int got =
            platform::receiveBytes(m_connected_socks[sock_index], &inbox.bytes[inbox.end],
                                   static_cast<int>(inbox.toRead()), false);
        if (got > 0) {
            inbox.end += static_cast<std::size_t>(got);
        } else if (got == 0) {
            inbox.ended = true;
        } else if (platform::isWouldBlock(platform::lastSocketError())) {
            return 0;
        } else {
            // A reset peer: what it sent before is still delivered, nothing more can come.
            inbox.ended = true;
            return -1;
        }
    }
    return 0;
}

int NetworkManager::genDataEvents(int sock_index) {
    if (!isConnected(sock_index)) return 0;
    const std::uint32_t waiting = isData(sock_index);
    const bool counted = waiting != NO_COUNT;
    // Nothing waits: a peer that has gone is the game's to notice, by a receive of 0.
    if (counted && waiting == 0) return 0;

    LogManager& log = LogManager::getInstance();
    Inbox& inbox = m_inboxes[sock_index];
    if (!counted || inbox.wantsMore()) {
        if (take(sock_index) < 0) {
            logLastSocketError("NetworkManager::genDataEvents(): Error! recv() returned:");
            if (inbox.held() == 0) return -1;
        }
        // A failed count is an error, not a count of all bits set, whatever came.
        if (!counted) return -1;
    }

    const int held = static_cast<int>(inbox.held());
    if (held >= MESSAGE_PREFIX_BYTES) {
        const std::int32_t length = announced(&inbox.bytes[inbox.start]);
        // Such a message would wait for ever, or could not be read as one, and the peer's
        // bytes would pile up behind it: the connection is of no more use.
        if (!taken(length)) {
            log.writeLog("NetworkManager::genDataEvents(): Error! Sock index %d announced a "
                         "message of %d bytes (%d to %d taken). Closing it.",
                         sock_index, length, MESSAGE_PREFIX_BYTES, MAX_MESSAGE_BYTES);
            close(sock_index);
            return -1;
        }
        if (held >= length) {
            log.writeLog(15, "NetworkManager::genDataEvents(): have full message (%d bytes).",
                         length);
            sendEvent(*this, DATA, sock_index, length);
            return 1;
        }
    }
    // The peer has gone in the middle of a message, which can never be whole: nor can the
    // game see the end behind the bytes it holds.
    if (inbox.ended && held > 0) {
        log.writeLog("NetworkManager::genDataEvents(): Error! Sock index %d ended inside a "
                     "message (%d bytes). Closing it.",
                     sock_index, held);
        close(sock_index);
        return -1;
    }
    return 0;
}

int NetworkManager::findDataSocket() const {
    for (int i = 0; i < getNumConnections(); i++)
        if (static_cast<std::int32_t>(isData(i)) > 0) return i;
    return -1;
}

int NetworkManager::getSocket(int sock_index) const {
    LogManager& log = LogManager::getInstance();
    log.writeLog("NetworkManager::getSocket(): sock_index is %d", sock_index);
    log.writeLog("\tm_unconnected_sock is %d", m_unconnected_sock);
    if (sock_index == -1) return m_unconnected_sock;
    if (sock_index >= 0 && sock_index < getNumConnections()) return m_connected_socks[sock_index];
    return -1;
}

void NetworkManager::setMaxConnections(int new_max_connections) {
    warnIfNetworkingOff("setMaxConnections");
    m_max_connections = new_max_connections;
}

void cleanUp(int sig) {
    LogManager& log = LogManager::getInstance();
    log.writeLog("NetworkManager cleanUp(): Signal is %d. Shutting down.", sig);
    NetworkManager::getInstance().shutDown();
    log.writeLog("NetworkManager cleanUp(): Calling game manager shutdown.");
    GameManager::getInstance().shutDown();
    std::exit(sig);
}

} // namespace qs
