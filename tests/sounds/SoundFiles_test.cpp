// The game's sounds as the build makes them: twelve WAV files the engine loads, with
// headroom, of sensible lengths, loops that meet in silence, the same bytes every run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <SFML/Audio/SoundBuffer.hpp>

#include "TestSupport.h"
#include "core/LogManager.h"
#include "media/ResourceManager.h"

namespace {

// The label is the key a sound is loaded and fetched under. The path in file is relative and is
// resolved both under the build folder, through built(), and under the working directory, through
// the link the loading test makes. The music flag picks the loader and the loop checks.
struct Resource {
    const char* label;
    const char* file;
    bool music;
    double min_seconds, max_seconds;
};

// The game's table, in its loading order.
const Resource RESOURCES[] = {
    {"fire", "sounds/fire.wav", false, 0.05, 0.25},
    {"explode", "sounds/explode.wav", false, 0.5, 3.0},
    {"nuke", "sounds/nuke.wav", false, 0.5, 3.0},
    {"game over", "sounds/game-over.wav", false, 0.5, 3.0},
    {"enemydead", "sounds/enemy-dead.wav", false, 0.1, 1.0},
    {"enemyhit", "sounds/enemy-hit.wav", false, 0.03, 0.3},
    {"GameDead", "sounds/GameDead.wav", true, 4.0, 30.0},
    {"start music", "sounds/start-music.wav", true, 4.0, 30.0},
    {"gameplay", "sounds/gameplay.wav", true, 4.0, 30.0},
    {"InGameBGM", "sounds/InGameBGM.wav", true, 4.0, 30.0},
    {"VictoryBGM", "sounds/VictoryBGM.wav", true, 4.0, 30.0},
    {"Boss1BattleBGM", "sounds/Boss1BattleBGM.wav", true, 4.0, 30.0},
};

std::string built(const Resource& r) {
    return std::string(QS_BINARY_DIR) + "/" + r.file;
}

// Builds the number from the last byte down, so the first byte ends up lowest: 0x22 0x56 gives
// 0x5622, which is 22050. The cast to unsigned char matters because a byte of 0x80 or more could
// otherwise sign-extend and set all the higher bits. The caller must make sure that at + bytes
// lies within s.
uint32_t le(const std::string& s, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; i--) v = v << 8 | static_cast<unsigned char>(s[at + i]);
    return v;
}

struct Wav {
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    std::vector<int16_t> samples;
};

/// Reads a RIFF WAVE file chunk by chunk; fails the test on any inconsistency.
Wav parse(const std::string& bytes) {
    Wav w;
    EXPECT_GE(bytes.size(), 44u);
    // EXPECT only records a failure and carries on, so this return keeps the fixed offsets below
    // from reading past a short file. 44 bytes is 12 of RIFF header, 24 of format chunk and 8 of
    // data chunk header.
    if (bytes.size() < 44) return w;
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    // The RIFF size leaves out its own field and the four letters before it.
    EXPECT_EQ(le(bytes, 4, 4), bytes.size() - 8);
    EXPECT_EQ(bytes.substr(8, 4), "WAVE");
    // The first chunk follows "RIFF", the size and "WAVE". The condition guarantees that the
    // 8-byte chunk header can be read, but not yet its content.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const uint32_t size = le(bytes, at + 4, 4);
        EXPECT_LE(at + 8 + size, bytes.size()) << id << " chunk runs past the end";
        if (at + 8 + size > bytes.size()) break;
        if (id == "fmt ") {
            w.format = static_cast<uint16_t>(le(bytes, at + 8, 2));
            w.channels = static_cast<uint16_t>(le(bytes, at + 10, 2));
            w.rate = le(bytes, at + 12, 4);
            // The factor 2 is the bytes of a 16-bit sample: 22050 Hz mono gives 44100 bytes a
            // second.
            EXPECT_EQ(le(bytes, at + 16, 4), w.rate * w.channels * 2) << "byte rate";
            EXPECT_EQ(le(bytes, at + 20, 2), w.channels * 2u) << "block size";
            w.bits = static_cast<uint16_t>(le(bytes, at + 22, 2));
        } else if (id == "data") {
            EXPECT_EQ(size % 2, 0u);
            // The bound i + 1 < size keeps an odd last byte from being read as half a sample. The
            // cast to int16_t brings back the sign, so 0xFFFF becomes -1.
            for (size_t i = 0; i + 1 < size; i += 2)
                w.samples.push_back(static_cast<int16_t>(le(bytes, at + 8 + i, 2)));
        }
        // Chunks start at even offsets, so odd content is followed by a pad byte that its size
        // does not count: a size of 5 advances 8 + 5 + 1 = 14.
        at += 8 + size + size % 2;
    }
    return w;
}

