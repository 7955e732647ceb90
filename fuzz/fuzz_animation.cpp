// Feeds arbitrary attribute text to an animation, with a sprite of three frames loaded
// under the label "ship". Whatever the text, the animation plays, measures its box and
// writes its items back; the sanitizers catch the rest.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "core/Config.h"
#include "core/LogManager.h"
#include "media/Animation.h"
#include "media/DisplayManager.h"
#include "media/ResourceManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("QUASSET_LOG", "/dev/null", 1);
    qs::Config::getInstance().setHeadless(true);
    qs::LogManager& log = qs::LogManager::getInstance();
    log.startUp();
    log.setLogLevel(30);
    qs::DisplayManager::getInstance().startUp();
    qs::ResourceManager& rm = qs::ResourceManager::getInstance();
    rm.startUp();

    const char* dir = std::getenv("TMPDIR");
    std::string file =
        std::string(dir ? dir : "/tmp") + "/qs-fuzz-animation-" + std::to_string(getpid());
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) std::abort();
    std::fputs("3\n2\n1\n2\nred\n<>\n><\n==\n", f);
    std::fclose(f);
    if (rm.loadSprite(file, "ship") != 0) std::abort();
    std::remove(file.c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    qs::Animation animation;
    if (animation.deserialize(text) != 0) std::abort();
    for (int i = 0; i < 4; i++) animation.draw(qs::Vector(1, 1));
    animation.getBox();

    qs::Animation copy;
    copy.deserialize(animation.serialize("ALL"));
    if (copy.getName() != animation.getName() || copy.getSprite() != animation.getSprite())
        std::abort();
    return 0;
}
