#ifndef QS_DISPLAY_TEST_SUPPORT_H
#define QS_DISPLAY_TEST_SUPPORT_H

#include <string>

#include <SFML/Graphics/Image.hpp>

// Helpers of the window tests: start the log and display managers on a given
// configuration, and read the window's pixels back.
namespace qstest {

/// Loads configuration text, installs the font, starts the log and the display manager;
/// returns the display manager's start-up result.
int startDisplay(const std::string& config = "");
/// Stops the display and the log manager.
void stopDisplay();

/// The window's back buffer as drawn so far (the cells collected are flushed first).
sf::Image capture();

/// Pixels whose channels differ, and the largest difference of one channel.
struct ImageDiff {
    int pixels = 0;
    int max_channel = 0;
    int over_one = 0; ///< pixels differing by more than one level
};
ImageDiff compareImages(const sf::Image& a, const sf::Image& b);

/// The smallest box holding every pixel of the colour, as left, top, right, bottom
/// (inclusive); all -1 when there is none.
struct PixelBox {
    int left = -1, top = -1, right = -1, bottom = -1;
};
PixelBox boxOf(const sf::Image& image, sf::Color color);
/// Pixels of exactly this colour.
int countOf(const sf::Image& image, sf::Color color);

} // namespace qstest

#endif
