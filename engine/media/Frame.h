#ifndef QS_FRAME_H
#define QS_FRAME_H

#include <string>

#include "core/Vector.h"
#include "media/Color.h"

namespace qs {

/// One character-cell picture: `width` x `height` characters, row by row from the top.
class Frame {
public:
    /// The empty frame (0 x 0, no characters): what lookups give when there is no frame.
    Frame();
    Frame(int new_width, int new_height, std::string frame_str);

    int getWidth() const { return width; }
    void setWidth(int new_width) { width = new_width; }
    int getHeight() const { return height; }
    void setHeight(int new_height) { height = new_height; }
    std::string getString() const { return frame; }
    void setString(std::string new_frame_str) { frame = new_frame_str; }

    /// Draws the picture centred on `position`, skipping cells holding `transparent`
    /// (0: none); 0, or -1 at the first cell the display refuses.
    int draw(Vector position, Color color, char transparent) const;

private:
    int width;         ///< columns
    int height;        ///< rows
    std::string frame; ///< the characters, width x height of them
};

} // namespace qs

#endif
