#ifndef QS_SPRITE_H
#define QS_SPRITE_H

#include <string>
#include <vector>

#include "core/Vector.h"
#include "media/Color.h"
#include "media/Frame.h"

namespace qs {

/// A labelled sequence of frames of one size and colour, played with a slowdown and
/// optionally a transparent character. Handled by pointer, never copied.
class Sprite {
public:
    /// Room for `max_frames` frames; a count that cannot be had (negative) leaves room for none.
    explicit Sprite(int max_frames);
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    /// Stores a copy after the last frame: 0, or -1 when the sprite is full.
    int addFrame(Frame new_frame);
    /// A copy of the frame; the empty frame for a number outside 0 .. frame count - 1.
    Frame getFrame(int frame_number) const;
    /// Draws that frame centred on `position` in the sprite's colour; the frame's result.
    int draw(int frame_number, Vector position, char transparent) const;

    int getWidth() const { return width; }
    void setWidth(int new_width) { width = new_width; }
    int getHeight() const { return height; }
    void setHeight(int new_height) { height = new_height; }
    Color getColor() const { return color; }
    void setColor(Color new_color) { color = new_color; }
    /// Drawings each frame stays on screen; 1 or less moves on at every drawing.
    int getSlowdown() const { return slowdown; }
    void setSlowdown(int new_slowdown) { slowdown = new_slowdown; }
    /// The character that is not drawn; 0 for none.
    char getTransparency() const { return transparency; }
    void setTransparency(char new_transparency) { transparency = new_transparency; }
    std::string getLabel() const { return label; }
    void setLabel(std::string new_label) { label = new_label; }
    int getFrameCount() const { return frame_count; }

private:
    int width;                ///< cells
    int height;               ///< cells
    int max_frame_count;      ///< frame capacity
    int frame_count;          ///< frames held
    Color color;              ///< colour of every frame
    int slowdown;             ///< drawings per frame
    char transparency;        ///< transparent character, 0 for none
    std::vector<Frame> frame; ///< the frames, in the order added
    std::string label;        ///< name the sprite is looked up by
};

} // namespace qs

#endif