TEST(SoundFiles, AreMono16BitPcmOfSensibleLengthWithHeadroom) {
    for (const Resource& r : RESOURCES) {
        SCOPED_TRACE(r.file);
        const Wav w = parse(qstest::readFile(built(r)));
        EXPECT_EQ(w.format, 1) << "PCM";
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.bits, 16);
        EXPECT_EQ(w.rate, 22050u);
        // Stops here on an empty file, because the mean below divides by the sample count.
        ASSERT_FALSE(w.samples.empty());
        // With one channel, samples over rate is the duration: 11025 samples last 0.5 s.
        const double seconds = static_cast<double>(w.samples.size()) / w.rate;
        EXPECT_GE(seconds, r.min_seconds);
        EXPECT_LE(seconds, r.max_seconds);

        // Nothing clips, and nothing is so quiet it is lost under the music.
        int peak = 0;
        double power = 0;
        for (int16_t s : w.samples) {
            // Widened to int first, since -32768 has no positive counterpart in 16 bits.
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            power += static_cast<double>(s) * s;
        }
        const double rms = std::sqrt(power / static_cast<double>(w.samples.size()));
        // The peak must lie between about 9830 and 31128. The RMS floor of about 983 is 0.03 of
        // full scale, or -30.5 dB.
        EXPECT_LT(peak, 0.95 * 32767);
        EXPECT_GT(peak, 0.3 * 32767);
        EXPECT_GT(rms, 0.03 * 32767) << "quieter than -30 dB";
    }
}

TEST(SoundFiles, MusicLoopsStartAndEndInSilence) {
    // Integer division gives 327, one percent of full scale.
    const int near_zero = 32767 / 100;
    for (const Resource& r : RESOURCES) {
        if (!r.music) continue;
        SCOPED_TRACE(r.file);
        const Wav w = parse(qstest::readFile(built(r)));
        ASSERT_GT(w.samples.size(), 1u);
        EXPECT_LE(std::abs(w.samples.front()), near_zero);
        EXPECT_LE(std::abs(w.samples.back()), near_zero);
        // A loop that starts loud right away would click at the seam all the same.
        int loudest_start = 0;
        for (size_t i = 0; i < 8; i++)
            loudest_start = std::max(loudest_start, std::abs(static_cast<int>(w.samples[i])));
        // The first eight samples may climb to 2616, about 8 percent of full scale, which leaves
        // room for a fade-in but not for a sudden attack.
        EXPECT_LE(loudest_start, 8 * near_zero);
    }
}

TEST(SoundFiles, LoadIntoTheResourceManagerUnderTheGamesLabels) {
    // The last argument 0 keeps a driver already chosen in the environment. This must run before
    // the first audio object, when OpenAL Soft reads the variable.
    setenv("ALSOFT_DRIVERS", "null", 0); // no sound card here
    // Makes the table's relative paths resolve from the working directory. The call throws if
    // "sounds" already exists there.
    std::filesystem::create_directory_symlink(std::string(QS_BINARY_DIR) + "/sounds", "sounds");
    ASSERT_EQ(qs::LogManager::getInstance().startUp(), 0);
    qs::ResourceManager& rm = qs::ResourceManager::getInstance();
    ASSERT_EQ(rm.startUp(), 0);

    for (const Resource& r : RESOURCES) {
        SCOPED_TRACE(r.file);
        // The expected length comes from parse(), so it does not depend on the loader being
        // tested.
        const size_t samples = parse(qstest::readFile(r.file)).samples.size();
        const double seconds = static_cast<double>(samples) / 22050;
        if (r.music) {
            ASSERT_EQ(rm.loadMusic(r.file, r.label), 0);
            qs::Music* m = rm.getMusic(r.label);
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->getMusic()->getChannelCount(), 1u);
            EXPECT_NEAR(m->getMusic()->getDuration().asSeconds(), seconds, 0.001);
        } else {
            ASSERT_EQ(rm.loadSound(r.file, r.label), 0);
            qs::Sound* s = rm.getSound(r.label);
            ASSERT_NE(s, nullptr);
            const sf::SoundBuffer* buffer = s->getSound().getBuffer();
            ASSERT_NE(buffer, nullptr);
            // SFML counts samples over all channels, which equals the parsed count because the
            // files are mono.
            EXPECT_EQ(buffer->getSampleCount(), samples);
            EXPECT_NEAR(buffer->getDuration().asSeconds(), seconds, 0.001);
        }
    }

    rm.shutDown();
    qs::LogManager::getInstance().shutDown();
    // Read after both shutdowns, so errors logged while closing count too.
    const std::vector<std::string> log = qstest::logMessages();
    for (const std::string& line : log) EXPECT_EQ(line.find("Error"), std::string::npos) << line;
}

TEST(SoundFiles, GeneratorWritesTheSameBytesEveryRun) {
    for (const char* dir : {"first", "second"}) {
        std::filesystem::create_directory(dir);
        // The quotes keep a generator path with blanks in it as one shell word.
        const std::string command = std::string("'") + QS_SOUNDGEN + "' " + dir;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    for (const Resource& r : RESOURCES) {
        SCOPED_TRACE(r.file);
        const std::string name = std::filesystem::path(r.file).filename().string();
        const std::string first = qstest::readFile(std::string("first/") + name);
        // readFile() gives an empty string for a missing file, so without this check two missing
        // files would compare as equal.
        ASSERT_FALSE(first.empty());
        EXPECT_TRUE(first == qstest::readFile(std::string("second/") + name));
        EXPECT_TRUE(first == qstest::readFile(built(r))) << "the build's copy differs";
    }
}

TEST(SoundFiles, GeneratorFailsOnAFolderItCannotWriteTo) {
    const std::string command = std::string("'") + QS_SOUNDGEN + "' no/such/folder 2>/dev/null";
    EXPECT_NE(std::system(command.c_str()), 0) << "the build would go on without its sounds";
}

} // namespace
