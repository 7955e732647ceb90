// Messages from a peer process through the game loop's network share, against a plain
// blocking recv loop on the same loopback connection in the same run; and the loop step's
// cost with networking off and with networking on but no connections.
//
// Share: a forked peer connects to the engine's server and sends messages of 64 bytes or
// 64 KiB as fast as it can; the real loop (headless, default frame time) accepts it and a
// reading handler takes every DATA message. Share time is measured from each step's step
// event to its world drawing, which in an empty headless world is the network share and
// little else. Then the same connection is read with recv, one message per call, for as many
// messages again.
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
#include "world/Object.h"
#include "world/WorldManager.h"

namespace {

using steady = std::chrono::steady_clock;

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

// A peer process that sends `count` messages of `size` bytes to the port, then exits.
pid_t startPeer(int port, int size, long long count) {
    const int per_block = std::max(1, (1 << 20) / size);
    std::vector<char> block(static_cast<std::size_t>(per_block) * size);
    for (int i = 0; i < per_block; i++)
        std::memcpy(&block[static_cast<std::size_t>(i) * size], &size, 4);
    pid_t pid = fork();
    if (pid != 0) return pid;
    // Only plain system calls from here on.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof(to)) != 0) _exit(1);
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

void BM_NetworkShare(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const long long count = size <= 64 ? 300000 : 5000;
    qs::NetworkManager& nm = qs::NetworkManager::getInstance();
    if (nm.setServer(true, "0") != 0) fail("no server role");
    const int port = qs::platform::localPort(nm.getSocket(-1));
    double share_s = 0, plain_s = 0;
    long long share_messages = 0, share_bytes = 0, plain_bytes = 0;
    for (auto _ : state) {
        // The step that reaches the count reads on to the end of its share: send a margin.
        pid_t peer = startPeer(port, size, 3 * count);
        Reader* reader = new Reader(count);
        qs::GameManager::getInstance().run();
        share_s += seconds(reader->share);
        share_messages += reader->messages;
        share_bytes += reader->bytes;

        // The same connection, read plainly: the engine's sockets block, its reads do not.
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
        int status = 0;
        waitpid(peer, &status, 0);
        qs::WorldManager::getInstance().markForDelete(reader);
        qs::WorldManager::getInstance().update();
    }
    state.counters["share_msgs_per_s"] = share_messages / share_s;
    state.counters["share_MB_per_s"] = share_bytes / share_s / 1e6;
    state.counters["plain_msgs_per_s"] = plain_bytes / size / plain_s;
    state.counters["plain_MB_per_s"] = plain_bytes / plain_s / 1e6;
    state.counters["share_to_plain"] = (share_bytes / share_s) / (plain_bytes / plain_s);
    nm.setServer(false, "0");
}
BENCHMARK(BM_NetworkShare)
    ->Arg(64)
    ->Arg(64 * 1024)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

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
