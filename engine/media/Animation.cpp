/*
 * Plays a sprite frame by frame and carries the playback state to and from attribute text. Drawing
 * is what advances time: each draw shows the current frame, raises a count and changes frame once
 * the count reaches the sprite's slowdown. Changes go through the setters, which raise the
 * modified flag that serialize() reads and clears.
 */
#include "media/Animation.h"

#include <climits>
#include <utility>

#include "core/LogManager.h"
#include "core/utility.h"
#include "media/ResourceManager.h"

namespace qs {

Animation::Animation() : sprite(nullptr), index(0), slowdown_count(0), modified(true) {}

// The slowdown count carries over from the previous sprite; only the frame restarts.
void Animation::setSprite(Sprite* new_sprite) {
    if (new_sprite) setName(new_sprite->getLabel());
    sprite = new_sprite;
    setIndex(0);
    modified = true;
}

void Animation::setName(std::string new_name) {
    if (new_name == name) return;
    name = std::move(new_name);
    modified = true;
}

void Animation::setIndex(int new_index) {
    if (new_index == index) return;
    index = new_index;
    modified = true;
}

void Animation::setSlowdownCount(int new_slowdown_count) {
    if (new_slowdown_count == slowdown_count) return;
    slowdown_count = new_slowdown_count;
    modified = true;
}

int Animation::draw(Vector position) {
    if (!sprite) return 0;

    // The frame showing is drawn before the playback moves on, and the playback
    // moves on even when the display refused the drawing.
    const int result = sprite->draw(index, position, sprite->getTransparency());
    if (slowdown_count == -1) return result;

    // Counts read from attribute text can be anything; the largest simply moves on.
    if (slowdown_count < INT_MAX) setSlowdownCount(slowdown_count + 1);
    // With a slowdown of 3 the count runs 1, 2, 3 and the third drawing changes the frame; 0 or 1
    // changes it on every drawing.
    if (slowdown_count < sprite->getSlowdown()) return result;

    setSlowdownCount(0);
    // Comparing with >= also brings an index past the last frame back to 0.
    setIndex(index >= sprite->getFrameCount() - 1 ? 0 : index + 1);
    return result;
}

Box Animation::getBox() const {
    if (!sprite) return Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f);
    const float w = static_cast<float>(sprite->getWidth());
    const float h = static_cast<float>(sprite->getHeight());
    // A 5 by 3 sprite gives a corner at (-2.5, -1.5).
    return Box(Vector(-w / 2.0f, -h / 2.0f), w, h);
}

std::string Animation::serialize(std::string attr) {
    const bool wanted =
        attr == "ALL" || (attr.empty() && modified) || attr.find("ANIMATION,") != std::string::npos;
    if (!wanted) return "";
    std::string s = "sprite_name:" + name + ",";
    s += "sprite_index:" + toString(index) + ",";
    s += "sprite_slowdown_count:" + toString(slowdown_count) + ",";
    modified = false;
    return s;
}

int Animation::deserialize(std::string str) {
    LogManager& log = LogManager::getInstance();
    // Supplies the text once; the lookups below pass an empty string to search these same items.
    match(str, "");

    // The sprite must come before the index, because setSprite() resets the frame to 0.
    std::string value = match("", "sprite_name");
    if (!value.empty()) {
        log.writeLog(20, "Animation::deserialize(): sprite_name is '%s'", value.c_str());
        Sprite* p_sprite = ResourceManager::getInstance().getSprite(value);
        if (p_sprite)
            setSprite(p_sprite);
        else
            log.writeLog("Animation::Match(): Sprite '%s' not found", value.c_str());
        // The name from the text is kept even when no such sprite is found.
        setName(value);
    }

    value = match("", "sprite_index");
    if (!value.empty()) {
        const int i = leadingInt(value);
        log.writeLog(20, "Animation::deserialize(): sprite_index is %d", i);
        setIndex(i);
    }

    value = match("", "sprite_slowdown_count");
    if (!value.empty()) {
        const int count = leadingInt(value);
        log.writeLog(20, "Animation::deserialize(): sprite_slowdown_count is %d", count);
        setSlowdownCount(count);
    }
    return 0;
}

} // namespace qs
