#include "media/Sound.h"

#include <cstdint>
#include <cstring>
#include <fstream>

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

std::uint32_t littleEndian(const unsigned char* bytes) {
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// False for a WAV file whose data chunk claims more bytes than the file holds: the audio
// library would allocate the claimed size before finding out.
bool wavSizesHold(const std::string& filename) {
    std::ifstream in(filename, std::ios::binary);
    unsigned char header[12];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return true;
    if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0)
        return true; // not a WAV file: the library's own checks apply
    in.seekg(0, std::ios::end);
    const unsigned long long file_size = static_cast<unsigned long long>(in.tellg());
    unsigned long long at = sizeof header;
    unsigned char chunk[8];
    while (at + sizeof chunk <= file_size) {
        in.seekg(static_cast<std::streamoff>(at));
        if (!in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) return true;
        const unsigned long long size = littleEndian(chunk + 4);
        at += sizeof chunk;
        if (std::memcmp(chunk, "data", 4) == 0) return size <= file_size - at;
        at += size + (size & 1); // chunks are padded to an even size
    }
    return true;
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
    if (!wavSizesHold(filename)) return -1;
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

void Sound::stop() {
    if (sound) sound->stop();
}

void Sound::pause() {
    if (sound) sound->pause();
}

} // namespace qs
