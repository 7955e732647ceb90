#include "DisplayTestSupport.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Context.hpp>

#include "TestSupport.h"
#include "core/Config.h"
#include "core/LogManager.h"
#include "media/DisplayManager.h"

namespace qstest {

namespace {

// Mesa's driver is unloaded when the last GL context and X connection close, and blocks it
// still holds are then reported as leaks at exit. One context kept for the whole process
// (reachable through this pointer) keeps the driver loaded until the leak check has run.
void keepGraphicsDriverLoaded() {
    static sf::Context* p_context = nullptr;
    if (p_context) return;
    p_context = new sf::Context;
    p_context->setActive(false);
}

} // namespace

int startDisplay(const std::string& config) {
    installFont();
    // Loading empty text would read the (absent) file; a harmless item keeps the defaults.
    qs::Config::getInstance().loadConfig(config.empty() ? "frame_time:33," : config);
    qs::LogManager::getInstance().startUp();
    int result = qs::DisplayManager::getInstance().startUp();
    if (qs::DisplayManager::getInstance().getWindow()) keepGraphicsDriverLoaded();
    return result;
}

void stopDisplay() {
    qs::DisplayManager::getInstance().shutDown();
    qs::LogManager::getInstance().shutDown();
}

sf::Image capture() {
    sf::RenderWindow* p_window = qs::DisplayManager::getInstance().getWindow();
    sf::Texture texture;
    texture.create(p_window->getSize().x, p_window->getSize().y);
    texture.update(*p_window);
    sf::Image image = texture.copyToImage();
    if (const char* dir = std::getenv("QS_SAVE_CAPTURES")) {
        static int count = 0;
        image.saveToFile(std::string(dir) + "/capture-" + std::to_string(count++) + ".png");
    }
    return image;
}

ImageDiff compareImages(const sf::Image& a, const sf::Image& b) {
    ImageDiff diff;
    for (unsigned y = 0; y < a.getSize().y; y++) {
        for (unsigned x = 0; x < a.getSize().x; x++) {
            sf::Color p = a.getPixel(x, y);
            sf::Color q = b.getPixel(x, y);
            int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            if (d > 0) diff.pixels++;
            if (d > 1) diff.over_one++;
            diff.max_channel = std::max(diff.max_channel, d);
        }
    }
    return diff;
}

PixelBox boxOf(const sf::Image& image, sf::Color color) {
    PixelBox box;
    for (int y = 0; y < static_cast<int>(image.getSize().y); y++) {
        for (int x = 0; x < static_cast<int>(image.getSize().x); x++) {
            if (image.getPixel(x, y) != color) continue;
            if (box.left < 0) {
                box = {x, y, x, y};
                continue;
            }
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

int countOf(const sf::Image& image, sf::Color color) {
    int count = 0;
    for (unsigned y = 0; y < image.getSize().y; y++)
        for (unsigned x = 0; x < image.getSize().x; x++) count += image.getPixel(x, y) == color;
    return count;
}

} // namespace qstest
