// The network manager on its own, outside the game loop: its operations, their results,
// events and lines, and the framing of messages, over loopback connections.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <thread>

#include "NetTestSupport.h"
#include "TestSupport.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "core/LogManager.h"
#include "core/Platform.h"
#include "net/EventNetwork.h"
#include "net/NetworkManager.h"

namespace {

using nettest::acceptPeer;
using nettest::countLines;
using nettest::log;
using nettest::RawPeer;
using nettest::Recorder;
using nettest::Seen;
using qstest::hasLine;

// Calls the network manager directly, with no loop running, and checks its results, its events and
// its log lines together. The tests play both sides in one process: a RawPeer connects and
// acceptPeer() takes it in, or the manager connects to its own listening socket. Events reach a
// Recorder during the call that causes them, so what it has seen can be compared right after.
// Calls that depend on arrived bytes come after waitForBytes(), since genDataEvents() looks once
// and does not wait. NO_COUNT is what isData() gives in place of a count when it fails.
const std::uint32_t NO_COUNT = 0xFFFFFFFFu;

class NetworkManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        qstest::writeHeadlessConfig("networking:true,");
        // A failed start ends the test here, before its body could use a manager that is not
        // running.
        ASSERT_EQ(qs::GameManager::getInstance().startUp(), 0);
        ASSERT_TRUE(nm.isStarted());
    }
    void TearDown() override { qs::GameManager::getInstance().shutDown(); }

    /// Waits until the connection has `count` bytes waiting (loopback delivers at once, nearly).
    void waitForBytes(int sock_index, std::uint32_t count) {
        // The qualified name is needed: without it the call would find this member again and never
        // end. An assertion in here leaves only this helper, and the test goes on with its next
        // line.
        ASSERT_TRUE(nettest::waitForBytes(sock_index, count));
    }

    qs::NetworkManager& nm = qs::NetworkManager::getInstance();
};

TEST(EventNetwork, StartsUndefinedWithNoConnectionAndNoBytes) {
    qs::EventNetwork event(qs::DATA);
    EXPECT_EQ(event.getType(), "qs-network");
    EXPECT_EQ(event.getLabel(), qs::DATA);
    EXPECT_EQ(event.getSocketIndex(), -1);
    EXPECT_EQ(event.getBytes(), 0);
    EXPECT_EQ(qs::EventNetwork().getLabel(), qs::UNDEFINED_NETWORK_LABEL);
    // The numbers matter as well as the names: the cases of the next test use them as plain
    // integers.
    EXPECT_EQ(qs::UNDEFINED_NETWORK_LABEL, -1);
    EXPECT_EQ(qs::ACCEPT, 0);
    EXPECT_EQ(qs::CONNECT, 1);
    EXPECT_EQ(qs::CLOSE, 2);
    EXPECT_EQ(qs::DATA, 3);
    EXPECT_EQ(qs::DEFAULT_PORT, "9876");
}

TEST(EventNetwork, SetLabelStoresOnlyTheLabels) {
    qstest::writeHeadlessConfig();
    // Only the log is started, as setLabel() needs nothing else of the engine to write its line.
    qs::LogManager::getInstance().startUp();
    const struct {
        int given;
        int stored;
        bool logged;
    } cases[] = {{-1, -1, false}, {0, 0, false},  {3, 3, false},
                 {4, -1, true},   {-2, -1, true}, {INT_MAX, -1, true}};
    for (const auto& c : cases) {
        // Starts as DATA, so a refused label shows as -1: it replaces the old label and does not
        // leave it in place.
        qs::EventNetwork event(qs::DATA);
        event.setLabel(c.given);
        EXPECT_EQ(event.getLabel(), c.stored) << c.given;
        std::string line =
            "EventNetwork::setLabel(): Undefined type (" + std::to_string(c.given) + ").";
        // The log grows over the cases, but the line carries the given number, so each case finds
        // only its own.
        EXPECT_EQ(hasLine(log(), line), c.logged) << c.given;
    }
    qs::LogManager::getInstance().shutDown();
}

TEST_F(NetworkManagerTest, StartsOnceAndTakesOnlyTheNetworkTypes) {
    EXPECT_EQ(nm.startUp(), -1);
    EXPECT_TRUE(
        hasLine(log(), "NetworkManager::startup(): Warning! NetworkManager already started."));
    for (const char* type :
         {"qs-network", "qs-keyboard-network", "qs-mouse-network", "qs-custom-network"})
        EXPECT_TRUE(nm.isValid(type)) << type;
    // A type it does not handle is refused with a line and no change of state.
    EXPECT_FALSE(nm.isValid("qs-step"));
    EXPECT_TRUE(hasLine(
        log(), "NetworkManager::isValid(): Error! NetworkManager does not handle qs-step."));
    EXPECT_EQ(nm.getMaxConnections(), 1);
    EXPECT_EQ(nm.getNumConnections(), 0);
    EXPECT_FALSE(nm.isServer());
}

