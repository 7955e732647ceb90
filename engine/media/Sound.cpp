#include "media/Sound.h"

#include <SFML/Audio/InputSoundFile.hpp>

#include "core/LogManager.h"
#include "media/audio.h"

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

// What loading the samples checks, for a sound that has no device to play on: every sample
// the file claims reads.
bool samplesRead(const std::string& filename) {
    sf::InputSoundFile file;
    if (!file.openFromFile(filename) || file.getSampleCount() == 0) return false;
    sf::Int16 chunk[4096];
    sf::Uint64 total = 0;
    for (sf::Uint64 got; (got = file.read(chunk, sizeof chunk / sizeof chunk[0])) > 0;)
        total += got;
    return total == file.getSampleCount();
}

} // namespace

Sound::Sound() : label("[Undefined]") {}

Sound::~Sound() {
    // Detach first, so the buffer never outlives the player's use of it.
    if (sound) sound->resetBuffer();
}

Sound::Sound(const Sound& other) : label(other.label) {
    if (other.sound_buffer) sound_buffer = std::make_unique<sf::SoundBuffer>(*other.sound_buffer);
    if (other.sound) {
        sound = std::make_unique<sf::Sound>(*other.sound);
        follow(*sound, *sound_buffer, *other.sound);
    }
}

Sound& Sound::operator=(const Sound& other) {
    // A copy made first, then moved in: the player ends up on this Sound's own copy of the
    // samples, and the old player lets go of the old samples before they are freed.
    if (this != &other) *this = Sound(other);
    return *this;
}

int Sound::loadSound(std::string filename) {
    if (!audio::fileFits(filename)) return -1;
    // Without a device the samples have nowhere to go: the sound loads as it would, and stays
    // silent.
    if (!audio::deviceOpens("Sound::loadSound()")) return samplesRead(filename) ? 0 : -1;
    if (!sound_buffer) sound_buffer = std::make_unique<sf::SoundBuffer>();
    if (!sound_buffer->loadFromFile(filename)) return -1;
    if (!sound) sound = std::make_unique<sf::Sound>();
    sound->setBuffer(*sound_buffer);
    return 0;
}

void Sound::play(bool loop) {
    LogManager::getInstance().writeLog(5, "Sound::play(): Playing sound.");
    if (!sound) return;
    // Looping first: playing starts the mixing at once, and a short sound can reach its
    // end before a looping set afterwards is seen.
    sound->setLoop(loop);
    sound->play();
}

void Sound::release() {
    sound.reset(); // the player first: it lets go of the samples
    sound_buffer.reset();
}

void Sound::stop() {
    if (sound) sound->stop();
}

void Sound::pause() {
    if (sound) sound->pause();
}

} // namespace qs
