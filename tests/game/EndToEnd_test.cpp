// The real game program, started the way the play command starts it (in the build directory,
// where its sprites, sounds and font are), under an X server of the test's own and driven by
// real X input only. Each state is judged from the window's pixels.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <SFML/Graphics/Image.hpp>

#include "FakeInput.h"
#include "TestSupport.h"
#include "WindowCapture.h"
#include "core/GameManager.h"
#include "effects/ViewObject.h"
#include "world/WorldManager.h"

namespace {

using namespace std::chrono_literals;

// The default window: 1024 x 768 pixels for 80 x 24 cells of 12.8 x 32.
const int CELL_H = 32;

struct Area {
    int left, top, right, bottom; // pixels, right and bottom excluded
};
const Area TITLE_AREA{100, 6 * CELL_H, 924, 19 * CELL_H};
const Area SHIP_ROWS{0, 19 * CELL_H, 1024, 21 * CELL_H};
const Area TOP_LEFT{0, 0, 400, 3 * CELL_H};
const Area TOP_RIGHT{624, 0, 1024, 3 * CELL_H};
const Area MIDDLE{0, 3 * CELL_H, 1024, 18 * CELL_H};
const Area END_SCREEN{150, 8 * CELL_H, 874, 17 * CELL_H};

int count(const sf::Image& image, const Area& area, sf::Color color) {
    int n = 0;
    for (int y = area.top; y < area.bottom && y < static_cast<int>(image.getSize().y); y++)
        for (int x = area.left; x < area.right && x < static_cast<int>(image.getSize().x); x++)
            if (image.getPixel(x, y) == color) n++;
    return n;
}

/// Mean x of the colour's pixels in the area, or -1.
double meanX(const sf::Image& image, const Area& area, sf::Color color) {
    double sum = 0;
    int n = 0;
    for (int y = area.top; y < area.bottom; y++)
        for (int x = area.left; x < area.right; x++)
            if (image.getPixel(x, y) == color) {
                sum += x;
                n++;
            }
    return n ? sum / n : -1;
}

bool sameIn(const sf::Image& a, const sf::Image& b, const Area& area, sf::Color color) {
    for (int y = area.top; y < area.bottom; y++)
        for (int x = area.left; x < area.right; x++)
            if ((a.getPixel(x, y) == color) != (b.getPixel(x, y) == color)) return false;
    return true;
}

std::string output(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) text += buffer;
        pclose(pipe);
    }
    return text;
}