TEST_F(NetworkManagerTest, TheServerRoleIsTakenOnceAndGivenUp) {
    qs::LogManager::getInstance().setLogLevel(1);
    // Index -1 stands for the listening socket, and -1 is also the result when there is none.
    EXPECT_EQ(nm.getSocket(-1), -1);
    EXPECT_EQ(nm.setServer(false, "0"), 0) << "giving up a role it does not have";
    const int port = nettest::serve();
    ASSERT_GT(port, 0);
    EXPECT_TRUE(nm.isServer());
    EXPECT_TRUE(hasLine(log(), "NetworkManager::setServer(): Ready for connections on port 0."));
    const int listening = nm.getSocket(-1);
    EXPECT_GT(listening, 0);
    std::vector<std::string> lines = log();
    EXPECT_TRUE(hasLine(lines, "NetworkManager::getSocket(): sock_index is -1"));
    EXPECT_TRUE(hasLine(lines, "\tm_unconnected_sock is " + std::to_string(listening)));

    // Taking the role again succeeds without doing anything: the socket stays the same and no
    // second "Ready" line is written.
    EXPECT_EQ(nm.setServer(true, "0"), 0);
    EXPECT_EQ(nm.getSocket(-1), listening) << "the first listening socket stays";
    EXPECT_EQ(countLines(log(), "NetworkManager::setServer(): Ready"), 1);

    EXPECT_EQ(nm.setServer(false, "0"), 0);
    EXPECT_FALSE(nm.isServer());
    EXPECT_EQ(nm.getSocket(-1), -1);
    // Asking the old descriptor for its port fails once it is closed. No socket is opened in
    // between that could take over its number.
    EXPECT_EQ(qs::platform::localPort(listening), -1) << "the listening socket is closed";
}

TEST_F(NetworkManagerTest, AServerThatCannotBindIsNoServer) {
    // Another listener holds the port.
    int other = qs::platform::openTcpSocket();
    ASSERT_TRUE(qs::platform::bindAnyAddress(other, 0));
    // A listening holder makes a second bind to the same port fail with "Address already in use".
    ASSERT_TRUE(qs::platform::listenSocket(other, 1));
    const int port = qs::platform::localPort(other);

    // Text after the number and a blank or plus sign before it do not matter: all three forms
    // reach the held port. 70000 and -5 are no port numbers, and bind() is refused as invalid.
    struct {
        std::string port;
        std::string error;
    } cases[] = {{std::to_string(port), "\t98 - Address already in use"},
                 {std::to_string(port) + "x", "\t98 - Address already in use"},
                 {" +" + std::to_string(port), "\t98 - Address already in use"},
                 {"70000", "\t22 - Invalid argument"},
                 {"-5", "\t22 - Invalid argument"}};
    for (const auto& c : cases) {
        // Cases share the same first line, so the search starts after what the earlier ones wrote.
        const int from = static_cast<int>(log().size());
        EXPECT_EQ(nm.setServer(true, c.port), -1) << c.port;
        EXPECT_FALSE(nm.isServer());
        std::vector<std::string> lines = log();
        int at =
            qstest::findLine(lines, "NetworkManager::setServer(): Error! bind() returned:", from);
        ASSERT_GE(at, 0) << c.port;
        // The system's number and text stand on the line right after the one that names the call.
        // The numbers are Linux's.
        EXPECT_EQ(lines.at(at + 1), c.error);
    }
    qs::platform::closeSocket(other);
}

TEST_F(NetworkManagerTest, AcceptKeepsConnectionsUpToItsLimit) {
    qs::LogManager::getInstance().setLogLevel(15);
    Recorder* p_recorder = new Recorder();
    // -2 tells a missing server role from -1, which stands for no connection taken.
    EXPECT_EQ(nm.accept(), -2);
    EXPECT_TRUE(hasLine(log(), "NetworkManager::accept(): Error! Not setup as server."));

    const int port = nettest::serve();
    EXPECT_EQ(nm.accept(), -1);
    EXPECT_TRUE(hasLine(log(), "NetworkManager::accept(): No new connection. Not blocking."));

    // All three are connected before any accept and wait in the system's queue in this order, so
    // the accepts below meet them one by one.
    RawPeer first(port), second(port), third(port);
    EXPECT_EQ(acceptPeer(), 0);
    EXPECT_TRUE(hasLine(log(), "NetworkManager::accept(): New connection."));
    EXPECT_EQ(p_recorder->seen, (std::vector<Seen>{{qs::ACCEPT, 0, 0}}));

    // This takes the second client off the queue and closes it, yet the result is the same -1 as
    // with nobody waiting. Only the log tells the two apart.
    EXPECT_EQ(nm.accept(), -1) << "at the limit of 1";
    std::vector<std::string> lines = log();
    int at = qstest::findLine(
        lines, "NetworkManager::accept(): Warning! accept() connection, but at limit (1).");
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines.at(at + 1), "\tUse NM.setMaxSockets() to change.");
    EXPECT_TRUE(second.closedByEngine()) << "the connection over the limit is closed";
    EXPECT_EQ(nm.getNumConnections(), 1);

    nm.setMaxConnections(2);
    EXPECT_EQ(nm.getMaxConnections(), 2);
    // The third client had been waiting since before the limit was raised, and now gets index 1.
    EXPECT_EQ(acceptPeer(), 1);
    EXPECT_EQ(nm.getNumConnections(), 2);
    EXPECT_EQ(p_recorder->seen, (std::vector<Seen>{{qs::ACCEPT, 0, 0}, {qs::ACCEPT, 1, 0}}));
    // A short wait is enough to show that nothing closes it; a full one would only slow the test.
    EXPECT_FALSE(third.closedByEngine(50));
}

