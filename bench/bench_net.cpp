// Messages from a peer process through the game loop's network share, against a plain
// blocking recv loop on a connection of the same kind in the same run; the memory a
// connection costs while it holds part of the longest message; and the loop step's cost with
// networking off and with networking on but no connections.
//
// Share: a forked peer connects to the engine's server (its receive buffer as a stock Debian
// caps it) and sends messages of one size as fast as it can, in writes of about 1 MiB or one
// message a write; the real loop (headless, default frame time) accepts it and a reading
// handler takes every DATA message. Share time is measured from each step's step event to its
// world drawing, which in an empty headless world is the network share and little else. Then
// a second peer, writing the same way, is accepted by the engine and its connection read with
// recv, one message per call, for as many messages again.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "core/Clock.h"
#include "core/Config.h"
#include "core/EventStep.h"
#include "core/GameManager.h"
#include "core/LogManager.h"
#include "core/Platform.h"
#include "net/EventNetwork.h"
#include "net/NetworkManager.h"
#include "proc_status.h"
#include "world/Object.h"
#include "world/WorldManager.h"

namespace {

using benchsupport::residentKb;

using steady = std::chrono::steady_clock;

const int STOCK_RECEIVE_BUFFER = 212992;

[[noreturn]] void fail(const char* what) {
    qs::LogManager::getInstance().flush();
    std::fprintf(stderr, "bench_net: %s\n", what);
    std::abort();
}

// Starts the engine headless with networking on at the frame time, stopping it first if need be.
void restartHeadless(int frame_time) {
    if (qs::GameManager::getInstance().isStarted()) qs::GameManager::getInstance().shutDown();
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "qs-bench-net";
    fs::create_directories(dir);
    fs::current_path(dir);
    std::ofstream("qs-config.txt")
        << "headless:true,networking:true,frame_time:" << frame_time << ",\n";
    if (qs::GameManager::getInstance().startUp() != 0) fail("the engine did not start");
}

double seconds(steady::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Reads every message it is told of and times each step up to the world's drawing.
class Reader : public qs::Object {
public:
    explicit Reader(long long wanted) : wanted(wanted), buffer(qs::MAX_MESSAGE_BYTES) {
        setSolidness(qs::SPECTRAL);
        registerInterest(qs::STEP_EVENT);
        registerInterest(qs::NETWORK_EVENT);
    }
    int eventHandler(const qs::Event* p_e) override {
        if (p_e->getType() == qs::STEP_EVENT) {
            step_start = steady::now();
            return 1;
        }
        const qs::EventNetwork& e = *static_cast<const qs::EventNetwork*>(p_e);
        if (e.getLabel() != qs::DATA) return 1;
        int got = qs::NetworkManager::getInstance().receive(buffer.data(), e.getBytes(), false,
                                                            e.getSocketIndex());
        if (got != e.getBytes()) fail("the handler did not get the whole message");
        bytes += got;
        if (++messages == wanted) qs::GameManager::getInstance().setGameOver(true);
        return 1;
    }
    int draw() override {
        share += steady::now() - step_start;
        return 0;
    }

    long long wanted;
    long long messages = 0;
    long long bytes = 0;
    steady::duration share{};

private:
    std::vector<char> buffer;
    steady::time_point step_start;
};

// A plain blocking connection to the port on the loopback address, or -1.
int connectToLoopback(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof(to)) == 0) return fd;
    if (fd >= 0) close(fd);
    return -1;
}

// A peer process that sends `count` messages of `size` bytes to the port, `per_write` at a
// time (0: as many as fit in 1 MiB), then exits.
pid_t startPeer(int port, int size, long long count, int per_write) {
    if (per_write == 0) per_write = std::max(1, (1 << 20) / size);
    std::vector<char> block(static_cast<std::size_t>(per_write) * size);
    for (int i = 0; i < per_write; i++)
        std::memcpy(&block[static_cast<std::size_t>(i) * size], &size, 4);
    pid_t pid = fork();
    if (pid != 0) return pid;
    // Only plain system calls from here on.
    const int fd = connectToLoopback(port);
    if (fd < 0) _exit(1);
    long long left = count * size;
    while (left > 0) {
        std::size_t chunk = static_cast<std::size_t>(std::min<long long>(left, block.size()));
        ssize_t sent = send(fd, block.data(), chunk, MSG_NOSIGNAL);
        if (sent <= 0) _exit(2);
        left -= sent;
    }
    close(fd);
    _exit(0);
}

// Accepts the next connection as the loop would, waiting for it.
void acceptPeer() {
    qs::NetworkManager& nm = qs::NetworkManager::getInstance();
    for (int i = 0; nm.accept() < 0; i++) {
        if (i > 100000) fail("no peer came");
        usleep(100);
    }
}

