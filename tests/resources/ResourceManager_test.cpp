// The resource manager's stores: start and stop, limits, labels and lookups.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <SFML/Audio/SoundBuffer.hpp>

#include "ResourceTest.h"

using qstest::writeFile;
using restest::inOrder;
using restest::logSize;
using restest::messagesFrom;
using restest::writeWav;

namespace {

// The smallest sprite of the simple format: 1 frame, width 1, height 1, slowdown 0, colour white
// and the single row "x". The last line end belongs to it, since the reader refuses a final row
// without one. Tests also hand it to the sound loader as a file that holds no audio.
const char* const ONE_FRAME = "1\n1\n1\n0\nwhite\nx\n";

// Limits this process's address space to what it uses now and 512 MiB more: an allocation of
// gigabytes then ends it.
[[maybe_unused]] void leaveLittleRoomToAllocate() {
    rlimit limit;
    // Both limits are read first, so that setrlimit() below lowers the soft one and passes the
    // hard one back unchanged.
    getrlimit(RLIMIT_AS, &limit);
    long pages = 0;
    // The first number in statm is the process's whole virtual size in pages, the quantity that
    // RLIMIT_AS bounds.
    std::ifstream("/proc/self/statm") >> pages;
    // Pages count as 4096 bytes: 25600 of them are 104857600 bytes, and with the 536870912 added
    // the limit becomes 641728512.
    limit.rlim_cur = static_cast<rlim_t>(pages) * 4096 + (512u << 20);
    // The limit holds for the rest of the process, so this function is called only inside
    // EXPECT_EXIT, whose statement runs in a child process.
    setrlimit(RLIMIT_AS, &limit);
}

// Gives each test both managers running and two files that load, one sprite and one sound. The
// files go by relative names, as do those the tests write themselves.
class Resources : public restest::Started {
protected:
    void SetUp() override {
        // The base chooses the audio output before it first asks for the resource manager, so it
        // must run before anything here that could need audio.
        restest::Started::SetUp();
        writeFile("one.txt", ONE_FRAME);
        // 2205 samples at the default rate of 22050 are a tenth of a second: 4410 bytes of data
        // after a header of 44.
        writeWav("tone.wav", 2205);
    }
};

// Uses no fixture, because Started would start the resource manager. The test therefore chooses
// the output and starts and stops the log by itself.
TEST(ResourcesNotStarted, RefuseLoadsAndUnloadsButLookUp) {
    // Must come before getInstance() below, as the output has to be settled before the first audio
    // object exists.
    restest::chooseAudioOutput(false);
    qs::LogManager::getInstance().startUp();
    qstest::writeFile("one.txt", ONE_FRAME);
    qs::ResourceManager& rm = qs::ResourceManager::getInstance();
    EXPECT_EQ(rm.getType(), "ResourceManager");
    EXPECT_EQ(rm.loadSprite("one.txt", "a"), -1);
    EXPECT_EQ(rm.loadSound("one.txt", "a"), -1);
    EXPECT_EQ(rm.loadMusic("one.txt", "a"), -1);
    EXPECT_EQ(rm.unloadSprite("a"), -1);
    EXPECT_EQ(rm.unloadSound("a"), -1);
    EXPECT_EQ(rm.unloadMusic("a"), -1);
    EXPECT_EQ(rm.getSprite("a"), nullptr);
    std::vector<std::string> messages = messagesFrom(0);
    int refused = 0;
    // The comparison adds 1 for each refusal and 0 for any other line. Three loads and three
    // unloads make 6, so a lookup that was refused too would give 7.
    for (const std::string& m : messages) refused += m == "ResourceManager not started!";
    EXPECT_EQ(refused, 6);
    // The lookup is not turned away: it searches the store, finds nothing and gives its usual
    // warning.
    EXPECT_TRUE(inOrder(messages, {"RM::getSprite(): Warning! Sprite 'a' not found."}));
    qs::LogManager::getInstance().shutDown();
}

TEST_F(Resources, StartingTwiceWarnsAndFails) {
    qs::LogManager::getInstance().setLogLevel(5);
    size_t from = logSize();
    EXPECT_EQ(rm().startUp(), -1);
    EXPECT_TRUE(rm().isStarted());
    // The whole list is compared, so a second start may write this line and no other, even at
    // level 5.
    EXPECT_EQ(messagesFrom(from), std::vector<std::string>{"ResourceManager::startup(): Warning! "
                                                           "ResourceManager already started."});
}

TEST_F(Resources, StartAndStopAreConfirmedAtLevel5) {
    qs::LogManager::getInstance().setLogLevel(5);
    size_t from = logSize();
    // The fixture has already started the manager, so the test stops it first and leaves it
    // started again for TearDown().
    rm().shutDown();
    EXPECT_FALSE(rm().isStarted());
    EXPECT_EQ(rm().startUp(), 0);
    EXPECT_TRUE(inOrder(messagesFrom(from), {"RM::shutDown(): successfully stopped.",
                                             "RM::startUp(): successfully started."}));
}

TEST_F(Resources, SpriteStoreHolds1000) {
    // Fills the store to its last slot with the labels s0 to s999. Labels need to differ here only
    // so that single sprites can be found again below.
    for (int i = 0; i < qs::MAX_SPRITES; i++)
        ASSERT_EQ(rm().loadSprite("one.txt", "s" + std::to_string(i)), 0) << i;
    size_t from = logSize();
    EXPECT_EQ(rm().loadSprite("one.txt", "extra"), -1);
    // The list is exact and has no "Loading sprite" line, so a full store is refused before that
    // line is written. The messages name loadRobustSprite() although one.txt is in the simple
    // format.
    EXPECT_EQ(messagesFrom(from),
              (std::vector<std::string>{
                  "RM::loadRobustSprite(): Error! Cannot add more Sprites (max is 1000).",
                  "RM::loadRobustSprite(): Sprite 'extra' not loaded."}));
    // Removes one from the middle: that must make room for exactly the sprite refused before, and
    // s999, loaded after it, must still be found.
    EXPECT_EQ(rm().unloadSprite("s500"), 0);
    EXPECT_EQ(rm().loadSprite("one.txt", "extra"), 0);
    EXPECT_NE(rm().getSprite("extra"), nullptr);
    EXPECT_NE(rm().getSprite("s999"), nullptr);
    EXPECT_EQ(rm().getSprite("s500"), nullptr);
}

TEST_F(Resources, SpriteLookupsFindTheFirstLoadedUnderALabel) {
    // Two frames against the one of one.txt, so the frame count tells which of the sprites
    // labelled "same" a lookup returned.
    writeFile("two.txt", "2\n1\n1\n0\nred\na\nb\n");
    ASSERT_EQ(rm().loadSprite("one.txt", "same"), 0);
    ASSERT_EQ(rm().loadSprite("two.txt", "same"), 0);
    ASSERT_EQ(rm().loadSprite("one.txt", ""), 0); // the empty label is a label
    ASSERT_NE(rm().getSprite("same"), nullptr);
    EXPECT_EQ(rm().getSprite("same")->getFrameCount(), 1);
    EXPECT_NE(rm().getSprite(""), nullptr);
    // Labels are compared with regard to case.
    EXPECT_EQ(rm().getSprite("Same"), nullptr);

    // Unloading also takes the first match, which uncovers the second: the lookup now gives the
    // sprite with 2 frames. One more unload is needed before the label is gone.
    EXPECT_EQ(rm().unloadSprite("same"), 0);
    ASSERT_NE(rm().getSprite("same"), nullptr);
    EXPECT_EQ(rm().getSprite("same")->getFrameCount(), 2);
    EXPECT_EQ(rm().unloadSprite("same"), 0);
    size_t from = logSize();
    EXPECT_EQ(rm().unloadSprite("same"), -1);
    // A failed unload shows only in its result of -1. Unlike a failed lookup, it writes nothing to
    // the log.
    EXPECT_TRUE(messagesFrom(from).empty());
}

TEST_F(Resources, LookupsWriteTheirSearchAtLevel5AndAWarningWhenNotFound) {
    // The "Looking for" lines appear only at a raised level. The exact list below also fixes their
    // place, right before the warning of the same lookup.
    qs::LogManager::getInstance().setLogLevel(5);
    size_t from = logSize();
    EXPECT_EQ(rm().getSprite("a"), nullptr);
    EXPECT_EQ(rm().getSound("b"), nullptr);
    EXPECT_EQ(rm().getMusic("c"), nullptr);
    EXPECT_EQ(messagesFrom(from),
              (std::vector<std::string>{"RM::getSprite(): Looking for sprite 'a'.",
                                        "RM::getSprite(): Warning! Sprite 'a' not found.",
                                        "RM::getSound(): Looking for sound 'b'.",
                                        "RM::getSound(): Warning! Sound 'b' not found.",
                                        "RM::getMusic(): Looking for music 'c'.",
                                        "RM::getMusic(): Warning! Music 'c' not found."}));
}

TEST_F(Resources, StoppingDeletesTheSpritesAndStartingEmptiesTheStores) {
    ASSERT_EQ(rm().loadSprite("one.txt", "a"), 0);
    ASSERT_EQ(rm().loadSound("tone.wav", "b"), 0);
    ASSERT_EQ(rm().loadMusic("tone.wav", "c"), 0);
    // Stopping treats the stores differently: the sprite is gone at once, while the sound can
    // still be looked up until startUp() empties its store.
    rm().shutDown();
    EXPECT_EQ(rm().getSprite("a"), nullptr);
    EXPECT_NE(rm().getSound("b"), nullptr); // slots stay until the next start
    ASSERT_EQ(rm().startUp(), 0);
    EXPECT_EQ(rm().getSound("b"), nullptr);
    EXPECT_EQ(rm().getMusic("c"), nullptr);
    // Loads once more, to show that the emptied store takes new sounds.
    ASSERT_EQ(rm().loadSound("tone.wav", "b2"), 0);
    EXPECT_NE(rm().getSound("b2"), nullptr);
}

TEST_F(Resources, SoundsLoadUnderAnyLabelAndFailuresStoreNothing) {
    // Success lines need level 1; the errors below are written at lower levels too.
    qs::LogManager::getInstance().setLogLevel(1);
    size_t from = logSize();
    EXPECT_EQ(rm().loadSound("tone.wav", ""), 0);
    EXPECT_EQ(rm().loadSound("missing.wav", "gone"), -1);
    // An existing, readable file that is not audio gives the same message as a missing one.
    EXPECT_EQ(rm().loadSound("one.txt", "text"), -1);
    EXPECT_TRUE(inOrder(messagesFrom(from),
                        {"RM::loadSound(): Sound '' successfully loaded.",
                         "RM::loadSound(): Error! Cannot load sound from file 'missing.wav'.",
                         "RM::loadSound(): Error! Cannot load sound from file 'one.txt'."}));
    EXPECT_NE(rm().getSound(""), nullptr);
    EXPECT_EQ(rm().getSound("gone"), nullptr);
    EXPECT_EQ(rm().getSound("text"), nullptr);
    // This label was never given to a load, so neither the failed loads nor an unused slot may
    // answer to it.
    EXPECT_EQ(rm().getSound("[Undefined]"), nullptr);
}

// A WAV file whose data chunk claims `claimed` bytes and holds 2205 samples.
void writeLyingWav(const std::string& path, uint32_t claimed) {
    writeWav(path, 2205);
    // Opening for both reading and writing keeps the contents; std::ios::out alone would empty the
    // file.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    // The data chunk's size stands at offset 40: 12 bytes of RIFF header, 24 of the format chunk
    // and 4 for the word "data". The RIFF size at offset 4 stays true.
    file.seekp(40);
    file.write(reinterpret_cast<const char*>(&claimed), 4);
}

TEST_F(Resources, AWavClaimingMoreDataThanItsFileIsRefused) {
    // The three claims are 2147483648, 4410 and 4411 bytes, against the 4410 the file holds. The
    // last two mark the bound: a claim equal to the data loads, one byte more does not.
    writeLyingWav("huge.wav", 0x80000000u);
    writeLyingWav("exact.wav", 2205 * 2);
    writeLyingWav("over.wav", 2205 * 2 + 1);
    qs::LogManager::getInstance().setLogLevel(1);
    size_t from = logSize();
#if !defined(__SANITIZE_ADDRESS__)
    // With little room to allocate in, handing the file over would end the process.
    EXPECT_EXIT(
        {
            leaveLittleRoomToAllocate();
            std::exit(rm().loadSound("huge.wav", "huge") == -1 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
#endif
    // Repeated in this process, because what the child did to its copy of the manager is not seen
    // here.
    EXPECT_EQ(rm().loadSound("huge.wav", "huge"), -1);
    EXPECT_EQ(rm().loadSound("over.wav", "over"), -1);
    EXPECT_EQ(rm().loadSound("exact.wav", "exact"), 0);
    EXPECT_TRUE(inOrder(messagesFrom(from),
                        {"RM::loadSound(): Error! Cannot load sound from file 'huge.wav'.",
                         "RM::loadSound(): Error! Cannot load sound from file 'over.wav'."}));
}

// A 16-bit PCM WAV file whose header gives `channels` and `rate` and a data chunk of `claimed`
// bytes, of which it holds `held`.
void writeWavHeader(const std::string& path, uint16_t channels, uint32_t rate,
                    uint32_t claimed = 16, uint32_t held = 16) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // Counts everything after the first 8 bytes. With 16 claimed it is 52, which fits the file's
    // 60 bytes.
    u32(36 + claimed);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(channels);
    u32(rate);
    // Unsigned arithmetic wraps at 32 bits: a rate of 4000000000 with 2 channels gives 3115098112
    // instead of 16000000000.
    u32(rate * channels * 2);
    // Cut to 16 bits, so 65535 channels give 65534 rather than 131070.
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(claimed);
    // Only `held` bytes are written, so a file can claim 2 GiB and stay 60 bytes long.
    out << std::string(held, '\x01');
}

TEST_F(Resources, AWavOfMoreThanTheAudioLibraryPlaysIsRefusedAsMusicAndAsSound) {
    struct Case {
        const char* file;
        uint16_t channels;
        uint32_t rate;
        uint32_t claimed;
        int result;
        bool huge; // handed to the audio library as music, gigabytes would be allocated
    };
    // Pairs of cases mark each bound: 8 channels at a rate of 384000 load, while 9 channels or a
    // rate of 384001 do not. Zero channels, a rate of zero and 3 channels are refused as well, but
    // a rate of 1 loads. A claim of 17 bytes exceeds the 16 held by one.
    const Case cases[] = {
        {"wide.wav", 65535, 44100, 16, -1, true}, {"fastest.wav", 2, 4000000000u, 16, -1, true},
        {"none.wav", 0, 22050, 16, -1, false},    {"three.wav", 3, 22050, 16, -1, false},
        {"nine.wav", 9, 22050, 16, -1, false},    {"still.wav", 1, 0, 16, -1, false},
        {"fast.wav", 1, 384001, 16, -1, false},   {"beyond.wav", 1, 22050, 0x80000000u, -1, false},
        {"over.wav", 1, 22050, 17, -1, false},    {"eight.wav", 8, 384000, 16, 0, false},
        {"slow.wav", 1, 1, 16, 0, false},         {"stereo.wav", 2, 44100, 16, 0, false},
    };
    for (const Case& c : cases) writeWavHeader(c.file, c.channels, c.rate, c.claimed);
    // Checks the helper itself: 44 bytes of header and 16 of data. A wrong layout would make files
    // fail for another reason than the one under test.
    ASSERT_EQ(std::filesystem::file_size("wide.wav"), 60u);
#if !defined(__SANITIZE_ADDRESS__)
    // With little room to allocate in, handing a huge one over would end the process.
    EXPECT_EXIT(
        {
            leaveLittleRoomToAllocate();
            for (const Case& c : cases)
                if (rm().loadMusic(c.file, c.file) != c.result) std::exit(1);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    // EXPECT_EXIT records a failure and carries on, so this is what keeps the loop below from
    // running when the child has failed.
    ASSERT_FALSE(HasFailure()) << "without an address limit the huge ones would be allocated";
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
#if defined(__SANITIZE_ADDRESS__)
        if (c.huge) continue; // no address limit here to catch a fault
#endif
        size_t from = logSize();
        EXPECT_EQ(rm().loadMusic(c.file, c.file), c.result);
        EXPECT_EQ(rm().loadSound(c.file, c.file), c.result);
        // The message and lookup checks below are for refused files only.
        if (c.result == 0) continue;
        const std::string file = c.file;
        // Music was tried first, so its line comes first. The text is compared exactly, down to
        // the small m in "loadmusic".
        EXPECT_EQ(messagesFrom(from),
                  (std::vector<std::string>{
                      "RM::loadmusic(): Error! Cannot load music from file '" + file + "'.",
                      "RM::loadSound(): Error! Cannot load sound from file '" + file + "'."}));
        EXPECT_EQ(rm().getMusic(c.file), nullptr);
        EXPECT_EQ(rm().getSound(c.file), nullptr);
    }
}

// Paths that name no regular file: the readers would wait for a writer, or read for ever.
TEST_F(Resources, OnlyRegularReadableFilesAreRead) {
    // SIGALRM is left at its default action, which ends the process.
    alarm(60); // a reader stuck on one of them ends the test rather than holding it
    ASSERT_EQ(mkfifo("fifo", 0600), 0);
    std::filesystem::create_directory("folder");
    for (const std::string path : {"fifo", "folder", "/dev/zero"}) {
        SCOPED_TRACE(path);
        size_t from = logSize();
        EXPECT_EQ(rm().loadSound(path, "s"), -1);
        EXPECT_EQ(rm().loadMusic(path, "m"), -1);
        EXPECT_EQ(rm().loadSprite(path, "p"), -1);
        // The sprite loader announces the file before opening it, so it writes three lines where
        // the audio loaders write one each.
        EXPECT_EQ(messagesFrom(from),
                  (std::vector<std::string>{
                      "RM::loadSound(): Error! Cannot load sound from file '" + path + "'.",
                      "RM::loadmusic(): Error! Cannot load music from file '" + path + "'.",
                      "RM::loadSprite(): Loading sprite '" + path + "'.",
                      "RM::loadSprite(): Error! Cannot open file '" + path + "'.",
                      "RM::loadSprite(): Sprite 'p' not loaded."}));
    }
    EXPECT_EQ(rm().getSound("s"), nullptr);
    EXPECT_EQ(rm().getMusic("m"), nullptr);
    // Links are followed to the file they name.
    std::filesystem::create_symlink("tone.wav", "tone-link.wav");
    std::filesystem::create_symlink("one.txt", "one-link.txt");
    EXPECT_EQ(rm().loadSound("tone-link.wav", "s"), 0);
    EXPECT_EQ(rm().loadMusic("tone-link.wav", "m"), 0);
    EXPECT_EQ(rm().loadSprite("one-link.txt", "p"), 0);
    // Cancels the alarm, which would otherwise go off during a later test.
    alarm(0);
}

TEST_F(Resources, SoundStoreHolds100) {
    for (int i = 0; i < qs::MAX_SOUNDS; i++)
        ASSERT_EQ(rm().loadSound("tone.wav", "s" + std::to_string(i)), 0) << i;
    size_t from = logSize();
    EXPECT_EQ(rm().loadSound("tone.wav", "extra"), -1);
    EXPECT_EQ(messagesFrom(from), std::vector<std::string>{"RM::loadSound(): Error! Unable to add "
                                                           "more sounds (max is 100)."});
    // Freeing the first slot is enough to load again, and s99, the last one loaded, must survive
    // the change.
    EXPECT_EQ(rm().unloadSound("s0"), 0);
    EXPECT_EQ(rm().loadSound("tone.wav", "extra"), 0);
    EXPECT_NE(rm().getSound("s99"), nullptr);
    EXPECT_NE(rm().getSound("extra"), nullptr);
}

TEST_F(Resources, UnloadingASoundKeepsTheOthersOnTheirOwnSamples) {
    // Each length differs, so a sample count tells whose samples a sound plays.
    writeWav("a.wav", 100);
    writeWav("b.wav", 200);
    writeWav("c.wav", 300);
    for (const char* name : {"a", "b", "c"})
        ASSERT_EQ(rm().loadSound(std::string(name) + ".wav", name), 0);
    auto samples = [&](const char* label) -> sf::Uint64 {
        qs::Sound* s = rm().getSound(label);
        // A missing sound and one without a buffer both give 0, which none of the files can give.
        if (!s || !s->getSound().getBuffer()) return 0;
        return s->getSound().getBuffer()->getSampleCount();
    };
    // The sounds behind "a" move down a slot, so each must be tied again to the buffer that now
    // holds its samples.
    EXPECT_EQ(rm().unloadSound("a"), 0);
    EXPECT_EQ(rm().getSound("a"), nullptr);
    EXPECT_EQ(samples("b"), 200u);
    EXPECT_EQ(samples("c"), 300u);
    // Moved twice, and the slot it came from reused: c still plays its own samples.
    EXPECT_EQ(rm().unloadSound("b"), 0);
    // Loads 100 samples into the slot "c" has left. A sound still tied to that slot would now
    // report 100 instead of 300.
    ASSERT_EQ(rm().loadSound("a.wav", "a2"), 0);
    EXPECT_EQ(samples("c"), 300u);
    EXPECT_EQ(samples("a2"), 100u);
    EXPECT_EQ(rm().unloadSound("b"), -1);
}

TEST_F(Resources, MusicNeedsALabel) {
    size_t from = logSize();
    // The file itself is valid, so only the empty label can be the cause of the refusal.
    EXPECT_EQ(rm().loadMusic("tone.wav", ""), -1);
    EXPECT_EQ(rm().loadMusic("missing.ogg", "theme"), -1);
    EXPECT_EQ(messagesFrom(from),
              (std::vector<std::string>{
                  "RM::loadMusic(): Error! Must provide label for music.",
                  "RM::loadmusic(): Error! Cannot load music from file 'missing.ogg'."}));
    EXPECT_EQ(rm().getMusic("theme"), nullptr);
    qs::LogManager::getInstance().setLogLevel(1);
    from = logSize();
    EXPECT_EQ(rm().loadMusic("tone.wav", "theme"), 0);
    EXPECT_EQ(messagesFrom(from),
              std::vector<std::string>{"RM::loadMusic(): Music 'theme' successfully loaded."});
    EXPECT_NE(rm().getMusic("theme"), nullptr);
}

TEST_F(Resources, MusicStoreHolds50AndUnloadingFreesNoSlot) {
    for (int i = 0; i < qs::MAX_MUSICS; i++)
        ASSERT_EQ(rm().loadMusic("tone.wav", "m" + std::to_string(i)), 0) << i;
    // Kept to show below that unloading leaves the object in its slot and only clears its label.
    qs::Music* first = rm().getMusic("m0");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(rm().unloadMusic("m0"), 0);
    EXPECT_EQ(first->getLabel(), "");
    EXPECT_EQ(rm().getMusic("m0"), nullptr);
    // The empty label now finds the unloaded music, the same object as before.
    EXPECT_EQ(rm().getMusic(""), first);
    EXPECT_EQ(rm().unloadMusic("m0"), -1);
    size_t from = logSize();
    // All 50 slots still count as used after the unload, so there is no room for another.
    EXPECT_EQ(rm().loadMusic("tone.wav", "extra"), -1);
    EXPECT_EQ(messagesFrom(from), std::vector<std::string>{"RM::loadMusic(): Error! Unable to add "
                                                           "more musics (max is 50)."});
}

} // namespace
