// Sends arbitrary bytes through a real loopback connection into the network manager's data
// events, with a handler that reads every announced message. The first byte sets where the
// rest is cut into sends; after each send the connection is polled as the game loop polls it.
// What arrives must be exactly what a plain reading of the stream gives: the same whole
// messages in order, and the connection closed where a length is refused. The sanitizers
// catch the rest.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/Config.h"
#include "core/LogManager.h"
#include "core/Platform.h"
#include "net/EventNetwork.h"
#include "net/NetworkManager.h"
#include "world/Object.h"

namespace {

const int CLIENT = 0;
const int SERVER = 1;

// Reads every message it is told of, checking that it is there whole.
class Reader : public qs::Object {
public:
    int eventHandler(const qs::Event* p_e) override {
        if (p_e->getType() != qs::NETWORK_EVENT) return 0;
        const qs::EventNetwork& e = *static_cast<const qs::EventNetwork*>(p_e);
        if (e.getLabel() == qs::CLOSE && e.getSocketIndex() == SERVER) server_closed = true;
        if (e.getLabel() != qs::DATA) return 1;
        const int bytes = e.getBytes();
        if (e.getSocketIndex() != SERVER || bytes < qs::MESSAGE_PREFIX_BYTES ||
            bytes > qs::MAX_MESSAGE_BYTES)
            std::abort();
        std::string message(static_cast<std::size_t>(bytes), '\0');
        if (qs::NetworkManager::getInstance().receive(&message[0], bytes, false, SERVER) != bytes)
            std::abort();
        std::int32_t prefix;
        std::memcpy(&prefix, message.data(), sizeof(prefix));
        if (prefix != bytes) std::abort();
        messages.push_back(message);
        return 1;
    }

    std::vector<std::string> messages;
    bool server_closed = false;
};

Reader* p_reader = nullptr;
std::string port;

// The messages a plain reading of the stream finds, and whether it meets a refused length.
void expected(const std::string& stream, std::vector<std::string>& messages, bool& refused) {
    refused = false;
    std::size_t at = 0;
    while (stream.size() - at >= 4) {
        std::int32_t length;
        std::memcpy(&length, stream.data() + at, sizeof(length));
        if (length < qs::MESSAGE_PREFIX_BYTES || length > qs::MAX_MESSAGE_BYTES) {
            refused = true;
            return;
        }
        if (stream.size() - at < static_cast<std::size_t>(length)) return;
        messages.push_back(stream.substr(at, static_cast<std::size_t>(length)));
        at += static_cast<std::size_t>(length);
    }
}

void connectPair(qs::NetworkManager& nm) {
    nm.closeAll();
    if (nm.connect("127.0.0.1", port) != CLIENT) std::abort();
    for (int i = 0; nm.accept() != SERVER; i++)
        if (i > 100000) std::abort();
}

// Passes over the server's end, as the game loop makes them, until one finds nothing.
void poll(qs::NetworkManager& nm) {
    while (nm.getNumConnections() > SERVER && nm.genDataEvents(SERVER) > 0) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every message is formatted (level 30) but goes nowhere.
    setenv("QUASSET_LOG", "/dev/null", 1);
    qs::LogManager& log = qs::LogManager::getInstance();
    log.startUp();
    log.setLogLevel(30);
    qs::Config::getInstance().setNetworking(true);
    qs::NetworkManager& nm = qs::NetworkManager::getInstance();
    if (nm.startUp() != 0 || nm.setServer(true, "0") != 0) std::abort();
    port = std::to_string(qs::platform::localPort(nm.getSocket(-1)));
    nm.setMaxConnections(2);
    p_reader = new Reader();
    p_reader->registerInterest(qs::NETWORK_EVENT);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    qs::NetworkManager& nm = qs::NetworkManager::getInstance();
    if (nm.getNumConnections() != 2) connectPair(nm);
    p_reader->messages.clear();
    p_reader->server_closed = false;

    // Up to eight sends at cuts drawn from the first byte: TCP keeps only a few small segments
    // unacknowledged before waiting for the receiver's delayed acknowledgement.
    const std::string stream(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<std::size_t> cuts{0, stream.size()};
    unsigned draw = data[0];
    for (unsigned i = 0; i < data[0] % 8u; i++) {
        draw = draw * 1103515245u + 12345u;
        cuts.push_back(stream.empty() ? 0 : (draw >> 8) % stream.size());
    }
    std::sort(cuts.begin(), cuts.end());
    for (std::size_t c = 1; c < cuts.size() && !p_reader->server_closed; c++) {
        const std::string chunk = stream.substr(cuts[c - 1], cuts[c] - cuts[c - 1]);
        if (chunk.empty()) continue;
        if (nm.send(chunk.data(), static_cast<int>(chunk.size()), CLIENT) != 0) std::abort();
        // Loopback hands the bytes over at once, nearly: wait until they are all there.
        for (int i = 0; !p_reader->server_closed; i++) {
            std::size_t taken = 0;
            for (const std::string& m : p_reader->messages) taken += m.size();
            if (nm.isData(SERVER) >= cuts[c] - taken) break;
            if (i > 10000000) std::abort();
        }
        poll(nm);
    }

    std::vector<std::string> messages;
    bool refused;
    expected(stream, messages, refused);
    if (p_reader->messages != messages || p_reader->server_closed != refused) std::abort();

    if (refused) {
        nm.closeAll();
    } else {
        // Start the next input on an empty connection.
        char buffer[4096];
        while (nm.isData(SERVER) > 0 && nm.receive(buffer, sizeof(buffer), false, SERVER) > 0) {
        }
    }
    return 0;
}
