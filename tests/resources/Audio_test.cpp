// Sounds and music really playing, on OpenAL Soft's wave writer: what is heard ends up
// in "mix.wav", so silence and sound can be told apart.
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "ResourceTest.h"

using qstest::writeFile;
using restest::inOrder;
using restest::logSize;
using restest::messagesFrom;
using restest::writeWav;

namespace {

// Real time has to pass, because the audio library mixes on its own thread while the test sleeps;
// each wait gives the next size or byte count something to measure.
void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Bytes of the mix written so far, and how many of those from `from` on are not zero.
size_t mixSize() {
    // Tests keep this size as a position: a later `loudBytesFrom` with it counts only what was
    // mixed after that moment.
    return qstest::readFile("mix.wav").size();
}
size_t loudBytesFrom(size_t from) {
    std::string mix = qstest::readFile("mix.wav");
    size_t loud = 0;
    // Starts at byte 100 at the earliest, since the WAV header at the front has non-zero bytes
    // that are not sound. So `loudBytesFrom(0)` on a silent mix is 0. A `from` at or past the end
    // also gives 0.
    for (size_t i = std::max<size_t>(from, 100); i < mix.size(); i++) loud += mix[i] != 0;
    return loud;
}

const int RATE = 22050;

// Fixture for the tests that listen to the mix. It writes three tones of known length, so a test
// can tell from elapsed time whether a tone should have ended or must be repeating.
class Audio : public restest::Started {
protected:
    bool wantsWave() const override { return true; }
    void SetUp() override {
        restest::Started::SetUp();
        writeWav("short.wav", RATE / 10);  // 0.1 s
        writeWav("long.wav", RATE * 3);    // 3 s
        writeWav("quarter.wav", RATE / 4); // 0.25 s
    }
    // The file name doubles as the label, so a test can look the slot up again by file name. A
    // failed load is recorded but does not end the test, which is why callers assert that the
    // pointer is not null before using it.
    qs::Music* music(const std::string& file) {
        EXPECT_EQ(rm().loadMusic(file, file), 0);
        return rm().getMusic(file);
    }
    qs::Sound* sound(const std::string& file) {
        EXPECT_EQ(rm().loadSound(file, file), 0);
        return rm().getSound(file);
    }
};

TEST_F(Audio, PlayingMusicIsHeard) {
    qs::Music* m = music("long.wav");
    ASSERT_NE(m, nullptr);
    sleepMs(200);
    size_t before = mixSize();
    // Must hold before the zero count below means anything: a mix that was never written would
    // have no loud bytes either.
    ASSERT_GT(before, 1000u) << "the wave writer is not mixing";
    EXPECT_EQ(loudBytesFrom(0), 0u) << "silence before anything plays";
    m->play();
    sleepMs(500);
    EXPECT_GT(loudBytesFrom(before), 1000u);
}

TEST_F(Audio, MusicLoopsUnlessToldNot) {
    // 0.25 s long, so by the check after 700 ms it would have ended unless it had started over.
    qs::Music* looping = music("quarter.wav");
    qs::Music* once = music("short.wav");
    ASSERT_NE(looping, nullptr);
    ASSERT_NE(once, nullptr);
    looping->play();
    once->play(false);
    // For music, `play()` without an argument loops; for sounds it does not, as the sound tests
    // below show.
    EXPECT_TRUE(looping->getMusic()->getLoop());
    EXPECT_FALSE(once->getMusic()->getLoop());
    // The streaming thread ends the short track once it has played out; a loaded machine can
    // hold that thread back well past the track's 0.1 s, so wait for it rather than guess.
    sleepMs(700);
    // Polls up to 100 times 50 ms, so about 5 s more at most, and leaves as soon as the track has
    // stopped.
    for (int i = 0; i < 100 && once->getMusic()->getStatus() != sf::SoundSource::Stopped; i++)
        sleepMs(50);
    EXPECT_EQ(once->getMusic()->getStatus(), sf::SoundSource::Stopped);
    EXPECT_EQ(looping->getMusic()->getStatus(), sf::SoundSource::Playing);
}

TEST_F(Audio, PausedMusicResumesWhereItWasAndStoppedMusicStartsOver) {
    qs::LogManager::getInstance().setLogLevel(5);
    qs::Music* m = music("long.wav");
    ASSERT_NE(m, nullptr);
    // Taken after the load, so only messages from the playing below are compared.
    size_t from = logSize();
    m->play();
    sleepMs(400);
    m->pause();
    const float paused_at = m->getMusic()->getPlayingOffset().asSeconds();
    // Well under the 0.4 s waited, which leaves room for a slow start, yet high enough to tell
    // resuming from starting over further down.
    EXPECT_GT(paused_at, 0.2f);
    sleepMs(300);
    EXPECT_EQ(m->getMusic()->getStatus(), sf::SoundSource::Paused);
    // Exact, not approximate in time: a paused track must not advance at all during the 300 ms.
    EXPECT_FLOAT_EQ(m->getMusic()->getPlayingOffset().asSeconds(), paused_at);
    m->play();
    sleepMs(100);
    const float resumed = m->getMusic()->getPlayingOffset().asSeconds();
    // A track that started over would stand near 0.1 s here, below `paused_at`, which is above 0.2
    // s. The upper limit catches a track that ran on during the pause.
    EXPECT_GE(resumed, paused_at);
    EXPECT_LT(resumed, paused_at + 0.5f);

    m->stop();
    EXPECT_EQ(m->getMusic()->getStatus(), sf::SoundSource::Stopped);
    // Stopping rewinds to the start, whereas pausing kept the offset.
    EXPECT_FLOAT_EQ(m->getMusic()->getPlayingOffset().asSeconds(), 0.0f);
    m->play();
    sleepMs(100);
    EXPECT_LT(m->getMusic()->getPlayingOffset().asSeconds(), paused_at);
    EXPECT_TRUE(inOrder(messagesFrom(from),
                        {"Music::play(): Playing music.", "Music::pause(): Pausing music.",
                         "Music::play(): Playing music.", "Music::stop(): Stopping music.",
                         "Music::play(): Playing music."}));
}

TEST_F(Audio, SoundPlaysOnceAndIsSilentAfterwards) {
    qs::LogManager::getInstance().setLogLevel(5);
    qs::Sound* s = sound("short.wav");
    ASSERT_NE(s, nullptr);
    // Lets the device opened by the load run for a moment, so that `start` is a position in a mix
    // already being written.
    sleepMs(100);
    size_t from = logSize();
    size_t start = mixSize();
    s->play();
    sleepMs(600);
    EXPECT_GT(loudBytesFrom(start), 100u);
    // 600 ms after a 0.1 s sound began it is over, so everything from here on must be zero.
    size_t after = mixSize();
    sleepMs(300);
    EXPECT_EQ(loudBytesFrom(after), 0u);
    EXPECT_FALSE(s->getSound().getLoop());
    EXPECT_TRUE(inOrder(messagesFrom(from), {"Sound::play(): Playing sound."}));
}

TEST_F(Audio, LoopingSoundGoesOnUntilStopped) {
    qs::Sound* s = sound("short.wav");
    ASSERT_NE(s, nullptr);
    s->play(true);
    EXPECT_TRUE(s->getSound().getLoop());
    // Five times the length of the sound: anything loud after `later` can come only from repeats.
    sleepMs(500);
    size_t later = mixSize();
    sleepMs(300);
    EXPECT_GT(loudBytesFrom(later), 100u);
    s->stop();
    // Sound already mixed may still be on its way to the file, so the position is taken only after
    // this has drained.
    sleepMs(200);
    size_t stopped = mixSize();
    sleepMs(300);
    EXPECT_EQ(loudBytesFrom(stopped), 0u);
}

TEST_F(Audio, PausedSoundIsSilentUntilPlayedAgain) {
    qs::Sound* s = sound("long.wav");
    ASSERT_NE(s, nullptr);
    s->play();
    sleepMs(300);
    s->pause();
    sleepMs(200);
    size_t paused = mixSize();
    sleepMs(300);
    EXPECT_EQ(loudBytesFrom(paused), 0u);
    s->play();
    sleepMs(300);
    // Counts from `paused` again. The stretch up to the check above was all zero, so the loud
    // bytes must come from the second `play()`.
    EXPECT_GT(loudBytesFrom(paused), 100u);
}

TEST_F(Audio, StoppingTheManagerSilencesEverySoundAndTrack) {
    std::vector<qs::Music*> tracks;
    for (int i = 0; i < 3; i++) {
        std::string label = "s" + std::to_string(i);
        ASSERT_EQ(rm().loadSound("quarter.wav", label), 0);
        // Looped, as the tracks below are, so that silence later is the work of the shut-down and
        // not of a 0.25 s tone running out.
        rm().getSound(label)->play(true);
    }
    for (int i = 0; i < 5; i++) {
        std::string label = "m" + std::to_string(i);
        ASSERT_EQ(rm().loadMusic("quarter.wav", label), 0);
        tracks.push_back(rm().getMusic(label));
        tracks.back()->play(true);
    }
    sleepMs(300);
    size_t playing = mixSize();
    sleepMs(200);
    ASSERT_GT(loudBytesFrom(playing), 100u);

    rm().shutDown();
    // The pointers were taken before the shut-down and are still used after it: shutting down
    // stops the tracks but keeps their slots.
    for (qs::Music* m : tracks) EXPECT_EQ(m->getMusic()->getStatus(), sf::SoundSource::Stopped);
    sleepMs(200);
    size_t stopped = mixSize();
    sleepMs(300);
    EXPECT_EQ(loudBytesFrom(stopped), 0u);
}

TEST_F(Audio, StoppingTheManagerLetsGoOfTheDeviceAndAStartLoadsAgain) {
    ASSERT_NE(sound("short.wav"), nullptr);
    qs::Music* m = music("long.wav");
    ASSERT_NE(m, nullptr);
    // A failed load comes before the shut-down too, so the check that the device is closed also
    // covers whatever that load opened.
    EXPECT_EQ(rm().loadMusic("missing.ogg", "missing"), -1);
    m->play();
    sleepMs(300);
    ASSERT_GT(mixSize(), 1000u);

    rm().shutDown();
    // The wave writer mixes for as long as anything of the audio library holds the device open.
    sleepMs(200);
    // Compares sizes instead of loud bytes: an open device goes on writing zeros, so only a mix
    // that stops growing shows that it was closed.
    const size_t closed = mixSize();
    sleepMs(300);
    EXPECT_EQ(mixSize(), closed) << "nothing of the audio library outlived the shut-down";
    ASSERT_NE(rm().getSound("short.wav"), nullptr); // the slots and labels stay
    // The slot remains but its samples are gone, so the sound has to be loaded again before it can
    // be heard.
    EXPECT_EQ(rm().getSound("short.wav")->getSound().getBuffer(), nullptr);

    ASSERT_EQ(rm().startUp(), 0);
    qs::Music* again = music("long.wav");
    ASSERT_EQ(again, m); // the same slot
    again->play();
    sleepMs(500);
    // Counts from the start, because the wave writer begins its file anew when a device is opened;
    // `closed` was a position in the earlier mix.
    EXPECT_GT(loudBytesFrom(0), 1000u);
}

TEST_F(Audio, ASoundMovedByAnUnloadGoesOnPlaying) {
    ASSERT_NE(sound("short.wav"), nullptr);
    qs::Sound* moving = sound("long.wav");
    ASSERT_NE(moving, nullptr);
    moving->play(true);
    sleepMs(300);
    // Unloading the sound before it moves "long.wav" to another slot while it plays. A
    // `qs::Sound*` taken earlier no longer stands for that label, so it is fetched again by name.
    ASSERT_EQ(rm().unloadSound("short.wav"), 0);
    qs::Sound* moved = rm().getSound("long.wav");
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, moving);
    // The loop setting has to travel with the sound, as does the playing itself, which the mix
    // shows below.
    EXPECT_TRUE(moved->getSound().getLoop());
    sleepMs(200);
    size_t after = mixSize();
    sleepMs(300);
    EXPECT_GT(loudBytesFrom(after), 1000u);
    moved->stop();
    sleepMs(200);
    size_t stopped = mixSize();
    sleepMs(300);
    EXPECT_EQ(loudBytesFrom(stopped), 0u) << "nothing is left playing in the freed slot";
}

