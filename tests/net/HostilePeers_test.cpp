// Peers that do not play by the rules, against a server object in the real game loop. Each
// case ends by itself, and afterwards the engine still serves a well-formed peer.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>

#include "NetTestSupport.h"
#include "TestSupport.h"
#include "core/GameManager.h"
#include "core/Platform.h"
#include "net/NetworkManager.h"

namespace {

using nettest::countLines;
using nettest::log;
using nettest::LoopServer;
using nettest::PeerProcess;
using nettest::RawPeer;

// Runs the real game loop against clients that send garbage, fall silent, leave inside a message,
// never read or flood. The engine and the raw clients share one thread: runUntil() hangs a
// condition on the step hook of a LoopServer, so client work happens inside a step and the loop
// goes on between two looks. That server object is made once per test and kept through a pointer,
// so its messages and events add up over several runs. expectServed() then checks with one echoed
// message that the engine still answers. MAX_STEPS bounds a run, about 10 s at 5 ms a frame.
const int MAX_STEPS = 2000;

class HostilePeers : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so tests can rely on a started
    // engine and a real port.
    void SetUp() override {
        qstest::writeHeadlessConfig("networking:true,frame_time:5,");
        ASSERT_EQ(qs::GameManager::getInstance().startUp(), 0);
        port = nettest::serve();
        ASSERT_GT(port, 0);
        // The default limit is 1. The garbage test alone holds three connections at once: the
        // bystander, the garbage and the well-formed peer.
        nm.setMaxConnections(4);
    }
    void TearDown() override { qs::GameManager::getInstance().shutDown(); }

    /// Runs the loop until `done` holds (or the steps run out); the steps it took.
    int runUntil(LoopServer*& p_server, std::function<bool()> done) {
        // Its own end condition never holds and its step limit is out of reach, so only the hook
        // set below ends a run.
        if (!p_server) p_server = new LoopServer([](int) { return false; }, INT_MAX);
        int steps = 0;
        // The hook refers to this call's locals, so every further run of the loop has to come
        // through here, where it is replaced first.
        p_server->on_step = [&](int) {
            steps++;
            // The condition is evaluated exactly once a step, which lets callers put work in it,
            // such as sending, connecting or timing. A result below MAX_STEPS means that it held
            // in time.
            if (done() || steps >= MAX_STEPS) qs::GameManager::getInstance().setGameOver(true);
        };
        qs::GameManager::getInstance().run();
        return steps;
    }

    /// A well-formed peer gets its message back.
    void expectServed(LoopServer*& p_server) {
        RawPeer good(port);
        ASSERT_TRUE(good.connected());
        const std::string hello = nettest::frame("a well-formed peer");
        ASSERT_TRUE(good.sendAll(hello));
        std::string reply;
        runUntil(p_server, [&] {
            // Asks only for what is still missing and waits briefly, because the echo can come
            // only after control returns to the loop.
            reply += good.receive(hello.size() - reply.size(), 1);
            return reply.size() == hello.size();
        });
        // An echo that never comes ends the run at the step limit and shows here as a short reply.
        EXPECT_EQ(reply, hello);
    }

    qs::NetworkManager& nm = qs::NetworkManager::getInstance();
    int port = 0;
};

// The longest time between two ticks, one a step.
struct LongestStep {
    // The first tick measures from construction, so build this just before the run it is to time.
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration longest{};
    void tick() {
        const auto now = std::chrono::steady_clock::now();
        longest = std::max(longest, now - last);
        last = now;
    }
};

// Resident memory of this process in kB, from Linux's process status: "VmRSS:   5120 kB" gives
// 5120, as atol() skips the blanks and stops at the unit. Without such a line it gives 0.
long residentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// The generator's output is fixed by the standard, so a seed gives the same bytes on each run and
// a failure can be repeated.
std::string randomBytes(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

TEST_F(HostilePeers, GarbageClosesOnlyItsOwnConnection) {
    // The first four bytes of what follows the whole messages are read as a length. All bits set
    // reads as -1 and zeros as 0, both outside the lengths taken.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"random", randomBytes(4096, 1)},
        {"messages, then random",
         nettest::frame("fine") + nettest::frame("") + randomBytes(4096, 2)},
        {"all bits set", std::string(64, '\xFF')},
        {"zeros", std::string(64, '\0')},
    };
    LoopServer* p_server = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawPeer bystander(port), garbage(port);
        ASSERT_TRUE(garbage.sendAll(c.bytes));
        // A timeout of 0 only looks. It also drops any echo of the two whole messages, which would
        // otherwise stand before the end.
        int steps = runUntil(p_server, [&] { return garbage.closedByEngine(0); });
        EXPECT_LT(steps, MAX_STEPS);
        EXPECT_FALSE(bystander.closedByEngine(0)) << "the other connection stays";
        expectServed(p_server);
    }
    // One line per case. The prefix stops before the index and the length, since the random cases
    // announce lengths of their own.
    EXPECT_EQ(countLines(log(), "NetworkManager::genDataEvents(): Error! Sock index"), 4);
    ASSERT_GE(p_server->messages.size(), 2u);
    // Entry 0 is the message from the first case's expectServed(), so the second case's two whole
    // messages follow at 1 and 2.
    EXPECT_EQ(p_server->messages[1], nettest::frame("fine"));
    EXPECT_EQ(p_server->messages[2], nettest::frame(""));
}