TEST_F(NetworkManagerTest, ConnectAppendsAndSendsConnect) {
    qs::LogManager::getInstance().setLogLevel(1);
    Recorder* p_recorder = new Recorder();
    const int port = nettest::serve();
    // The manager connects to itself. The server side stays in the system's queue without an
    // accept, so only the client end becomes an entry.
    EXPECT_EQ(nm.connect(nettest::LOOPBACK, std::to_string(port)), 0);
    // The limit is still 1 here: it holds for accepting, not for connecting.
    EXPECT_EQ(nm.connect("localhost", std::to_string(port)), 1) << "no limit applies";
    std::vector<std::string> lines = log();
    EXPECT_TRUE(hasLine(lines, "NetworkManager::connect(): Connecting to 127.0.0.1, port " +
                                   std::to_string(port) + "."));
    EXPECT_EQ(countLines(lines, "NetworkManager::connect(): Connection established."), 2);
    EXPECT_EQ(p_recorder->seen, (std::vector<Seen>{{qs::CONNECT, 0, 0}, {qs::CONNECT, 1, 0}}));
    EXPECT_TRUE(nm.isConnected(1));
}

TEST_F(NetworkManagerTest, ConnectFailuresWriteTheSystemsError) {
    // A port held by a socket that does not listen refuses every connection.
    const int holder = qs::platform::openTcpSocket();
    ASSERT_TRUE(qs::platform::bindAnyAddress(holder, 0));
    const int port = qs::platform::localPort(holder);
    // The first case fails in the connection itself, with a system error number. The second fails
    // earlier, in the name lookup, which has negative numbers of its own.
    const struct {
        std::string port;
        std::string line;
        std::string error;
    } cases[] = {
        {std::to_string(port),
         "NetworkManager::connect(): Error! connect() returned:", "\t111 - Connection refused"},
        {"no-such-service", "NetworkManager::connect(): Error! getaddrinfo() returned:",
         "\t-8 - Servname not supported for ai_socktype"},
    };
    for (const auto& c : cases) {
        const int from = static_cast<int>(log().size());
        EXPECT_EQ(nm.connect(nettest::LOOPBACK, c.port), -1) << c.port;
        std::vector<std::string> lines = log();
        int at = qstest::findLine(lines, c.line, from);
        ASSERT_GE(at, 0) << c.port;
        EXPECT_EQ(lines.at(at + 1), c.error);
    }
    // A failed connect leaves no entry behind.
    EXPECT_EQ(nm.getNumConnections(), 0);
    qs::platform::closeSocket(holder);
}

TEST_F(NetworkManagerTest, CloseShiftsLaterIndicesDownAfterItsEvent) {
    const int port = nettest::serve();
    Recorder* p_recorder = new Recorder();
    for (int i = 0; i < 3; i++) ASSERT_EQ(nm.connect(nettest::LOOPBACK, std::to_string(port)), i);
    // Entries are told apart by their descriptors, because the indices are what changes.
    const int first = nm.getSocket(0), second = nm.getSocket(1), third = nm.getSocket(2);
    int count_in_event = -1, socket_in_event = -1;
    // Looks at the manager from inside the event, when the handler can still use the index it was
    // given.
    p_recorder->on_event = [&](const qs::EventNetwork& e) {
        if (e.getLabel() != qs::CLOSE) return;
        count_in_event = nm.getNumConnections();
        socket_in_event = nm.getSocket(e.getSocketIndex());
    };
    // Drops the three CONNECT events, so that only what close() sends is compared.
    p_recorder->seen.clear();
    EXPECT_EQ(nm.close(0), 0);
    EXPECT_EQ(p_recorder->seen, (std::vector<Seen>{{qs::CLOSE, 0, 0}}));
    EXPECT_EQ(count_in_event, 3) << "the entry is still there during the event";
    EXPECT_EQ(socket_in_event, first);
    EXPECT_EQ(nm.getNumConnections(), 2);
    // Sockets 1 and 2 are now 0 and 1, in the same order. An index kept from before a close has to
    // be adjusted.
    EXPECT_EQ(nm.getSocket(0), second);
    EXPECT_EQ(nm.getSocket(1), third);

    // 2 was valid until the close above and is now one past the end. -1 names the listening socket
    // for getSocket() but no connection here.
    for (int bad : {2, -1, 7}) {
        EXPECT_EQ(nm.close(bad), -1);
        EXPECT_TRUE(hasLine(log(), "NetworkManager::close(): sock_index (" + std::to_string(bad) +
                                       ") out of range."));
    }
    EXPECT_EQ(nm.getNumConnections(), 2);
}

