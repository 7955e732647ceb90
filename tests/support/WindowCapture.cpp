#include "WindowCapture.h"

#include <cstdlib>

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>

#include "media/DisplayManager.h"

namespace qstest {

sf::Image captureWindow(const std::string& name) {
    // getWindow() draws what the batch still holds, so the picture is complete.
    sf::RenderWindow* p_window = qs::DisplayManager::getInstance().getWindow();
    if (!p_window) return sf::Image();
    sf::Texture texture;
    if (!texture.create(p_window->getSize().x, p_window->getSize().y)) return sf::Image();
    texture.update(*p_window);
    sf::Image image = texture.copyToImage();
    if (const char* dir = std::getenv("QS_SAVE_CAPTURES"))
        image.saveToFile(std::string(dir) + "/" + name + ".png");
    return image;
}

} // namespace qstest
