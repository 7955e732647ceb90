#include "media/audio.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/System/Err.hpp>

#include "core/LogManager.h"
#include "core/Platform.h"

namespace qs {
namespace audio {

namespace {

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

// The channel counts the audio library has a sample format for.
bool channelsPlay(unsigned int channels) {
    return channels == 1 || channels == 2 || channels == 4 || channels == 6 || channels == 7 ||
           channels == 8;
}

enum class Device { UNKNOWN, OPENS, MISSING };
Device device = Device::UNKNOWN;

// The audio library tells of a device that does not open only on its error stream; whatever
// it says while a first buffer is made and let go is caught here rather than shown.
bool probeDevice() {
    std::ostringstream said;
    std::streambuf* const before = sf::err().rdbuf(said.rdbuf());
    { sf::SoundBuffer probe; }
    sf::err().rdbuf(before);
    return said.str().empty();
}

} // namespace

bool fileFits(const std::string& filename) {
    if (!platform::isReadableFile(filename) || !wavSizesHold(filename)) return false;
    // The header alone: a music track allocates a second of samples at its rate and channel
    // count before checking that it can play them.
    sf::InputSoundFile file;
    if (!file.openFromFile(filename)) return false;
    const unsigned int rate = file.getSampleRate();
    return channelsPlay(file.getChannelCount()) && rate >= 1 && rate <= MAX_SAMPLE_RATE;
}

bool deviceOpens(const char* caller) {
    if (device == Device::UNKNOWN) {
        device = probeDevice() ? Device::OPENS : Device::MISSING;
        if (device == Device::MISSING)
            LogManager::getInstance().writeLog(
                "%s: Warning! Unable to open an audio device; sounds and music are silent.",
                caller);
    }
    return device == Device::OPENS;
}

} // namespace audio
} // namespace qs
