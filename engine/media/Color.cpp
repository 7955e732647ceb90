/*
 * Converts engine colours to channel values or SFML colours through one shared table. Both
 * converters check the range before indexing and differ in their fallback.
 */
#include "media/Color.h"

#include "core/LogManager.h"

namespace qs {

namespace {

// Indexed by the enum's value, so the order must match it: YELLOW is 3 and takes the fourth entry.
const sf::Color SFML_COLORS[] = {
    sf::Color::Black, sf::Color::Red,     sf::Color::Green, sf::Color::Yellow,
    sf::Color::Blue,  sf::Color::Magenta, sf::Color::Cyan,  sf::Color::White,
};

// CUSTOM lies just past WHITE, so it fails this test and never indexes the table.
bool isEngineColor(Color color) {
    return color >= BLACK && color <= WHITE;
}

} // namespace

void colorToRGB(Color color, unsigned char& red, unsigned char& green, unsigned char& blue) {
    if (isEngineColor(color)) {
        const sf::Color& c = SFML_COLORS[color];
        red = c.r;
        green = c.g;
        blue = c.b;
    } else if (color != CUSTOM) {
        LogManager::getInstance().writeLog(5, "colorToRGB(): Color %d not supported.",
                                           static_cast<int>(color));
    }
}

sf::Color colorToSFML(Color color) {
    if (isEngineColor(color)) return SFML_COLORS[color];
    if (color == CUSTOM)
        LogManager::getInstance().writeLog(5, "colorToSFML(): Color is CUSTOM.");
    else
        LogManager::getInstance().writeLog(5, "colorToSFML(): Color %d not supported.",
                                           static_cast<int>(color));
    return sf::Color::White;
}

} // namespace qs
