#ifndef QS_RESOURCE_TEST_H
#define QS_RESOURCE_TEST_H

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/LogManager.h"
#include "media/ResourceManager.h"

namespace restest {

/// No sound card here: OpenAL Soft must use an output that needs none. With `wave`
/// it mixes into "mix.wav" in the working directory. Call before the first audio object.
inline void chooseAudioOutput(bool wave) {
    if (wave) {
        qstest::writeFile("alsoft.conf", "[wave]\nfile = mix.wav\n");
        setenv("ALSOFT_CONF", "alsoft.conf", 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
    } else {
        setenv("ALSOFT_DRIVERS", "null", 0);
    }
}

/// Writes a mono 16-bit PCM WAV file of a sine tone.
inline void writeWav(const std::string& path, int samples, int rate = 22050, double hz = 440) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(samples) * 2;
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (int i = 0; i < samples; i++)
        u16(static_cast<uint16_t>(
            static_cast<int16_t>(12000 * std::sin(2 * M_PI * hz * i / rate))));
}

/// The log's messages from line `from` on, after a flush.
inline std::vector<std::string> messagesFrom(size_t from) {
    qs::LogManager::getInstance().flush();
    std::vector<std::string> all = qstest::logMessages();
    if (from >= all.size()) return {};
    return std::vector<std::string>(all.begin() + static_cast<long>(from), all.end());
}

inline size_t logSize() {
    qs::LogManager::getInstance().flush();
    return qstest::logMessages().size();
}

/// `expected` occurs in `lines` in this order, each as a whole line.
inline ::testing::AssertionResult inOrder(const std::vector<std::string>& lines,
                                          const std::vector<std::string>& expected) {
    int at = 0;
    for (const std::string& e : expected) {
        int found = qstest::findLine(lines, e, at);
        if (found < 0) {
            std::string all;
            for (const std::string& l : lines) all += "\n  [" + l + "]";
            return ::testing::AssertionFailure() << "missing, in order: [" << e << "] in" << all;
        }
        at = found + 1;
    }
    return ::testing::AssertionSuccess();
}

/// The log and resource managers started, audio on a device that needs no sound card.
class Started : public ::testing::Test {
protected:
    void SetUp() override {
        if (wantsNoDevice())
            qstest::chooseNoAudioDevice();
        else
            chooseAudioOutput(wantsWave());
        ASSERT_EQ(qs::LogManager::getInstance().startUp(), 0);
        ASSERT_EQ(qs::ResourceManager::getInstance().startUp(), 0);
    }
    void TearDown() override {
        qs::ResourceManager::getInstance().shutDown();
        qs::LogManager::getInstance().shutDown();
    }
    virtual bool wantsWave() const { return false; }
    virtual bool wantsNoDevice() const { return false; }

    // Reached only after SetUp: the first audio object must come after the output choice.
    static qs::ResourceManager& rm() { return qs::ResourceManager::getInstance(); }
};

} // namespace restest

#endif
