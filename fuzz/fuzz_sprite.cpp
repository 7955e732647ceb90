// Feeds arbitrary bytes to the resource manager as a sprite file. Whatever the bytes,
// loading must end in a sprite whose frames hold exactly width x height characters,
// or in nothing at all; the sanitizers catch the rest (bad reads, overflows, leaks).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "core/LogManager.h"
#include "media/Animation.h"
#include "media/ResourceManager.h"

namespace {

std::string sprite_file;

void removeSpriteFile() {
    std::remove(sprite_file.c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // No sound card needed: the resource manager's sound slots open an audio device.
    setenv("ALSOFT_DRIVERS", "null", 0);
    // Every message is formatted (level 30) but goes nowhere.
    setenv("QUASSET_LOG", "/dev/null", 1);
    qs::LogManager& log = qs::LogManager::getInstance();
    log.startUp();
    log.setLogLevel(30);
    qs::ResourceManager::getInstance().startUp();

    const char* dir = std::getenv("TMPDIR");
    sprite_file = std::string(dir ? dir : "/tmp") + "/qs-fuzz-sprite-" + std::to_string(getpid());
    std::atexit(removeSpriteFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(sprite_file.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);

    qs::ResourceManager& rm = qs::ResourceManager::getInstance();
    if (rm.loadSprite(sprite_file, "fuzz") != 0) {
        if (rm.getSprite("fuzz")) std::abort();
        return 0;
    }

    qs::Sprite* sprite = rm.getSprite("fuzz");
    if (!sprite || sprite->getFrameCount() < 1) std::abort();
    const long long cells = static_cast<long long>(sprite->getWidth()) * sprite->getHeight();
    for (int i = 0; i < sprite->getFrameCount(); i++) {
        qs::Frame frame = sprite->getFrame(i);
        if (frame.getWidth() != sprite->getWidth() || frame.getHeight() != sprite->getHeight() ||
            static_cast<long long>(frame.getString().size()) != cells)
            std::abort();
    }

    // Play it a little: without a display every cell is refused, but the playback steps.
    qs::Animation animation;
    animation.setSprite(sprite);
    for (int i = 0; i < 3; i++) animation.draw(qs::Vector(1, 1));
    animation.getBox();

    if (rm.unloadSprite("fuzz") != 0) std::abort();
    return 0;
}
