#ifndef QS_ANIMATION_H
#define QS_ANIMATION_H

#include <string>

#include "core/Box.h"
#include "core/Vector.h"
#include "media/Sprite.h"

namespace qs {

/// One object's playback of a sprite: the frame showing and how long it has shown.
/// A copy shares the sprite, which it never owns.
class Animation {
public:
    Animation();

    /// Plays `new_sprite` from frame 0 and takes its label as the name (a null sprite keeps the
    /// name).
    void setSprite(Sprite* new_sprite);
    Sprite* getSprite() const { return sprite; }

    /// The label of the sprite.
    void setName(std::string new_name);
    std::string getName() const { return name; }
    /// The frame showing.
    void setIndex(int new_index);
    int getIndex() const { return index; }
    /// Drawings since the frame last changed; -1 freezes the frame.
    void setSlowdownCount(int new_slowdown_count);
    int getSlowdownCount() const { return slowdown_count; }
    /// Whether an attribute changed since it was last written.
    bool isModified() const { return modified; }

    /// Draws the current frame centred on `position`, then steps the playback; the
    /// drawing's result (0 without a sprite).
    int draw(Vector position);
    /// The cells the centred frame covers, relative to the object's position.
    Box getBox() const;

    /// "sprite_name:..,sprite_index:..,sprite_slowdown_count:..," for "ALL", for "" when
    /// modified, or for a request holding "ANIMATION,"; otherwise "".
    virtual std::string serialize(std::string attr = "");
    /// Reads those three items from attribute text; always 0.
    virtual int deserialize(std::string str);

private:
    Sprite* sprite;     ///< not owned
    int index;          ///< frame showing
    int slowdown_count; ///< drawings since the last change of frame, -1 frozen
    std::string name;   ///< the sprite's label
    bool modified;      ///< set on every change, cleared when written
};

} // namespace qs

#endif