// A handler that closes an earlier connection during a CLOSE event moves the closing one
// down; the entry erased afterwards is still the closing one's.
TEST_F(NetworkManagerTest, CloseErasesItsOwnEntryWhateverItsHandlerClosed) {
    const int port = nettest::serve();
    Recorder* p_recorder = new Recorder();
    for (int i = 0; i < 3; i++) ASSERT_EQ(nm.connect(nettest::LOOPBACK, std::to_string(port)), i);
    const int third = nm.getSocket(2);
    // Closing 1 makes the handler close 0, and the closing entry moves to 0. The inner event has
    // index 0, so the handler does not call itself on. Erasing by the old index 1 would take the
    // third connection instead.
    p_recorder->on_event = [&](const qs::EventNetwork& e) {
        if (e.getLabel() == qs::CLOSE && e.getSocketIndex() == 1) nm.close(0);
    };
    EXPECT_EQ(nm.close(1), 0);
    ASSERT_EQ(nm.getNumConnections(), 1);
    EXPECT_EQ(nm.getSocket(0), third);
}

TEST_F(NetworkManagerTest, ShutDownClosesEveryConnectionAtIndexZero) {
    const int port = nettest::serve();
    Recorder* p_recorder = new Recorder();
    for (int i = 0; i < 3; i++) ASSERT_EQ(nm.connect(nettest::LOOPBACK, std::to_string(port)), i);
    p_recorder->seen.clear();
    // The first entry is closed until none is left. The others move down each time, so every event
    // carries index 0.
    nm.shutDown();
    EXPECT_FALSE(nm.isStarted());
    EXPECT_EQ(p_recorder->seen,
              (std::vector<Seen>{{qs::CLOSE, 0, 0}, {qs::CLOSE, 0, 0}, {qs::CLOSE, 0, 0}}));
    EXPECT_EQ(nm.getNumConnections(), 0);
    EXPECT_TRUE(nm.isServer()) << "the listening socket stays";
    // With no connections left there is nothing to do, and that counts as success.
    EXPECT_EQ(nm.closeAll(), 0);
    // Started again, so that TearDown() shuts down an engine with all its managers running.
    nm.startUp();
}

TEST_F(NetworkManagerTest, OperationsOnIndicesThatAreNotConnected) {
    const int port = nettest::serve();
    ASSERT_EQ(nm.connect(nettest::LOOPBACK, std::to_string(port)), 0);
    char buffer[8] = {};
    // One before the first, one past the last and one far beyond, with a single connection at
    // index 0.
    for (int bad : {-1, 1, 5}) {
        SCOPED_TRACE(bad);
        const std::string index = std::to_string(bad);
        EXPECT_FALSE(nm.isConnected(bad));
        EXPECT_EQ(nm.isData(bad), NO_COUNT);
        EXPECT_EQ(nm.receive(buffer, 4, false, bad), -1);
        EXPECT_EQ(nm.send(buffer, 4, bad), -1);
        // Unlike the calls above, this one reports no error for such an index, only that nothing
        // was announced.
        EXPECT_EQ(nm.genDataEvents(bad), 0);
        std::vector<std::string> lines = log();
        EXPECT_TRUE(hasLine(lines, "NetworkManager::isData(): Error! Sock index " + index +
                                       " not connected."));
        EXPECT_TRUE(hasLine(lines, "NetworkManager::receive(): Error! Socket " + index +
                                       " not connected. Unable to receive."));
        EXPECT_TRUE(hasLine(lines, "NetworkManager::send(): Error! Socket " + index +
                                       " not connected. Unable to send."));
    }
    EXPECT_EQ(nm.getSocket(1), -1);
    // Only -1 has the special meaning of the listening socket; other negative indices are not
    // found.
    EXPECT_EQ(nm.getSocket(-2), -1);
    EXPECT_GT(nm.getSocket(0), 0);
    EXPECT_TRUE(nm.isConnected(0));
}

TEST_F(NetworkManagerTest, SendsTheBufferAsItIs) {
    qs::LogManager::getInstance().setLogLevel(15);
    const int port = nettest::serve();
    RawPeer peer(port);
    ASSERT_EQ(acceptPeer(), 0);
    const std::string bytes = nettest::frame("hello");
    // The manager adds no length prefix. The caller frames its message, and the peer gets those
    // bytes and nothing else.
    EXPECT_EQ(nm.send(bytes.data(), static_cast<int>(bytes.size()), 0), 0);
    EXPECT_TRUE(hasLine(log(), "NetworkManager::send(): Calling send()."));
    EXPECT_EQ(peer.receive(bytes.size()), bytes);
}

