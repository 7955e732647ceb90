// Feeds arbitrary bytes to the configuration reader as the configuration file, and as text
// given directly. Whatever the bytes, loading ends with every setting converted; the dump
// of the settings is written; the sanitizers catch the rest.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "core/Config.h"
#include "core/LogManager.h"

namespace {

std::string config_file;

void removeConfigFile() {
    std::remove(config_file.c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every message is formatted (level 30) but goes nowhere.
    setenv("QUASSET_LOG", "/dev/null", 1);
    qs::LogManager& log = qs::LogManager::getInstance();
    log.startUp();
    log.setLogLevel(30);
    const char* dir = std::getenv("TMPDIR");
    config_file = std::string(dir ? dir : "/tmp") + "/qs-fuzz-config-" + std::to_string(getpid());
    setenv("QUASSET_CONFIG", config_file.c_str(), 1);
    std::atexit(removeConfigFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(config_file.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);

    qs::Config& config = qs::Config::getInstance();
    const std::string joined = config.readConfig();
    // Joining only drops text: comments, empty lines and line ends.
    if (joined.size() > size) std::abort();
    config.loadConfig("");
    if (config.getConfig() != joined) std::abort();
    config.writeToLog();

    config.loadConfig(std::string(reinterpret_cast<const char*>(data), size));
    config.writeToLog();
    config.match("frame_time");
    return 0;
}