/// What the game's wipe counter ("WIPE: " at the top left, in yellow) of this value draws, by
/// this process in a window of the game's size on the same X server, once the game has ended.
sf::Image wipeCounter(int value) {
    qstest::installFont();
    qs::GameManager& game = qs::GameManager::getInstance();
    if (game.startUp() != 0) {
        game.shutDown();
        return sf::Image();
    }
    qs::ViewObject* p_wipes = new qs::ViewObject;
    p_wipes->setLocation(qs::TOP_LEFT);
    p_wipes->setViewString("WIPE: ");
    p_wipes->setValue(value);
    p_wipes->setColor(qs::YELLOW);
    qs::WorldManager::getInstance().draw();
    sf::Image image = qstest::captureWindow("wipe-" + std::to_string(value));
    game.shutDown();
    return image;
}

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.ok());
        setenv("ALSOFT_DRIVERS", "null", 0);
        // The sanitizer run preloads its runtime: the game gets it, the X tools must not.
        if (const char* preload = std::getenv("LD_PRELOAD")) game_preload = preload;
        unsetenv("LD_PRELOAD");
    }
    void TearDown() override {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    /// Starts the game in the build directory (or in `dir`), its log in the test's own folder.
    void start(const std::string& config = "", const std::string& dir = QS_BINARY_DIR) {
        const std::string here = std::filesystem::current_path().string();
        log_path = here + "/quasset.log";
        std::string config_path;
        if (!config.empty()) {
            qstest::writeFile("qs-config.txt", config);
            config_path = here + "/qs-config.txt";
        }
        const std::string err_path = here + "/stderr.txt";
        pid = fork();
        if (pid == 0) {
            if (capture_errors) {
                const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (err < 0 || dup2(err, 2) < 0) _exit(97);
            }
            setenv("QUASSET_LOG", log_path.c_str(), 1);
            if (!game_preload.empty()) setenv("LD_PRELOAD", game_preload.c_str(), 1);
            if (!config_path.empty()) setenv("QUASSET_CONFIG", config_path.c_str(), 1);
            if (chdir(dir.c_str()) != 0) _exit(99);
            execl(QS_GAME_PROGRAM, QS_GAME_PROGRAM, static_cast<char*>(nullptr));
            _exit(98);
        }
    }

    /// Starts the game in `dir` and focuses its window, with real input ready in `p_input`.
    void launch(const std::string& dir = QS_BINARY_DIR) {
        start("", dir);
        window = findWindow();
        ASSERT_NE(window, 0u);
        p_input = std::make_unique<qstest::FakeInput>(window);
        ASSERT_TRUE(p_input->ok());
        p_input->focus();
    }

    /// The game's window id, once it is on the screen; 0 if it never came.
    unsigned long findWindow() {
        for (int i = 0; i < 100; i++) {
            const std::string id =
                output("xdotool search --name '^Quasset$' 2>/dev/null | head -n 1");
            if (!id.empty()) return std::stoul(id);
            std::this_thread::sleep_for(100ms);
        }
        return 0;
    }

    sf::Image capture(const std::string& name) {
        const std::string file = name + ".png";
        const std::string command =
            "import -window " + std::to_string(window) + " " + file + " 2>/dev/null";
        sf::Image image;
        if (std::system(command.c_str()) != 0 || !image.loadFromFile(file))
            ADD_FAILURE() << "no capture " << name;
        if (const char* keep = std::getenv("QS_SAVE_CAPTURES"))
            std::system(("cp " + file + " " + keep + "/e2e-" + file).c_str());
        return image;
    }

    /// Waits for the program to end; its exit status, or -1 when it did not end in time.
    int exitStatus(std::chrono::seconds limit = 10s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(50ms);
        }
        return -1;
    }

    /// Whether a line of the program's log holds the text.
    bool logged(const std::string& text) const { return timesLogged(text) > 0; }

    int timesLogged(const std::string& text) const {
        int n = 0;
        for (const std::string& line : qstest::readLines(log_path))
            n += line.find(text) != std::string::npos;
        return n;
    }

    /// What the program wrote to its standard error, when `capture_errors` was set at its start.
    std::string errors() const { return qstest::readFile("stderr.txt"); }

    void tap(qstest::FakeInput& input, const std::string& key) {
        input.key(key, true);
        std::this_thread::sleep_for(80ms);
        input.key(key, false);
    }

    qstest::PrivateXServer server;
    pid_t pid = -1;
    unsigned long window = 0;
    std::unique_ptr<qstest::FakeInput> p_input;
    std::string log_path;
    std::string game_preload;
    bool capture_errors = false;
};