// Arguments: the message size, and messages per write (0: writes of about 1 MiB).
void BM_NetworkShare(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const int per_write = static_cast<int>(state.range(1));
    const long long count = size <= 64 ? 300000 : size <= 65536 ? 5000 : 2000;
    qs::NetworkManager& nm = qs::NetworkManager::getInstance();
    if (nm.setServer(true, "0") != 0) fail("no server role");
    // The receive buffer a stock Debian gives, whose net.core.rmem_max caps what the engine
    // asks for: the connections accepted from now on take it from the listening socket.
    qs::platform::setReceiveBuffer(nm.getSocket(-1), STOCK_RECEIVE_BUFFER);
    const int port = qs::platform::localPort(nm.getSocket(-1));
    double share_s = 0, plain_s = 0;
    long long share_messages = 0, share_bytes = 0, plain_bytes = 0;
    for (auto _ : state) {
        // The step that reaches the count reads on to the end of its share: send a margin.
        pid_t peer = startPeer(port, size, 3 * count, per_write);
        Reader* reader = new Reader(count);
        qs::GameManager::getInstance().run();
        share_s += seconds(reader->share);
        share_messages += reader->messages;
        share_bytes += reader->bytes;
        nm.closeAll();
        int status = 0;
        waitpid(peer, &status, 0);

        // A connection the engine accepted, read plainly: the loop does not run, so the
        // engine takes nothing off it.
        peer = startPeer(port, size, count, per_write);
        acceptPeer();
        const int fd = nm.getSocket(0);
        std::vector<char> buffer(static_cast<std::size_t>(size));
        steady::time_point start = steady::now();
        for (long long i = 0; i < count; i++) {
            ssize_t got = recv(fd, buffer.data(), buffer.size(), MSG_WAITALL);
            if (got != size) fail("the plain loop did not get the whole message");
            plain_bytes += got;
        }
        plain_s += seconds(steady::now() - start);
        state.SetIterationTime(seconds(reader->share));

        nm.closeAll();
        waitpid(peer, &status, 0);
        qs::WorldManager::getInstance().markForDelete(reader);
        qs::WorldManager::getInstance().update();
    }
    state.SetLabel(per_write == 1 ? "a message a write" : "1 MiB writes");
    state.counters["share_msgs_per_s"] = share_messages / share_s;
    state.counters["share_MB_per_s"] = share_bytes / share_s / 1e6;
    state.counters["plain_msgs_per_s"] = plain_bytes / size / plain_s;
    state.counters["plain_MB_per_s"] = plain_bytes / plain_s / 1e6;
    state.counters["share_to_plain"] = (share_bytes / share_s) / (plain_bytes / plain_s);
    nm.setServer(false, "0");
}
BENCHMARK(BM_NetworkShare)
    ->Args({16, 0})
    ->Args({64, 0})
    ->Args({64 * 1024, 0})
    ->Args({204800, 0})
    ->Args({204800, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Connections that each hold all but the last byte of the longest message, the most the
// engine keeps of one: the resident memory this costs per connection.
void BM_MemoryPerConnection(benchmark::State& state) {
    const int connections = static_cast<int>(state.range(0));
    qs::NetworkManager& nm = qs::NetworkManager::getInstance();
    if (nm.setServer(true, "0") != 0) fail("no server role");
    nm.setMaxConnections(connections);
    const int port = qs::platform::localPort(nm.getSocket(-1));
    const std::string almost = [] {
        std::string bytes(qs::MAX_MESSAGE_BYTES - 1, 'x');
        const std::int32_t length = qs::MAX_MESSAGE_BYTES;
        std::memcpy(&bytes[0], &length, 4);
        return bytes;
    }();
    for (auto _ : state) {
        std::vector<int> peers;
        for (int i = 0; i < connections; i++) {
            const int fd = connectToLoopback(port);
            if (fd < 0) fail("no connection");
            peers.push_back(fd);
            acceptPeer();
        }
        const long before = residentKb();
        for (int fd : peers)
            if (send(fd, almost.data(), almost.size(), MSG_NOSIGNAL) !=
                static_cast<ssize_t>(almost.size()))
                fail("the peer could not send");
        // The loop's passes, until every connection holds what it was sent.
        for (int pass = 0;; pass++) {
            bool all = true;
            for (int i = 0; i < connections; i++) {
                nm.genDataEvents(i);
                all = all && nm.isData(i) == almost.size();
            }
            if (all) break;
            if (pass > 100000) fail("the bytes did not come");
            usleep(100);
        }
        state.counters["kB_per_connection"] =
            static_cast<double>(residentKb() - before) / connections;
        nm.closeAll();
        for (int fd : peers) close(fd);
    }
    nm.setMaxConnections(1);
    nm.setServer(false, "0");
}
BENCHMARK(BM_MemoryPerConnection)->Arg(64)->Iterations(1);

// Stops the loop after a number of steps.
class Stopper : public qs::Object {
public:
    explicit Stopper(int steps) : steps(steps) {
        setSolidness(qs::SPECTRAL);
        registerInterest(qs::STEP_EVENT);
    }
    int eventHandler(const qs::Event*) override {
        if (--steps <= 0) qs::GameManager::getInstance().setGameOver(true);
        return 1;
    }
    int steps;
};

// One loop step at frame time 0 (no sleeping): argument 0 with networking off, 1 on with
// no connections and no server role.
void BM_LoopStep(benchmark::State& state) {
    restartHeadless(0);
    qs::Config::getInstance().setNetworking(state.range(0) == 1);
    const int steps = 200000;
    for (auto _ : state) {
        Stopper* stopper = new Stopper(steps);
        steady::time_point start = steady::now();
        qs::GameManager::getInstance().run();
        state.SetIterationTime(seconds(steady::now() - start) / steps);
        qs::WorldManager::getInstance().markForDelete(stopper);
        qs::WorldManager::getInstance().update();
    }
    state.SetLabel(state.range(0) ? "networking on, no connections" : "networking off");
    // Shut-down stops the network manager only when the configuration has networking on.
    qs::Config::getInstance().setNetworking(true);
    restartHeadless(33);
}
BENCHMARK(BM_LoopStep)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kNanosecond);

// What one clock reading costs, for comparison with the difference of the two above.
void BM_ClockSplit(benchmark::State& state) {
    qs::Clock clock;
    for (auto _ : state) benchmark::DoNotOptimize(clock.split());
}
BENCHMARK(BM_ClockSplit);

} // namespace

int main(int argc, char** argv) {
    restartHeadless(33);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    qs::GameManager::getInstance().shutDown();
    return 0;
}
