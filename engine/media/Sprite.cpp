#include "media/Sprite.h"

#include <new>
#include <utility>

#include "core/LogManager.h"

namespace qs {

Sprite::Sprite(int max_frames)
    : width(0), height(0), max_frame_count(max_frames), frame_count(0), color(WHITE), slowdown(1),
      transparency(0), label("[Undefined]") {
    // The frames are stored as they come, so a file that claims a huge count but
    // holds few frames costs only what it holds.
    if (max_frames < 0) {
        LogManager::getInstance().writeLog("Sprite::Sprite(): Error! Unable to allocate %d frames.",
                                           max_frames);
        max_frame_count = 0;
    }
}

Sprite::~Sprite() = default;

int Sprite::addFrame(Frame new_frame) {
    if (frame_count >= max_frame_count) return -1;
    try {
        frame.push_back(std::move(new_frame));
    } catch (const std::bad_alloc&) {
        return -1;
    }
    frame_count++;
    return 0;
}

Frame Sprite::getFrame(int frame_number) const {
    if (frame_number < 0 || frame_number >= frame_count) return Frame();
    return frame[static_cast<size_t>(frame_number)];
}

int Sprite::draw(int frame_number, Vector position, char transparent) const {
    // Drawn in place: the empty frame that getFrame would give draws nothing.
    if (frame_number < 0 || frame_number >= frame_count) return 0;
    return frame[static_cast<size_t>(frame_number)].draw(position, color, transparent);
}

} // namespace qs