TEST_F(NetworkManagerTest, SendingToAPeerThatHasGoneIsAnErrorNotASignal) {
    const int port = nettest::serve();
    RawPeer peer(port);
    ASSERT_EQ(acceptPeer(), 0);
    peer.close();
    const std::string bytes = nettest::frame("anyone there?");
    int result = 0;
    // The first send after the peer has gone can still succeed, as the system takes the bytes and
    // learns of the closed end only from the answer. The pause gives that answer time to arrive.
    for (int i = 0; i < 100 && result == 0; i++) {
        result = nm.send(bytes.data(), static_cast<int>(bytes.size()), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(result, -1);
    std::vector<std::string> lines = log();
    int at = qstest::findLine(lines, "NetworkManager::send(): Error! send() returned:");
    ASSERT_GE(at, 0);
    // Which of the two comes depends on whether the reset is reported by this send or was noted
    // before it.
    EXPECT_TRUE(lines.at(at + 1) == "\t32 - Broken pipe" ||
                lines.at(at + 1) == "\t104 - Connection reset by peer")
        << lines.at(at + 1);
}

TEST_F(NetworkManagerTest, ReceiveNeverWaitsAndSeesTheEnd) {
    const int port = nettest::serve();
    RawPeer peer(port);
    ASSERT_EQ(acceptPeer(), 0);
    char buffer[16];
    // Nothing waiting is -1 just as a failure is, but no line is written, as the check below
    // shows. 0 is kept for the peer's end.
    EXPECT_EQ(nm.receive(buffer, sizeof(buffer), false, 0), -1) << "nothing waiting";
    EXPECT_EQ(countLines(log(), "NetworkManager::receive()"), 0);
    ASSERT_TRUE(peer.sendAll("abcdef"));
    waitForBytes(0, 6);
    // Peeks at three of the six bytes; the next two checks find all six still there.
    EXPECT_EQ(nm.receive(buffer, 3, true, 0), 3);
    EXPECT_EQ(nm.isData(0), 6u) << "a peek leaves them waiting";
    // Room for 16 bytes does not make it wait for more than the 6 that have come.
    EXPECT_EQ(nm.receive(buffer, sizeof(buffer), false, 0), 6);
    EXPECT_EQ(std::string(buffer, 6), "abcdef");
    peer.close();
    int got = -1;
    // The end takes a moment to arrive. Until then each call gives -1, so the loop asks again
    // until it sees 0.
    for (int i = 0; i < 2000 && got != 0; i++) got = nm.receive(buffer, sizeof(buffer), false, 0);
    EXPECT_EQ(got, 0) << "the peer has closed";
    EXPECT_TRUE(nm.isConnected(0)) << "only the game closes it";
    // An end with no part of a message waiting is no error and announces nothing. The connection
    // stays until the game closes it.
    EXPECT_EQ(nm.genDataEvents(0), 0);
}

TEST_F(NetworkManagerTest, AMessageInPiecesIsAnnouncedOnceWhole) {
    const int port = nettest::serve();
    // Does not read, so announced messages stay waiting and can be announced again.
    Recorder* p_recorder = new Recorder(false);
    RawPeer peer(port);
    ASSERT_EQ(acceptPeer(), 0);
    p_recorder->seen.clear();
    const std::string whole = nettest::frame("payload");
    ASSERT_EQ(whole.size(), 11u);
    // Half of the prefix, the prefix alone, and all but the last byte of the 11.
    for (std::size_t cut : {2u, 4u, 10u}) {
        // Nothing is read in between, so the waiting count is also how much was sent: the pieces
        // are bytes 0 to 1, 2 to 3 and 4 to 9.
        ASSERT_TRUE(peer.sendAll(whole.substr(nm.isData(0), cut - nm.isData(0))));
        waitForBytes(0, static_cast<std::uint32_t>(cut));
        EXPECT_EQ(nm.genDataEvents(0), 0) << cut << " bytes waiting";
    }
    EXPECT_TRUE(p_recorder->seen.empty());
    ASSERT_TRUE(peer.sendAll(whole.substr(10)));
    waitForBytes(0, 11);
    EXPECT_EQ(nm.genDataEvents(0), 1);
    // An event is tied to what is waiting, not to what is new: a handler that leaves its message
    // gets the same event at the next call.
    EXPECT_EQ(nm.genDataEvents(0), 1) << "announced again while unread";
    EXPECT_EQ(p_recorder->seen, (std::vector<Seen>{{qs::DATA, 0, 11}, {qs::DATA, 0, 11}}));

    char buffer[11];
    EXPECT_EQ(nm.receive(buffer, 11, false, 0), 11);
    EXPECT_EQ(std::string(buffer, 11), whole) << "the handler reads the prefix too";
    EXPECT_EQ(nm.genDataEvents(0), 0);
    // With the message read, no connection has data any more.
    EXPECT_EQ(nm.findDataSocket(), -1);
}

TEST_F(NetworkManagerTest, TwoWaitingMessagesAreAnnouncedOneAfterTheOther) {
    const int port = nettest::serve();
    Recorder* p_recorder = new Recorder();
    nm.setMaxConnections(2);
    // The idle client is first in the queue and gets index 0, so the search for data has to go
    // past it.
    RawPeer idle(port), peer(port);
    ASSERT_EQ(acceptPeer(), 0);
    ASSERT_EQ(acceptPeer(), 1);
    const std::string a = nettest::frame("first"), b = nettest::frame("second!");
    ASSERT_TRUE(peer.sendAll(a + b));
    // 9 and 11 bytes, 20 in all; both messages must be there, or the second could still be missing
    // below.
    waitForBytes(1, static_cast<std::uint32_t>(a.size() + b.size()));
    EXPECT_EQ(nm.findDataSocket(), 1);
    p_recorder->seen.clear();
    EXPECT_EQ(nm.genDataEvents(0), 0);
    // Each call announces one message at most. The recorder reads it during the event, so the next
    // call starts at the second one.
    EXPECT_EQ(nm.genDataEvents(1), 1);
    EXPECT_EQ(nm.genDataEvents(1), 1);
    EXPECT_EQ(nm.genDataEvents(1), 0);
    EXPECT_EQ(p_recorder->seen, (std::vector<Seen>{{qs::DATA, 1, static_cast<int>(a.size())},
                                                   {qs::DATA, 1, static_cast<int>(b.size())}}));
    EXPECT_EQ(p_recorder->messages, (std::vector<std::string>{a, b}));
}

// Lengths that no handler could read as one message close their connection; the lengths
// around them are taken.
TEST_F(NetworkManagerTest, LengthsOutsideWhatIsTakenCloseTheConnection) {
    const int port = nettest::serve();
    Recorder* p_recorder = new Recorder();
    // Zero, one below the smallest, negative values down to the lowest, one above the largest and
    // the highest an int can hold.
    for (int length : {0, 3, -1, -4, INT_MIN, qs::MAX_MESSAGE_BYTES + 1, INT_MAX}) {
        SCOPED_TRACE(length);
        RawPeer peer(port);
        ASSERT_EQ(acceptPeer(), 0);
        std::string bytes(4, '\0');
        // Copied as it lies in memory, which is the little-endian prefix on such a machine.
        std::memcpy(&bytes[0], &length, 4);
        ASSERT_TRUE(peer.sendAll(bytes + "12345678"));
        // The eight bytes after the length are there as well, so the refusal is due to the length
        // and not to a message still on its way.
        waitForBytes(0, 12);
        p_recorder->seen.clear();
        EXPECT_EQ(nm.genDataEvents(0), -1);
        // The manager closes the connection itself and sends CLOSE, never DATA, so no handler sees
        // such a length.
        EXPECT_EQ(p_recorder->seen, (std::vector<Seen>{{qs::CLOSE, 0, 0}}));
        EXPECT_EQ(nm.getNumConnections(), 0);
        EXPECT_TRUE(peer.closedByEngine());
        EXPECT_TRUE(hasLine(log(), "NetworkManager::genDataEvents(): Error! Sock index 0 "
                                   "announced a message of " +
                                       std::to_string(length) +
                                       " bytes (4 to 262144 taken). Closing it."));
    }
    // The smallest message is a bare prefix with no payload; 5 adds a single byte.
    for (int length : {4, 5}) {
        RawPeer peer(port);
        ASSERT_EQ(acceptPeer(), 0);
        ASSERT_TRUE(peer.sendAll(nettest::message(length)));
        waitForBytes(0, static_cast<std::uint32_t>(length));
        p_recorder->seen.clear();
        EXPECT_EQ(nm.genDataEvents(0), 1);
        EXPECT_EQ(p_recorder->seen, (std::vector<Seen>{{qs::DATA, 0, length}}));
        EXPECT_EQ(p_recorder->messages.back(), nettest::message(length));
        // Frees the one connection allowed, so the next peer is accepted at index 0 again.
        nm.close(0);
    }
}

/// Polls the connection as the game loop does until it closes or `count` messages have come.
int pollFor(std::size_t count, const Recorder& recorder) {
    qs::NetworkManager& nm = qs::NetworkManager::getInstance();
    int result = 0;
    // Ends at the first negative result, when the connection was closed, or when enough messages
    // were read. The recorder must be a reading one, or the count never grows. The limit allows 4
    // s of idle waiting at least.
    for (int i = 0; i < 20000 && result >= 0 && recorder.messages.size() < count; i++) {
        result = nm.genDataEvents(0);
        // Sleeps only when nothing was announced, so messages already waiting are taken without
        // delay.
        if (result == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // The last call's result: 1 when the final message came, -1 when the connection failed or was
    // closed, 0 when time ran out.
    return result;
}

// Messages far longer than a receive buffer a stock machine gives arrive whole and in
// order, however the peer cuts its writes.
TEST_F(NetworkManagerTest, LongMessagesArriveWholeThroughASmallReceiveBuffer) {
    const int port = nettest::serve();
    // Done before any client connects, as accepted connections take their buffer size from the
    // listening socket. Linux reports twice the size asked for, 65,536 bytes, still a quarter of
    // the longest message.
    ASSERT_LE(nettest::shrinkReceiveBuffer(), 2 * nettest::SMALL_RECEIVE_BUFFER);
    Recorder* p_recorder = new Recorder();
    // The second case makes 262,144 writes of one byte. The third sends its ten messages of
    // 204,800 bytes in two writes, so a single write holds several messages.
    const struct {
        const char* name;
        int length;
        int messages;
        std::size_t write;
    } cases[] = {
        {"the longest, in one write", qs::MAX_MESSAGE_BYTES, 2, qs::MAX_MESSAGE_BYTES},
        {"the longest, a byte a write", qs::MAX_MESSAGE_BYTES, 1, 1},
        {"five to a write", 204800, 10, 5 * 204800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string stream;
        // A seed per message makes their contents differ, so messages that change places are
        // noticed.
        for (int m = 0; m < c.messages; m++) stream += nettest::message(c.length, m);
        RawPeer peer(port);
        ASSERT_EQ(acceptPeer(), 0);
        ASSERT_LE(qs::platform::receiveBuffer(nm.getSocket(0)), 2 * nettest::SMALL_RECEIVE_BUFFER);
        // The writes block once the buffers are full and go on only as this test's polling empties
        // them, so both in one thread would wait forever.
        std::thread sender([&] {
            for (std::size_t at = 0; at < stream.size(); at += c.write)
                if (!peer.sendAll(stream.substr(at, c.write))) return;
        });
        p_recorder->messages.clear();
        // 1 means that the last call announced the last message, with no error before it.
        EXPECT_EQ(pollFor(static_cast<std::size_t>(c.messages), *p_recorder), 1);
        // Closed before the join: a sender still held up by a full buffer then fails at once.
        nm.close(0);
        // Joined before the next assertion: a test that returns early with a running thread object
        // would end the whole program. The thread also uses the peer and the stream, which must
        // still exist.
        sender.join();
        ASSERT_EQ(p_recorder->messages.size(), static_cast<std::size_t>(c.messages));
        for (int m = 0; m < c.messages; m++)
            EXPECT_TRUE(p_recorder->messages[m] == nettest::message(c.length, m)) << m;
    }

    RawPeer peer(port);
    ASSERT_EQ(acceptPeer(), 0);
    // One byte over the limit. The length in the prefix is enough to refuse it, whether or not the
    // rest has arrived.
    const std::string over = nettest::message(qs::MAX_MESSAGE_BYTES + 1);
    std::thread sender([&] { peer.sendAll(over); });
    p_recorder->messages.clear();
    EXPECT_EQ(pollFor(1, *p_recorder), -1);
    EXPECT_TRUE(peer.closedByEngine());
    // If the refusal did not come, the connection is closed here, so that a sender held up by full
    // buffers can end and be joined.
    if (nm.getNumConnections() > 0) nm.close(0);
    sender.join();
    EXPECT_TRUE(hasLine(log(), "NetworkManager::genDataEvents(): Error! Sock index 0 announced "
                               "a message of 262145 bytes (4 to 262144 taken). Closing it."));
}

// What the engine holds of a connection is served before the connection's own bytes, peeked
// or taken, and counted among the waiting bytes.
TEST_F(NetworkManagerTest, ReceiveServesWhatTheEngineHoldsFirst) {
    const int port = nettest::serve();
    Recorder* p_recorder = new Recorder(false);
    RawPeer peer(port);
    ASSERT_EQ(acceptPeer(), 0);
    const std::string a = nettest::frame("first"), b = nettest::frame("second");
    // The 9 bytes of the first message and 3 of the second's 10, not even its whole prefix.
    ASSERT_TRUE(peer.sendAll(a + b.substr(0, 3)));
    waitForBytes(0, static_cast<std::uint32_t>(a.size() + 3));
    // Announcing moves bytes from the connection to the engine. What is sent after this point is
    // still in the connection, so the waiting bytes are in two places.
    ASSERT_EQ(nm.genDataEvents(0), 1);
    ASSERT_TRUE(peer.sendAll(b.substr(3)));
    waitForBytes(0, static_cast<std::uint32_t>(a.size() + b.size()));
    EXPECT_EQ(p_recorder->seen.back(), (Seen{qs::DATA, 0, static_cast<int>(a.size())}));

    // 19 bytes, the sum of both places: a caller cannot tell where they are.
    EXPECT_EQ(nm.isData(0), a.size() + b.size());
    char buffer[7];
    // A peek starts at the oldest byte, the prefix of the first message, although the engine has
    // already taken it.
    EXPECT_EQ(nm.receive(buffer, 4, true, 0), 4);
    EXPECT_EQ(std::string(buffer, 4), a.substr(0, 4));
    // Small reads cross from what the engine took to what the connection still has.
    std::string stream;
    // A buffer of 7 does not divide the 19 bytes at the message boundary. Reading goes on until
    // nothing is waiting, when the result is -1.
    for (int got; (got = nm.receive(buffer, sizeof(buffer), false, 0)) > 0;)
        stream.append(buffer, static_cast<std::size_t>(got));
    EXPECT_EQ(stream, a + b);
    EXPECT_EQ(nm.isData(0), 0u);
}

TEST_F(NetworkManagerTest, AFailedPendingQueryIsAnErrorNotACount) {
    const int port = nettest::serve();
    Recorder* p_recorder = new Recorder();
    RawPeer peer(port);
    ASSERT_EQ(acceptPeer(), 0);
    p_recorder->seen.clear();
    // Pull the descriptor away behind the manager's back.
    ASSERT_TRUE(qs::platform::closeSocket(nm.getSocket(0)));
    // A failed query must not pass for a huge number of waiting bytes; callers have to compare
    // with this value first.
    EXPECT_EQ(nm.isData(0), NO_COUNT);
    std::vector<std::string> lines = log();
    int at =
        qstest::findLine(lines, "NetworkManager::isData(): Error! ioctl()/ioctlsocket() returned:");
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines.at(at + 1), "\t9 - Bad file descriptor");
    // The failed count goes on to the peek, which fails the same way.
    EXPECT_EQ(nm.genDataEvents(0), -1);
    lines = log();
    at = qstest::findLine(lines, "NetworkManager::genDataEvents(): Error! recv() returned:");
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines.at(at + 1), "\t9 - Bad file descriptor");
    // A connection whose count failed is not taken for one with data.
    EXPECT_EQ(nm.findDataSocket(), -1);
    // Neither DATA nor CLOSE was sent for the failure, so the game learns of it from the result
    // alone.
    EXPECT_TRUE(p_recorder->seen.empty());
    // Removes the entry, whose descriptor is already gone.
    nm.close(0);
}

TEST(NetworkManagerOff, WarnsWhereNetworkingIsNeeded) {
    // Without the networking setting the engine starts but leaves the network manager off.
    qstest::writeHeadlessConfig();
    ASSERT_EQ(qs::GameManager::getInstance().startUp(), 0);
    qs::LogManager::getInstance().setLogLevel(1);
    qs::NetworkManager& nm = qs::NetworkManager::getInstance();
    EXPECT_FALSE(nm.isStarted());
    nm.setMaxConnections(3);
    EXPECT_EQ(nm.getMaxConnections(), 3) << "stored in any case";
    // Being off is only warned about: the listening socket is made, and the connect below reaches
    // it.
    const int port = nettest::serve();
    EXPECT_GT(port, 0) << "the operations still run";
    EXPECT_EQ(nm.connect(nettest::LOOPBACK, std::to_string(port)), 0);
    std::vector<std::string> lines = log();
    // One warning for each of the three operations called above, with the same text after the
    // name.
    for (const char* operation : {"setMaxConnections", "setServer", "connect"})
        EXPECT_TRUE(hasLine(lines, std::string("NetworkManager::") + operation +
                                       "(): Warning! Networking is not enabled in qs-config.txt."))
            << operation;
    // The connect above left an open connection, which is closed before the engine goes down.
    nm.closeAll();
    qs::GameManager::getInstance().shutDown();
}

TEST(NetworkManagerCleanUp, ShutsDownAndExitsWithTheSignal) {
    qstest::writeHeadlessConfig("networking:true,");
    ASSERT_EQ(qs::GameManager::getInstance().startUp(), 0);
    // The call ends its process, so it runs in a child. The child's exit code is the signal number
    // it was given, 15.
    EXPECT_EXIT(qs::cleanUp(15), ::testing::ExitedWithCode(15), "");
    // The lines were written by the child, so they are read back without flushing this process's
    // own log first.
    std::vector<std::string> lines = qstest::logMessages();
    int at = qstest::findLine(lines, "NetworkManager cleanUp(): Signal is 15. Shutting down.");
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines.at(at + 1), "NetworkManager cleanUp(): Calling game manager shutdown.");
    EXPECT_TRUE(hasLine(lines, "** Game engine stopped **"));
    // Only the child was shut down by the call; the engine in this process is still running.
    qs::GameManager::getInstance().shutDown();
}

} // namespace
