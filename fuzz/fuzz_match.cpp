// Feeds arbitrary text and a key to the key-value parser and checks its answer against a
// plain model of the item syntax: white space removed, items at ',', key and value at ':',
// runs of either skipped, an element of colons only ending the items, the first key winning.
// The input is the text, a NUL byte and the key (no NUL: the key is empty).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/LogManager.h"
#include "core/utility.h"

namespace {

std::vector<std::string> pieces(const std::string& text, char delimiter) {
    std::vector<std::string> out;
    std::string piece;
    for (char c : text) {
        if (c != delimiter) {
            piece += c;
        } else if (!piece.empty()) {
            out.push_back(piece);
            piece.clear();
        }
    }
    if (!piece.empty()) out.push_back(piece);
    return out;
}

std::string model(const std::string& str, const std::string& find) {
    std::string text;
    for (char c : str)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r') text += c;
    for (const std::string& element : pieces(text, ',')) {
        std::vector<std::string> parts = pieces(element, ':');
        if (parts.empty()) break;
        if (parts[0] == find) return parts.size() > 1 ? parts[1] : "";
    }
    return "";
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QUASSET_LOG", "/dev/null", 1);
    qs::LogManager::getInstance().startUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string text = input.substr(0, nul);
    const std::string key = nul == std::string::npos ? "" : input.substr(nul + 1);

    // Odd inputs trace the parse too (level 28), so its log lines are formatted as well.
    qs::LogManager::getInstance().setLogLevel(size % 2 ? 28 : 0);
    const std::string expected = text.empty() ? qs::match("", key) : model(text, key);
    if (qs::match(text, key) != expected) std::abort();
    // The table the text left answers the same.
    if (!text.empty() && qs::match("", key) != expected) std::abort();
    return 0;
}
