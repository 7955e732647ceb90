#include "media/Sound.h"

#include "core/LogManager.h"

namespace qs {

namespace {

// Puts `player` on `buffer` in the state `source` is in, so that a sound moved to
// another slot goes on playing (or stays paused) where it was.
void follow(sf::Sound& player, const sf::SoundBuffer& buffer, const sf::Sound& source) {
    if (!source.getBuffer()) return;
    const sf::SoundSource::Status status = source.getStatus();
    const sf::Time offset = source.getPlayingOffset();
    player.setBuffer(buffer);
    if (status == sf::SoundSource::Stopped) return;
    player.play();
    player.setPlayingOffset(offset);
    if (status == sf::SoundSource::Paused) player.pause();
}

} // namespace

Sound::Sound() : label("[Undefined]") {}

Sound::~Sound() {
    // Detach first, so the buffer never outlives the player's use of it.
    sound.resetBuffer();
}

Sound::Sound(const Sound& other)
    : sound(other.sound), sound_buffer(other.sound_buffer), label(other.label) {
    follow(sound, sound_buffer, other.sound);
}

Sound& Sound::operator=(const Sound& other) {
    if (this == &other) return *this;
    // The player must end up on this Sound's own copy of the samples, never on the
    // other's buffer, which may be overwritten or destroyed later.
    sound.resetBuffer();
    sound_buffer = other.sound_buffer;
    sound = other.sound;
    follow(sound, sound_buffer, other.sound);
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
