#include "media/Sound.h"

#include "core/LogManager.h"

namespace qs {

Sound::Sound() : label("[Undefined]") {}

Sound::~Sound() {
    // Detach first, so the buffer never outlives the player's use of it.
    sound.resetBuffer();
}

Sound::Sound(const Sound& other)
    : sound(other.sound), sound_buffer(other.sound_buffer), label(other.label) {
    if (other.sound.getBuffer()) sound.setBuffer(sound_buffer);
}

Sound& Sound::operator=(const Sound& other) {
    if (this == &other) return *this;
    // The player must end up on this Sound's own copy of the samples, never on the
    // other's buffer, which may be overwritten or destroyed later.
    sound.resetBuffer();
    sound_buffer = other.sound_buffer;
    sound = other.sound;
    if (other.sound.getBuffer()) sound.setBuffer(sound_buffer);
    label = other.label;
    return *this;
}

int Sound::loadSound(std::string filename) {
    if (!sound_buffer.loadFromFile(filename)) return -1;
    sound.setBuffer(sound_buffer);
    return 0;
}

void Sound::play(bool loop) {
    LogManager::getInstance().writeLog(5, "Sound::play(): Playing sound.");
    sound.play();
    sound.setLoop(loop);
}

void Sound::stop() {
    sound.stop();
}

void Sound::pause() {
    sound.pause();
}

} // namespace qs