// Copies own their samples. `b` is copy-constructed and `c` assigned from `a` while it holds 2205
// samples; after `a` loads 500 others, both copies must still report 2205. With a shared buffer
// they would report 500.
TEST_F(Audio, ACopiedSoundPlaysItsOwnSamples) {
    writeWav("other.wav", 500);
    qs::Sound a;
    ASSERT_EQ(a.loadSound("short.wav"), 0);
    a.setLabel("a");
    qs::Sound b(a);
    qs::Sound c;
    c = a;
    ASSERT_EQ(a.loadSound("other.wav"), 0);
    for (const qs::Sound* s : {&b, &c}) {
        ASSERT_NE(s->getSound().getBuffer(), nullptr);
        EXPECT_EQ(s->getSound().getBuffer()->getSampleCount(), static_cast<sf::Uint64>(RATE / 10));
        EXPECT_EQ(s->getLabel(), "a");
    }
    EXPECT_EQ(a.getSound().getBuffer()->getSampleCount(), 500u);
}

TEST_F(Audio, AFailedLoadLeavesTheSoundAsItWas) {
    qs::Sound s;
    EXPECT_EQ(s.getLabel(), "[Undefined]");
    EXPECT_EQ(s.getSound().getBuffer(), nullptr);
    // Failing on a sound that never loaded leaves it without a buffer; the failure further down,
    // after a good load, must leave the 2205 samples in place.
    EXPECT_EQ(s.loadSound("missing.wav"), -1);
    EXPECT_EQ(s.getSound().getBuffer(), nullptr);
    ASSERT_EQ(s.loadSound("short.wav"), 0);
    EXPECT_EQ(s.loadSound("missing.wav"), -1);
    ASSERT_NE(s.getSound().getBuffer(), nullptr);
    EXPECT_EQ(s.getSound().getBuffer()->getSampleCount(), static_cast<sf::Uint64>(RATE / 10));
    s.play(); // a missing file earlier never makes playing unsafe
    qs::Music m;
    EXPECT_EQ(m.getLabel(), "[Undefined]");
    EXPECT_EQ(m.loadMusic("missing.ogg"), -1);
    // Nothing is expected of these three calls except that they return on a track whose only load
    // failed.
    m.play();
    m.pause();
    m.stop();
}

