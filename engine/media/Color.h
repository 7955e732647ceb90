#ifndef QS_COLOR_H
#define QS_COLOR_H

#include <SFML/Graphics/Color.hpp>

namespace qs {

/// The engine's colours; CUSTOM means the user keeps its own red, green and blue.
enum Color : int {
    BLACK = 0,
    RED,
    GREEN,
    YELLOW,
    BLUE,
    MAGENTA,
    CYAN,
    WHITE,
    CUSTOM,
};

/// Writes the channels of colours 0 to 7; leaves them unchanged for CUSTOM and unknown values.
void colorToRGB(Color color, unsigned char& red, unsigned char& green, unsigned char& blue);
/// The opaque SFML colour of colours 0 to 7; white for CUSTOM and unknown values.
sf::Color colorToSFML(Color color);

} // namespace qs

#endif