TEST_F(HostilePeers, HalfAMessageAndSilenceHoldsNothingUp) {
    RawPeer silent(port);
    const std::string message = nettest::message(100);
    ASSERT_TRUE(silent.sendAll(message.substr(0, 50)));
    LoopServer* p_server = nullptr;
    // The server's own step counter is used, which keeps counting over later runs.
    runUntil(p_server, [&] { return p_server->steps >= 50; });
    EXPECT_TRUE(p_server->messages.empty());
    EXPECT_EQ(nm.getNumConnections(), 1);
    EXPECT_EQ(nm.isData(0), 50u) << "the half waits, nothing more is taken";

    expectServed(p_server);
    // Only the well-formed message is there; the half was never handed to the handler.
    EXPECT_EQ(p_server->messages.size(), 1u);
    // Gone, its half can never be whole, and it hides the end from the game's peek: the
    // engine closes the connection itself.
    silent.close();
    runUntil(p_server, [&] { return nm.getNumConnections() == 0; });
    EXPECT_EQ(nm.getNumConnections(), 0);
    // Two connections end in this run, the silent one at 0 and the well-formed one at 1. Whichever
    // goes last is at index 0 by then.
    EXPECT_EQ(p_server->seen.back(), (nettest::Seen{qs::CLOSE, 0, 0}));
    EXPECT_EQ(countLines(log(), "NetworkManager::genDataEvents(): Error! Sock index 0 ended "
                                "inside a message (50 bytes). Closing it."),
              1);
}

// A peer that goes with part of a message waiting, closing or resetting its end: with the one
// connection allowed by default, the next client is served only once the engine closes it.
TEST_F(HostilePeers, APeerThatGoesInsideAMessageIsClosedAndTheNextServed) {
    nm.setMaxConnections(1);
    // The cuts fall inside the length prefix, inside the payload, and inside the prefix of a
    // second message after a whole one.
    const struct {
        const char* name;
        std::string bytes;
        bool reset;
    } cases[] = {
        {"2 bytes, then the end", nettest::message(1000).substr(0, 2), false},
        {"half a message, then the end", nettest::message(1000).substr(0, 500), false},
        {"2 bytes, then a reset", nettest::message(1000).substr(0, 2), true},
        {"a message and 3 bytes, then the end",
         nettest::frame("whole") + nettest::message(1000).substr(0, 3), false},
    };
    LoopServer* p_server = nullptr;
    int closed = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawPeer leaving(port);
        ASSERT_TRUE(leaving.sendAll(c.bytes));
        // The connection has to be accepted first, or the wait for zero connections below would
        // hold at once and prove nothing.
        runUntil(p_server, [&] { return nm.getNumConnections() == 1; });
        ASSERT_EQ(nm.getNumConnections(), 1);
        c.reset ? leaving.reset() : leaving.close();
        const auto gone = std::chrono::steady_clock::now();
        runUntil(p_server, [&] { return nm.getNumConnections() == 0; });
        EXPECT_LT(std::chrono::steady_clock::now() - gone, std::chrono::seconds(1));
        EXPECT_EQ(nm.getNumConnections(), 0);
        // The prefix leaves out the byte count, so it matches every case so far and the total must
        // grow by exactly one each time.
        EXPECT_EQ(countLines(log(), "NetworkManager::genDataEvents(): Error! Sock index 0 ended "
                                    "inside a message"),
                  ++closed);
        expectServed(p_server);
        // The well-formed peer's connection, gone too, is the game's to close.
        runUntil(p_server, [&] { return nm.getNumConnections() == 0; });
    }
    EXPECT_EQ(countLines(log(), "NetworkManager::genDataEvents(): Error! Sock index 0 ended "
                                "inside a message (500 bytes). Closing it."),
              1);
    EXPECT_TRUE(qstest::hasLine(p_server->messages, nettest::frame("whole")))
        << "a whole message before the end is still delivered";
}