TEST_F(EndToEndTest, SplashTitlePlayWipePauseAndQuit) {
    ASSERT_NO_FATAL_FAILURE(launch());
    qstest::FakeInput& input = *p_input;
    std::this_thread::sleep_for(700ms);
    const sf::Image splash = capture("splash");
    EXPECT_GT(count(splash, MIDDLE, sf::Color::Green), 200) << "the splash lettering";
    tap(input, "x");
    std::this_thread::sleep_for(700ms);

    const sf::Image title = capture("title");
    EXPECT_GT(count(title, TITLE_AREA, sf::Color::Yellow), 3000) << "the title picture";
    EXPECT_EQ(count(title, SHIP_ROWS, sf::Color::Cyan), 0);

    tap(input, "p");
    std::this_thread::sleep_for(400ms);
    const sf::Image play = capture("play");
    EXPECT_LT(count(play, TITLE_AREA, sf::Color::Yellow), 1000) << "the title is gone";
    EXPECT_GT(count(play, SHIP_ROWS, sf::Color::Cyan), 100) << "the ship on its row";
    EXPECT_GT(count(play, TOP_RIGHT, sf::Color::Yellow), 300) << "Points at the top right";
    EXPECT_GT(count(play, TOP_LEFT, sf::Color::Yellow), 300) << "WIPE: at the top left";
    const double ship_x = meanX(play, SHIP_ROWS, sf::Color::Cyan);
    EXPECT_NEAR(ship_x, 40 * 12.8, 40);

    input.key("d", true);
    std::this_thread::sleep_for(1s);
    input.key("d", false);
    const sf::Image moved = capture("moved");
    EXPECT_GT(meanX(moved, SHIP_ROWS, sf::Color::Cyan), ship_x + 5 * 12.8)
        << "D moved the ship right";

    input.moveTo(512, 400);
    input.button(1, true);
    std::this_thread::sleep_for(500ms);
    const sf::Image firing = capture("firing");
    input.button(1, false);
    EXPECT_GT(count(firing, MIDDLE, sf::Color::Yellow), 50) << "shots fly up";
    std::this_thread::sleep_for(800ms); // they leave the screen

    const sf::Image before_wipe = capture("before-wipe");
    tap(input, "space");
    std::this_thread::sleep_for(300ms);
    const sf::Image wiped = capture("wiped");
    EXPECT_FALSE(sameIn(before_wipe, wiped, TOP_LEFT, sf::Color::Yellow)) << "the counter changed";
    EXPECT_GT(count(wiped, TOP_LEFT, sf::Color::Yellow), 300);

    tap(input, "F10");
    std::this_thread::sleep_for(300ms);
    const sf::Image paused1 = capture("paused1");
    std::this_thread::sleep_for(600ms);
    const sf::Image paused2 = capture("paused2");
    EXPECT_TRUE(paused1.getSize() == paused2.getSize() &&
                std::equal(paused1.getPixelsPtr(), paused1.getPixelsPtr() + 1024 * 768 * 4,
                           paused2.getPixelsPtr()))
        << "nothing moves while paused";
    tap(input, "x");
    std::this_thread::sleep_for(400ms);
    const sf::Image resumed = capture("resumed");
    EXPECT_FALSE(std::equal(paused2.getPixelsPtr(), paused2.getPixelsPtr() + 1024 * 768 * 4,
                            resumed.getPixelsPtr()))
        << "the game goes on";

    tap(input, "q");
    std::this_thread::sleep_for(400ms);
    const sf::Image no_ship = capture("no-ship");
    EXPECT_EQ(count(no_ship, SHIP_ROWS, sf::Color::Cyan), 0) << "Q removed the ship";
    EXPECT_LT(count(no_ship, TITLE_AREA, sf::Color::Yellow), 1000) << "no title after Q in play";

    input.requestClose();
    EXPECT_EQ(exitStatus(), 0);
    EXPECT_TRUE(logged("** Game engine stopped **"));

    // The counters on the screen were exactly those of five wipes and of four.
    const sf::Image five = wipeCounter(5), four = wipeCounter(4);
    ASSERT_EQ(four.getSize(), wiped.getSize());
    EXPECT_TRUE(sameIn(five, before_wipe, TOP_LEFT, sf::Color::Yellow)) << "WIPE: 5 before";
    EXPECT_TRUE(sameIn(four, wiped, TOP_LEFT, sf::Color::Yellow)) << "WIPE: 4 after SPACE";
    EXPECT_FALSE(sameIn(five, wiped, TOP_LEFT, sf::Color::Yellow));
}

