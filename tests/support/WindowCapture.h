#ifndef QS_WINDOW_CAPTURE_H
#define QS_WINDOW_CAPTURE_H

#include <string>

#include <SFML/Graphics/Image.hpp>

namespace qstest {

/// The display manager's window as it is drawn now (pending cells flushed first). With
/// QS_SAVE_CAPTURES naming a folder, the picture is also saved there as `name`.png.
sf::Image captureWindow(const std::string& name = "capture");

} // namespace qstest

#endif