TEST_F(Audio, NeverLoadedSoundsAndTracksPlayNothingButStillSaySo) {
    qs::LogManager::getInstance().setLogLevel(5);
    ASSERT_NE(sound("short.wav"), nullptr); // opens the device, so the mix runs
    qs::Sound s;
    qs::Music m;
    sleepMs(100);
    size_t from = logSize();
    size_t start = mixSize();
    s.play(true);
    s.pause();
    s.stop();
    s.play(true);
    m.play();
    m.pause();
    m.stop();
    m.play();
    sleepMs(300);
    EXPECT_EQ(loudBytesFrom(start), 0u);
    EXPECT_TRUE(inOrder(messagesFrom(from),
                        {"Sound::play(): Playing sound.", "Sound::play(): Playing sound.",
                         "Music::play(): Playing music.", "Music::pause(): Pausing music.",
                         "Music::stop(): Stopping music.", "Music::play(): Playing music."}));
    EXPECT_EQ(s.getSound().getBuffer(), nullptr);
    // Copying a sound that has no buffer must work and give another without one.
    EXPECT_EQ(qs::Sound(s).getSound().getBuffer(), nullptr);
    // Even a track that was never loaded hands out an `sf::Music`, and loading later fills that
    // same object.
    sf::Music* track = m.getMusic();
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->getStatus(), sf::SoundSource::Stopped);
    ASSERT_EQ(m.loadMusic("long.wav"), 0);
    EXPECT_EQ(m.getMusic(), track); // a pointer taken before the load stays good
    m.play();
    EXPECT_EQ(m.getMusic()->getStatus(), sf::SoundSource::Playing);
    m.stop();
}

