// Feeds arbitrary attribute text to a new object in a started world. Whatever the text,
// the object stays findable by its id, the world's lists stay whole, and writing every
// attribute and reading it back into another object works; the sanitizers catch the rest.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/GameManager.h"
#include "core/LogManager.h"
#include "world/Object.h"
#include "world/WorldManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QUASSET_LOG", "/dev/null", 1);
    qs::LogManager& log = qs::LogManager::getInstance();
    log.startUp();
    log.setLogLevel(30);
    qs::WorldManager& world = qs::WorldManager::getInstance();
    world.startUp();
    world.setBoundary(qs::Box(qs::Vector(0, 0), 80, 24));
    world.setView(qs::Box(qs::Vector(0, 0), 80, 24));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    qs::WorldManager& world = qs::WorldManager::getInstance();

    qs::Object* p_o = new qs::Object();
    if (p_o->deserialize(text) != 0) std::abort();
    if (!world.objectWithId(p_o->getId())) std::abort();

    qs::Object* p_copy = new qs::Object();
    const std::string all = p_o->serialize("ALL");
    if (p_copy->deserialize(all) != 0) std::abort();
    if (p_copy->getId() != p_o->getId() || p_copy->getType() != p_o->getType()) std::abort();
    p_copy->serialize("");

    world.update();
    world.draw();
    world.markForDelete(p_o);
    world.markForDelete(p_copy);
    world.update();
    if (!world.getAllObjects(true).isEmpty()) std::abort();
    return 0;
}
