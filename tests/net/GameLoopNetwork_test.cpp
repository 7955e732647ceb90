// The network share of the real game loop, headless: accepting as a server, the passes of
// data events within 0.2 of the frame time, the residual-data warning, and peers that are
// not the engine (Python 3 scripts beside this file).
#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "TestSupport.h"
#include "core/GameManager.h"
#include "core/LogManager.h"
#include "core/Platform.h"
#include "net/NetworkManager.h"

namespace {

using nettest::countLines;
using nettest::log;
using nettest::LoopServer;
using nettest::PeerProcess;
using nettest::RawPeer;
using nettest::Seen;

// Searched for in the log, so it has to keep to the wording the engine writes.
const char* const RESIDUAL = "GameManager::run(): Warning! Residual network data.";

// Each test calls start() with its own configuration, as the settings have to be written before
// the engine starts up and reads them.
class GameLoopNetwork : public ::testing::Test {
protected:
    void start(const std::string& config) {
        qstest::writeHeadlessConfig(config);
        ASSERT_EQ(qs::GameManager::getInstance().startUp(), 0);
    }
    void TearDown() override {
        // Real time comes back first, also when a failed assertion ended a test while time was
        // simulated. Otherwise the next test would run on a stopped clock.
        qs::platform::simulateTime(false);
        qs::GameManager::getInstance().shutDown();
    }
    qs::NetworkManager& nm = qs::NetworkManager::getInstance();
};

TEST_F(GameLoopNetwork, APythonClientTalksToAServerObject) {
    start("networking:true,frame_time:5,");
    const int port = nettest::serve();
    ASSERT_GT(port, 0);
    PeerProcess client("peer_client.py", {std::to_string(port), "echo", "12"});
    // The loop goes on until the client process has ended, so its exit status can be checked
    // afterwards.
    LoopServer* p_server = new LoopServer([&](int) { return !client.running(); }, 4000);
    qs::GameManager::getInstance().run();

    EXPECT_EQ(client.status(), 0) << "the client got every message back";
    ASSERT_EQ(p_server->messages.size(), 12u);
    // Four bytes of length come before the text in each message, so the text starts at index 4.
    EXPECT_EQ(p_server->messages[0].substr(4, 9), "message 0");
    ASSERT_FALSE(p_server->seen.empty());
    EXPECT_EQ(p_server->seen.front(), (Seen{qs::ACCEPT, 0, 0}));
    for (const Seen& seen : p_server->seen) {
        if (seen.label == qs::DATA) {
            // A message is announced with its length field counted in, so a size of 4 or less
            // would mean one without any content.
            EXPECT_GT(seen.bytes, 4);
        }
    }
    // The client's end is seen within a step or two of its exit.
    for (int i = 0; i < 100 && p_server->peers_gone == 0; i++) {
        // The last run ended with game over set, which would end this one too. Cleared here and
        // set again by on_step, it makes each run a single step, repeated until the close has been
        // seen.
        qs::GameManager::getInstance().setGameOver(false);
        p_server->steps = 0;
        p_server->on_step = [](int) { qs::GameManager::getInstance().setGameOver(true); };
        qs::GameManager::getInstance().run();
    }
    EXPECT_EQ(p_server->peers_gone, 1);
    EXPECT_EQ(p_server->seen.back(), (Seen{qs::CLOSE, 0, 0}));
    EXPECT_EQ(nm.getNumConnections(), 0);
}

TEST_F(GameLoopNetwork, TheEngineConnectsToAPythonServer) {
    start("networking:true,frame_time:5,");
    PeerProcess server("peer_server.py", {"port.txt"});
    // The script passes its port on through this file, so the engine has to wait for the line
    // before it can connect.
    const std::string port = nettest::waitForLine("port.txt");
    ASSERT_FALSE(port.empty());

    LoopServer* p_client = new LoopServer([&](int) { return !server.running(); }, 4000);
    // The answer comes from on_message instead, so the script gets one reply and no copy of its
    // own message.
    p_client->echo = false;
    p_client->on_message = [](int sock_index, const std::string&) {
        const std::string answer = nettest::frame("from the engine");
        qs::NetworkManager::getInstance().send(answer.data(), static_cast<int>(answer.size()),
                                               sock_index);
    };
    ASSERT_EQ(nm.connect(nettest::LOOPBACK, port), 0);
    qs::GameManager::getInstance().run();

    EXPECT_EQ(server.status(), 0);
    ASSERT_GE(p_client->seen.size(), 3u);
    EXPECT_EQ(p_client->seen[0], (Seen{qs::CONNECT, 0, 0}));
    // 4 bytes of length and the 17 characters of "hello from python" make 21.
    EXPECT_EQ(p_client->seen[1], (Seen{qs::DATA, 0, 21}));
    ASSERT_GE(p_client->messages.size(), 1u);
    EXPECT_EQ(p_client->messages[0], nettest::frame("hello from python"));
    // The answer is the engine's payload reversed; it may come after the server's exit.
    for (int i = 0; i < 100 && p_client->messages.size() < 2; i++) {
        // As in the test above, each round clears game over and lets the loop run for one more
        // step.
        qs::GameManager::getInstance().setGameOver(false);
        p_client->on_step = [](int) { qs::GameManager::getInstance().setGameOver(true); };
        qs::GameManager::getInstance().run();
    }
    ASSERT_EQ(p_client->messages.size(), 2u);
    EXPECT_EQ(p_client->messages[1], nettest::frame("enigne eht morf"));
}

TEST_F(GameLoopNetwork, AnUnreadMessageEndsEachShareWithTheResidualWarning) {
    start("networking:true,frame_time:20,");
    const int port = nettest::serve();
    RawPeer peer(port);
    ASSERT_TRUE(peer.sendAll(nettest::frame("nobody reads me")));
    std::vector<int> data_per_step;
    LoopServer* p_recorder = new LoopServer([](int step) { return step >= 4; }, 4, false);
    // Notes how many events came since the step before, then empties the record. Entry 1 covers
    // the share in which the peer is accepted, so its count includes more than data; the checks on
    // repeated passes start at entry 2.
    p_recorder->on_step = [&](int) {
        data_per_step.push_back(static_cast<int>(p_recorder->seen.size()));
        p_recorder->seen.clear();
    };
    qs::GameManager::getInstance().run();

    ASSERT_EQ(data_per_step.size(), 5u);
    EXPECT_EQ(data_per_step[0], 0) << "not accepted before the first step's share";
    // Each share passes over the connection again and again for 4 ms (0.2 of 20 ms).
    for (int step = 2; step < 5; step++) EXPECT_GT(data_per_step[step], 1) << step;
    EXPECT_GE(countLines(log(), RESIDUAL), 4);
    // 4 bytes of length and 15 of text, all still unread.
    EXPECT_EQ(nm.isData(0), 19u) << "the message still waits";
}

// With simulated time, a handler that spends a set time on each unread message shows where
// the share ends: passes repeat until 0.2 of the frame time has gone since the accept. The share
// is figured in single precision: for 41948 ms it is 8389601 us, not the exact 8389600.
TEST_F(GameLoopNetwork, PassesRepeatWhileTheShareLasts) {
    // A new pass starts while the time spent is below the share. With 33 ms the share is 6600 us:
    // after six passes 6000 are gone, so a seventh starts. With 10 ms two passes use up the 2000
    // us exactly and no third follows. With 0 one pass is still made. In the last case one pass
    // takes 8389600 us, a single microsecond short of the share, so there is a second; the exact
    // share would allow only one.
    const struct {
        int frame_time;
        int handler_us;
        int data_per_step;
    } cases[] = {{33, 1000, 7}, {10, 1000, 2}, {0, 1000, 1}, {41948, 8389600, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame_time);
        start("networking:true,frame_time:" + std::to_string(c.frame_time) + ",");
        const int port = nettest::serve();
        RawPeer peer(port);
        ASSERT_TRUE(peer.sendAll(nettest::frame("unread")));
        // Accepted before the loop runs, so the counts below hold data events only.
        ASSERT_EQ(nettest::acceptPeer(), 0);
        ASSERT_TRUE(nettest::waitForBytes(0, 10));
        // Switched on only now, so that waiting for the socket above happens in real time.
        qs::platform::simulateTime(true, 5000000);

        std::vector<int> data_per_step;
        // Declared first because the callback refers to it. The callback does not run before the
        // loop does, and by then the pointer is set.
        LoopServer* p_recorder = nullptr;
        p_recorder = new LoopServer(
            [&](int step) {
                // Entry 0 is taken before the first share and is not checked. Entries 1 to 3 each
                // hold the events of the one share before them.
                data_per_step.push_back(static_cast<int>(p_recorder->seen.size()));
                p_recorder->seen.clear();
                return step >= 3;
            },
            3, false);
        p_recorder->on_event = [&](const qs::EventNetwork&) {
            qs::platform::advanceSimulatedTime(c.handler_us);
        };
        qs::GameManager::getInstance().run();
        qs::platform::simulateTime(false);
        ASSERT_EQ(data_per_step.size(), 4u);
        for (int step = 1; step < 4; step++) EXPECT_EQ(data_per_step[step], c.data_per_step);
        EXPECT_EQ(countLines(log(), RESIDUAL), 4) << "the last step ends too";
        // Shuts the engine down so that the next case can start it with its own frame time. The
        // fixture calls this once more after the last case.
        TearDown();
    }
}

TEST_F(GameLoopNetwork, EachPassAnnouncesOneMessagePerConnection) {
    start("networking:true,frame_time:33,");
    const int port = nettest::serve();
    nm.setMaxConnections(3);
    RawPeer a(port), b(port), c(port);
    // Accepting in turn fixes the indexes: a is 0, b is 1 and c is 2. b never sends, so the passes
    // also have to get past a silent connection.
    for (int i = 0; i < 3; i++) ASSERT_EQ(nettest::acceptPeer(), i);
    ASSERT_TRUE(a.sendAll(nettest::frame("a1") + nettest::frame("a2") + nettest::frame("a3")));
    ASSERT_TRUE(c.sendAll(nettest::frame("c1")));
    // Three messages of 6 bytes each. Everything has to be there before the loop starts, or the
    // order of the messages would depend on when they arrived.
    ASSERT_TRUE(nettest::waitForBytes(0, 18));
    ASSERT_TRUE(nettest::waitForBytes(2, 6));

    LoopServer* p_recorder = new LoopServer([](int step) { return step >= 1; }, 1);
    qs::GameManager::getInstance().run();
    std::vector<std::string> payloads;
    for (const std::string& m : p_recorder->messages) payloads.push_back(m.substr(4));
    // The first pass brings a1 and c1, the second a2 and the third a3. If each connection were
    // emptied in turn, c1 would come last.
    EXPECT_EQ(payloads, (std::vector<std::string>{"a1", "c1", "a2", "a3"}));
    EXPECT_EQ(countLines(log(), RESIDUAL), 0) << "the last pass found nothing";
}

// A long message that trickles in over many steps, through a receive buffer far smaller than
// it, is announced once, whole, in the step its last piece came.
TEST_F(GameLoopNetwork, AMessageThatTricklesInOverManyStepsArrivesWhole) {
    start("networking:true,frame_time:5,");
    const int port = nettest::serve();
    nettest::shrinkReceiveBuffer();
    const std::string message = nettest::message(200000, 3);
    // The added byte makes up for the division rounding down, so 100 pieces are enough for the
    // whole message.
    const std::size_t piece = message.size() / 100 + 1;
    RawPeer peer(port);
    std::size_t sent = 0;
    int data_before_last = 0, step_of_last = -1, step_of_data = -1;
    LoopServer* p_server = nullptr;
    p_server = new LoopServer([&](int) { return !p_server->messages.empty(); }, 4000);
    p_server->echo = false;
    p_server->on_message = [&](int, const std::string&) { step_of_data = p_server->steps; };
    // Sends one piece in each step until nothing is left; substr() cuts the last piece short at
    // the end of the message.
    p_server->on_step = [&](int step) {
        if (sent == message.size()) return;
        ASSERT_TRUE(peer.sendAll(message.substr(sent, piece)));
        sent = std::min(message.size(), sent + piece);
        if (sent == message.size()) {
            // Taken as the last piece goes out: a message counted here would have been announced
            // before it was complete.
            data_before_last = static_cast<int>(p_server->messages.size());
            step_of_last = step;
        }
    };
    qs::GameManager::getInstance().run();
    EXPECT_EQ(data_before_last, 0);
    ASSERT_EQ(p_server->messages.size(), 1u);
    // Compared as a bool, so a failure does not print the two long strings.
    EXPECT_TRUE(p_server->messages[0] == message);
    EXPECT_GT(step_of_data, step_of_last) << "announced in a later step's share";
    // Leaves some steps for the last bytes to pass through the small buffer.
    EXPECT_LT(step_of_data, step_of_last + 50);
}

// A connection closed for a length no message can have moves the next one down to its index;
// the same pass still reaches that one.
TEST_F(GameLoopNetwork, AConnectionClosedInAPassHidesNoOtherFromIt) {
    start("networking:true,frame_time:33,");
    const int port = nettest::serve();
    nm.setMaxConnections(2);
    RawPeer bad(port);
    ASSERT_EQ(nettest::acceptPeer(), 0);
    RawPeer good(port);
    // Accepted after the bad one, so it has the higher index and is the one that moves down.
    ASSERT_EQ(nettest::acceptPeer(), 1);
    // A length field of four zero bytes, with four more bytes behind it.
    ASSERT_TRUE(bad.sendAll(std::string(4, '\0') + "junk"));
    ASSERT_TRUE(good.sendAll(nettest::frame("g1")));
    ASSERT_TRUE(nettest::waitForBytes(0, 8));
    ASSERT_TRUE(nettest::waitForBytes(1, 6));

    // One step: one share.
    LoopServer* p_recorder = new LoopServer([](int) { return true; }, 0);
    qs::GameManager::getInstance().run();
    // The good connection moves from index 1 to 0 during the pass. A pass that simply went on to
    // index 1 would miss it, and with a single share there would be no message here.
    ASSERT_EQ(p_recorder->messages.size(), 1u);
    EXPECT_EQ(p_recorder->messages[0].substr(4), "g1");
    EXPECT_EQ(nm.getNumConnections(), 1);
    EXPECT_TRUE(bad.closedByEngine());
}

TEST_F(GameLoopNetwork, WithNetworkingOffTheLoopLeavesTheNetworkAlone) {
    start("frame_time:5,");
    const int port = nettest::serve();
    RawPeer peer(port);
    // A client that is connected and has sent data gives the loop something to accept and read, so
    // the zeros below mean something.
    ASSERT_TRUE(peer.sendAll(nettest::frame("hello?")));
    LoopServer* p_recorder = new LoopServer([](int step) { return step >= 10; }, 10);
    qs::LogManager::getInstance().setLogLevel(30);
    // The set-up above may have logged network lines of its own. Only those after this point
    // belong to the run.
    const std::size_t before = log().size();
    qs::GameManager::getInstance().run();
    EXPECT_EQ(nm.getNumConnections(), 0) << "never accepted";
    EXPECT_TRUE(p_recorder->seen.empty());
    std::vector<std::string> lines = log();
    lines.erase(lines.begin(), lines.begin() + static_cast<long>(before));
    EXPECT_EQ(countLines(lines, "NetworkManager::"), 0);
    // The test took on the server role itself through serve(), so it gives it up again here.
    nm.setServer(false, "0");
}

TEST_F(GameLoopNetwork, WithNetworkingOnButNoServerTheLoopDoesNotAccept) {
    start("networking:true,frame_time:5,");
    new LoopServer([](int step) { return step >= 10; }, 10);
    qs::LogManager::getInstance().setLogLevel(30);
    qs::GameManager::getInstance().run();
    // Here the whole log counts, start-up included, as this test makes no network call of its own.
    std::vector<std::string> lines = log();
    EXPECT_EQ(countLines(lines, "NetworkManager::"), 0);
    EXPECT_EQ(countLines(lines, RESIDUAL), 0);
}

} // namespace