TEST_F(Audio, OggFilesLoadAsSoundAndMusic) {
    sf::SoundBuffer buffer;
    ASSERT_TRUE(buffer.loadFromFile("long.wav"));
    // SFML picks the format from the file extension, so this turns the 3 s tone into an Ogg file
    // for the loads below.
    ASSERT_TRUE(buffer.saveToFile("long.ogg"));
    qs::Music* m = music("long.ogg");
    ASSERT_NE(m, nullptr);
    ASSERT_NE(sound("long.ogg"), nullptr);
    size_t before = mixSize();
    m->play();
    sleepMs(400);
    EXPECT_GT(loudBytesFrom(before), 1000u);
}

// Without any audio device: loads go as with one, the log says once that nothing is heard, and
// the audio library is never left to spin, to complain, or to outlive what it writes to.
const char* const NO_DEVICE_SOUND =
    "Sound::loadSound(): Warning! Unable to open an audio device; sounds and music are silent.";
// Both warnings share the words "audio device", so counting those words finds either one.
const char* const NO_DEVICE_MUSIC =
    "Music::loadMusic(): Warning! Unable to open an audio device; sounds and music are silent.";

// Counts lines, not occurrences: a line that holds the text twice adds 1.
int countContaining(const std::vector<std::string>& lines, const std::string& text) {
    int n = 0;
    for (const std::string& line : lines) n += line.find(text) != std::string::npos;
    return n;
}