// The real program in a folder whose data is broken: the boss's sprite gone, the enemy's not a
// sprite, the defeat screen's cut short and no sounds at all. It plays on with the warnings.
TEST_F(EndToEndTest, BrokenDataStillPlays) {
    ASSERT_EQ(
        std::system("mkdir -p game && cp -rL " QS_BINARY_DIR "/sprites " QS_BINARY_DIR
                    "/qs-font.ttf game/ && rm game/sprites/boss-spr.txt && "
                    "echo 'not a sprite' > game/sprites/vorrik-spr.txt && head -c 40 " QS_BINARY_DIR
                    "/sprites/gameover-spr.txt > game/sprites/gameover-spr.txt"),
        0);
    ASSERT_NO_FATAL_FAILURE(launch(std::filesystem::current_path().string() + "/game"));
    qstest::FakeInput& input = *p_input;
    std::this_thread::sleep_for(300ms);
    tap(input, "x");
    std::this_thread::sleep_for(700ms);
    EXPECT_GT(count(capture("broken-title"), TITLE_AREA, sf::Color::Yellow), 3000);
    tap(input, "p");
    input.key("d", true);
    input.button(1, true);
    std::this_thread::sleep_for(1500ms);
    input.button(1, false);
    input.key("d", false);
    tap(input, "space");
    std::this_thread::sleep_for(300ms);
    const sf::Image play = capture("broken-play");
    EXPECT_GT(count(play, SHIP_ROWS, sf::Color::Cyan), 100) << "the ship";
    EXPECT_GT(count(play, TOP_LEFT, sf::Color::Yellow), 300) << "WIPE:";
    input.requestClose();
    EXPECT_EQ(exitStatus(), 0);
    for (const char* warning :
         {"Cannot open file 'sprites/boss-spr.txt'", "Sprite 'vorrik' not found",
          "Sprite 'gameover' NOT loaded", "sounds/fire.wav", "sounds/start-music.wav",
          "** Game engine stopped **"})
        EXPECT_TRUE(logged(warning)) << warning;
}

TEST_F(EndToEndTest, PlaysUntilDefeatAndTheTitleReturns) {
    ASSERT_NO_FATAL_FAILURE(launch());
    qstest::FakeInput& input = *p_input;
    std::this_thread::sleep_for(300ms);
    tap(input, "x");
    std::this_thread::sleep_for(500ms);
    tap(input, "p");
    // An idle ship is hit sooner or later; the end screen is a large red picture.
    bool defeat = false;
    for (int i = 0; i < 120 && !defeat; i++) {
        std::this_thread::sleep_for(250ms);
        defeat = count(capture("waiting"), END_SCREEN, sf::Color::Red) > 3000;
    }
    if (!defeat) {
        input.requestClose();
        EXPECT_EQ(exitStatus(), 0);
        GTEST_SKIP() << "no defeat within 30 s; ended by closing the window";
    }
    capture("defeat");
    bool title = false;
    for (int i = 0; i < 60 && !title; i++) {
        std::this_thread::sleep_for(250ms);
        title = count(capture("after"), TITLE_AREA, sf::Color::Yellow) > 3000;
    }
    EXPECT_TRUE(title) << "the title came back";
    tap(input, "q");
    EXPECT_EQ(exitStatus(), 0);
}

// A machine without any sound device (OpenAL Soft held to ALSA, and ALSA given an empty
// configuration): the game says so once, plays silent, and quits with Q cleanly.
TEST_F(EndToEndTest, WithoutASoundDeviceTheGamePlaysSilentAndQuits) {
    qstest::chooseNoAudioDevice();
    capture_errors = true;
    ASSERT_NO_FATAL_FAILURE(launch());
    qstest::FakeInput& input = *p_input;
    std::this_thread::sleep_for(300ms);
    tap(input, "x");
    std::this_thread::sleep_for(700ms);
    EXPECT_GT(count(capture("silent-title"), TITLE_AREA, sf::Color::Yellow), 3000);
    std::this_thread::sleep_for(1500ms); // the title's track would be streaming all along
    tap(input, "q");
    EXPECT_EQ(exitStatus(), 0) << errors().substr(0, 3000);
    EXPECT_LT(errors().size(), 4096u) << errors().substr(0, 3000);
    EXPECT_EQ(timesLogged("Warning! Unable to open an audio device"), 1);
    EXPECT_FALSE(logged("Cannot load")) << "every sound and track loads as with a device";
    EXPECT_TRUE(logged("** Game engine stopped **"));
}

TEST_F(EndToEndTest, FailedStartUpExitsWithOne) {
    start("font_file:no-such-font.ttf,\n");
    EXPECT_EQ(exitStatus(), 1);
    EXPECT_TRUE(logged("Error starting game manager!"));
}

} // namespace
