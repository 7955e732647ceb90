#include "media/Frame.h"

#include <utility>

#include "media/DisplayManager.h"

namespace qs {

Frame::Frame() : width(0), height(0) {}

Frame::Frame(int new_width, int new_height, std::string frame_str)
    : width(new_width), height(new_height), frame(std::move(frame_str)) {}

int Frame::draw(Vector position, Color color, char transparent) const {
    if (frame.empty() || width <= 0 || height <= 0) return 0;

    // Centre the picture: odd sizes land on whole cells, even sizes on half cells.
    const float x_off = static_cast<float>(width - 1) / 2.0f;
    const float y_off = static_cast<float>(height - 1) / 2.0f;

    DisplayManager& display = DisplayManager::getInstance();
    // A frame set up by hand may hold fewer characters than its size; never read past them.
    const size_t size = frame.size();
    size_t i = 0;
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++, i++) {
            if (i >= size) return 0;
            const char c = frame[i];
            if (transparent != 0 && c == transparent) continue;
            const Vector cell(position.getX() + static_cast<float>(x) - x_off,
                              position.getY() + static_cast<float>(y) - y_off);
            if (display.drawCharacter(cell, c, color) != 0) return -1;
        }
    }
    return 0;
}

} // namespace qs