// Fixture for loading and playing where no device can be opened; there is no mix here, so its
// tests judge by return values and the log.
class NoAudioDevice : public restest::Started {
protected:
    bool wantsNoDevice() const override { return true; }
    void SetUp() override {
        restest::Started::SetUp();
        writeWav("tone.wav", RATE);
        // Exists but cannot be decoded, a different failure from a missing file.
        writeFile("text.txt", "not a sound\n");
    }
};

TEST_F(NoAudioDevice, SoundsAndMusicLoadAsWithADeviceAndTheLogSaysSoOnce) {
    qs::LogManager::getInstance().setLogLevel(5);
    // Comes before the first good load on purpose: the log below has this error ahead of the
    // device warning.
    EXPECT_EQ(rm().loadSound("missing.wav", "gone"), -1);
    EXPECT_EQ(rm().loadSound("tone.wav", "a"), 0);
    EXPECT_EQ(rm().loadSound("text.txt", "text"), -1);
    EXPECT_EQ(rm().loadMusic("tone.wav", "m"), 0);
    EXPECT_EQ(rm().loadMusic("text.txt", "text"), -1);
    EXPECT_EQ(rm().loadMusic("tone.wav", ""), -1);
    EXPECT_EQ(rm().loadSound("tone.wav", "b"), 0);
    qs::Sound* s = rm().getSound("a");
    qs::Music* m = rm().getMusic("m");
    ASSERT_NE(s, nullptr);
    ASSERT_NE(m, nullptr);
    ASSERT_NE(rm().getSound("b"), nullptr);
    // A failed load must leave nothing behind under its label.
    EXPECT_EQ(rm().getSound("text"), nullptr);
    s->play(true);
    s->pause();
    s->stop();
    m->play();
    m->pause();
    m->stop();
    EXPECT_EQ(rm().unloadSound("a"), 0);
    EXPECT_EQ(rm().unloadMusic("m"), 0);

    const std::vector<std::string> messages = messagesFrom(0);
    // The texts must match the log letter for letter, including the lower-case "loadmusic" in one
    // of them.
    EXPECT_TRUE(
        inOrder(messages, {"RM::loadSound(): Error! Cannot load sound from file 'missing.wav'.",
                           NO_DEVICE_SOUND, "RM::loadSound(): Sound 'a' successfully loaded.",
                           "RM::loadSound(): Error! Cannot load sound from file 'text.txt'.",
                           "RM::loadMusic(): Music 'm' successfully loaded.",
                           "RM::loadmusic(): Error! Cannot load music from file 'text.txt'.",
                           "RM::loadMusic(): Error! Must provide label for music.",
                           "RM::loadSound(): Sound 'b' successfully loaded.",
                           "Sound::play(): Playing sound.", "Music::play(): Playing music.",
                           "Music::pause(): Pausing music.", "Music::stop(): Stopping music."}));
    EXPECT_EQ(countContaining(messages, "audio device"), 1);
}

TEST_F(NoAudioDevice, TheWarningNamesTheLoadThatFoundNoDevice) {
    // Music goes first here, so the warning must name `loadMusic`; the sound loaded next adds no
    // second one.
    EXPECT_EQ(rm().loadMusic("tone.wav", "m"), 0);
    EXPECT_EQ(rm().loadSound("tone.wav", "s"), 0);
    const std::vector<std::string> messages = messagesFrom(0);
    EXPECT_TRUE(inOrder(messages, {NO_DEVICE_MUSIC}));
    EXPECT_EQ(countContaining(messages, "audio device"), 1);
}