// A peer that never reads fills its connection; the sends that no longer fit fall short at
// once, and the loop goes on serving others.
TEST_F(HostilePeers, APeerThatNeverReadsHoldsUpNoStep) {
    nm.setMaxConnections(2);
    RawPeer deaf(port);
    LoopServer* p_server = nullptr;
    // Accepted before anyone else, the deaf peer is sure to have index 0, which the sends below
    // use.
    runUntil(p_server, [&] { return nm.getNumConnections() == 1; });
    ASSERT_EQ(nm.getNumConnections(), 1);
    const std::string message = nettest::message(64 * 1024);
    int short_sends = 0;
    LongestStep longest_step;
    std::unique_ptr<RawPeer> second;
    std::string reply;
    const std::string hello = nettest::frame("answer me");
    runUntil(p_server, [&] {
        longest_step.tick();
        // One send of 64 KB a step: the first ones fill the buffers on both sides, and from then
        // on each send falls short.
        if (nm.send(message.data(), static_cast<int>(message.size()), 0) != 0) short_sends++;
        // Once the deaf peer's connection is full, a second client comes and is answered.
        if (short_sends >= 20 && !second) {
            second = std::make_unique<RawPeer>(port);
            second->sendAll(hello);
        }
        if (second) reply += second->receive(hello.size() - reply.size(), 1);
        return reply.size() == hello.size();
    });
    EXPECT_EQ(reply, hello);
    EXPECT_GE(short_sends, 20);
    EXPECT_LT(longest_step.longest, std::chrono::milliseconds(100));
    EXPECT_GE(countLines(log(), "NetworkManager::send(): Warning! 0 of 65536 bytes sent."), 1);
    // A full connection is reported as a warning; an error line would mean that the connection
    // itself failed.
    EXPECT_EQ(countLines(log(), "NetworkManager::send(): Error!"), 0);
}

TEST_F(HostilePeers, TwoHundredConnectCloseCycles) {
    int cycles = 0, accepted = 0, most_connections = 0;
    LoopServer* p_server = nullptr;
    // Made here and not in runUntil(), because the event hook must be in place before the first
    // accept.
    p_server = new LoopServer([](int) { return false; }, INT_MAX);
    p_server->on_event = [&](const qs::EventNetwork& e) {
        if (e.getLabel() == qs::ACCEPT) accepted++;
    };
    runUntil(p_server, [&] {
        most_connections = std::max(most_connections, nm.getNumConnections());
        // After the last cycle the loop goes on until the last connection is closed as well, so
        // that the counts below are complete.
        if (cycles == 200) return nm.getNumConnections() == 0;
        RawPeer peer(port); // connects and closes before this step's accept
        cycles++;
        return false;
    });
    EXPECT_EQ(cycles, 200);
    EXPECT_EQ(accepted, 200);
    // Each was closed by the server's peek finding the end, not by the engine for a broken
    // message.
    EXPECT_EQ(p_server->peers_gone, 200);
    EXPECT_LE(most_connections, 1);
    expectServed(p_server);
}

TEST_F(HostilePeers, AFloodOfSmallMessagesArrivesInOrder) {
    const int count = 50000;
    PeerProcess flood("peer_client.py", {std::to_string(port), "flood", std::to_string(count)});
    // The object does not read by itself: the hook below takes each message, and Recorder must not
    // read after it.
    LoopServer* p_server = new LoopServer([](int) { return false; }, INT_MAX, false);
    p_server->echo = false;
    std::uint64_t next = 0;
    bool in_order = true;
    long long most_waiting = 0;
    int buffer = 0;
    p_server->on_event = [&](const qs::EventNetwork& e) {
        if (e.getLabel() != qs::DATA) return;
        char bytes[12];
        // Each message is 12 bytes, a 4-byte prefix and an 8-byte running number, so the flood is
        // 600,000 bytes. A wrong size or a short read is not counted.
        if (e.getBytes() != 12 || nm.receive(bytes, 12, false, e.getSocketIndex()) != 12) {
            in_order = false;
            return;
        }
        std::uint64_t number;
        std::memcpy(&number, bytes + 4, 8);
        in_order = in_order && number == next;
        // The last message is answered with the count, which the peer waits for before it ends
        // with status 0.
        if (++next == static_cast<std::uint64_t>(count)) {
            const std::string reply = std::string(bytes, 4) + std::string(bytes + 4, 8);
            std::uint64_t total = static_cast<std::uint64_t>(count);
            std::string answer = nettest::frame(std::string(reinterpret_cast<char*>(&total), 8));
            nm.send(answer.data(), static_cast<int>(answer.size()), e.getSocketIndex());
        }
    };
    const long resident_before = residentKb();
    LongestStep longest_step;
    runUntil(p_server, [&] {
        longest_step.tick();
        if (nm.getNumConnections() > 0) {
            most_waiting = std::max<long long>(most_waiting, nm.isData(0));
            buffer = qs::platform::receiveBuffer(nm.getSocket(0));
        }
        // Asking also collects the ended process, so status() holds its result after the run.
        return !flood.running();
    });
    EXPECT_EQ(flood.status(), 0) << "the peer got the count back";
    EXPECT_EQ(next, static_cast<std::uint64_t>(count));
    EXPECT_TRUE(in_order);
    EXPECT_LE(most_waiting, buffer + qs::MAX_MESSAGE_BYTES)
        << "what waits stays within the receive buffer and the engine's one message";
    // The share keeps each step near its 5 ms however much waits (the whole flood in one step
    // would take seconds; the bound leaves room for a loaded machine), and nothing piles up.
    EXPECT_LT(longest_step.longest, std::chrono::milliseconds(250));
    // Both figures are in kB, so the bound is 64 MB.
    EXPECT_LT(residentKb() - resident_before, 64 * 1024);
    p_server->on_event = nullptr;
    // Both are needed for the echo, since on_message is called only after Recorder has read.
    p_server->read = p_server->echo = true;
    expectServed(p_server);
}

} // namespace