// User plus system time, with microseconds divided by 1e6. Only the difference between two calls
// is of use, as the total includes everything since the process began.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage); // every thread of the process
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs `program` in a child process, as a whole program ends: through exit, so that every static
// object is destroyed. Its standard error goes to "stderr.txt"; gives its exit status.
int runAsProgram(const std::function<int()>& program) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // `_exit` skips the destruction of static objects, and 90 stands apart from the codes the
        // program itself returns.
        if (err < 0 || dup2(err, 2) < 0) _exit(90);
        // Does not return, so the child never reaches the waiting code below.
        std::exit(program());
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    // A child ended by a signal gives 128 plus its number, as shells do: an abort, signal 6, gives
    // 134.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Loads, plays a track for a second (its share of a core into "cpu.txt"), pauses, stops, unloads
// and ends, shut down or not. Not shut down, it leaves a track of the audio library in its slot.
int playWithoutADevice(bool shut_down) {
    qstest::chooseNoAudioDevice();
    qs::LogManager& log = qs::LogManager::getInstance();
    qs::ResourceManager& rm = qs::ResourceManager::getInstance();
    // Each stage that can fail has its own exit code, from 2 to 5, so the status in the test's
    // output tells how far the program came.
    if (log.startUp() != 0 || rm.startUp() != 0) return 2;
    log.setLogLevel(1);
    writeWav("tone.wav", RATE * 2);
    if (rm.loadSound("tone.wav", "s") != 0 || rm.loadMusic("tone.wav", "m") != 0) return 3;
    qs::Sound* s = rm.getSound("s");
    qs::Music* m = rm.getMusic("m");
    s->play(true);
    m->play(true);
    // Read after loading and starting, so the share covers only the second of playing.
    const double cpu = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    sleepMs(1000);
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    // Divides by the measured time, since a sleep may last longer than asked: 0.03 s of processor
    // time over 1.5 s gives 0.02.
    writeFile("cpu.txt", std::to_string((cpuSeconds() - cpu) / wall.count()));
    m->pause();
    s->pause();
    m->play();
    m->stop();
    s->stop();
    if (rm.unloadSound("s") != 0 || rm.unloadMusic("m") != 0) return 4;
    if (!shut_down) {
        // Called for its effect, not its result: the track was just unloaded, and asking for it
        // puts an `sf::Music` in the slot that is then still there when static objects are
        // destroyed.
        m->getMusic();
        return 0;
    }
    rm.shutDown();
    // Starting again after a shut-down must work without a device too, and the second shut-down
    // comes while a track is playing.
    if (rm.startUp() != 0 || rm.loadMusic("tone.wav", "again") != 0) return 5;
    rm.getMusic("again")->play();
    rm.shutDown();
    log.shutDown();
    return 0;
}

// The parameter says whether the program shuts its managers down before it ends.
class NoAudioDeviceProgram : public ::testing::TestWithParam<bool> {};

TEST_P(NoAudioDeviceProgram, PlaysSilentlyAndEndsCleanly) {
    const int status = runAsProgram([] { return playWithoutADevice(GetParam()); });
    const std::string err = qstest::readFile("stderr.txt");
    EXPECT_EQ(status, 0) << err.substr(0, 3000);
    // Bounds what the audio library may print: a complaint repeated during playing would soon pass
    // 4096 bytes.
    EXPECT_LT(err.size(), 4096u) << err.substr(0, 3000);
    // The leading "0" keeps `std::stod` from throwing on an empty text, which then reads as 0;
    // "0.012" becomes "00.012" and keeps its value.
    const double share = std::stod("0" + qstest::readFile("cpu.txt"));
    // At most 50 ms of processor time per second; a thread spinning without a device would come
    // close to 1.
    EXPECT_LT(share, 0.05) << "share of a core while a track plays";
    const std::vector<std::string> messages = qstest::logMessages();
    EXPECT_TRUE(
        inOrder(messages, {NO_DEVICE_SOUND, "RM::loadSound(): Sound 's' successfully loaded.",
                           "RM::loadMusic(): Music 'm' successfully loaded."}));
    // Still one when the program shuts down, starts again and loads another track.
    EXPECT_EQ(countContaining(messages, "audio device"), 1);
}

INSTANTIATE_TEST_SUITE_P(Exit, NoAudioDeviceProgram, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Names the two runs by how they end, so a failure shows which case
                             // it was without decoding true or false.
                             return std::string(info.param ? "AfterShutDown" : "WithoutShutDown");
                         });

} // namespace
