/*
 * Checks how configuration text becomes settings, and how settings are dumped to the log. Many
 * cases write qs-config.txt through loadFile and read the values back from the one Config
 * instance; others pass text directly or name a file in QUASSET_CONFIG. Error cases capture
 * stderr, starting before the call that should complain. Since the instance is shared, the table
 * and switch loops put in known values before each check.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

#include "TestSupport.h"
#include "core/Config.h"
#include "core/LogManager.h"

namespace {

using qstest::writeFile;

qs::Config& loadFile(const std::string& content) {
    writeFile("qs-config.txt", content);
    qs::Config& config = qs::Config::getInstance();
    config.loadConfig("");
    return config;
}

// No file is written first, so the values come from the built-in defaults. Later tests reuse some
// of them, such as 33, 2.0 and "Quasset", to show that a key was not applied.
TEST(Config, DefaultsWithoutFile) {
    qs::Config& config = qs::Config::getInstance();
    config.loadConfig("");
    EXPECT_EQ(config.getWindowHorizontalPixels(), 1024);
    EXPECT_EQ(config.getWindowVerticalPixels(), 768);
    EXPECT_EQ(config.getWindowHorizontalChars(), 80);
    EXPECT_EQ(config.getWindowVerticalChars(), 24);
    EXPECT_EQ(config.getWindowStyle(), 5);
    EXPECT_EQ(config.getWindowBackgroundColor(), qs::BLACK);
    EXPECT_EQ(config.getFrameTime(), 33);
    EXPECT_FLOAT_EQ(config.getFontScale(), 2.0f);
    EXPECT_EQ(config.getWindowTitle(), "Quasset");
    EXPECT_FALSE(config.getShowMouse());
    EXPECT_FALSE(config.getHeadless());
    EXPECT_EQ(config.getFontFile(), "qs-font.ttf");
    EXPECT_EQ(config.getLogfile(), "quasset.log");
    EXPECT_EQ(config.getRandomSeed(), 0);
    EXPECT_FALSE(config.getNetworking());
    EXPECT_EQ(config.getQuadtreeThreshold(), 1);
    EXPECT_EQ(config.getQuadtreeDepth(), 10);
    EXPECT_EQ(config.getGridWidth(), 20);
    EXPECT_EQ(config.getGridHeight(), 8);
    EXPECT_EQ(config.getConfig(), "");
}

TEST(Config, EveryKeyAndConversion) {
    // Each value differs from its default, so a key that is ignored shows up. Conversions are
    // mixed in: "20ms" becomes 20, "1.5e0x" becomes 1.5, "fullscreen" becomes 8 and " My Game "
    // loses its spaces.
    qs::Config& config =
        loadFile("# a comment line\n"
                 "window_horizontal_pixels:800,window_vertical_pixels:600,\n"
                 "window_horizontal_chars:100,window_vertical_chars:30,\n"
                 "\n"
                 "window_style:fullscreen,window_background_color:yellow,\n"
                 "frame_time:20ms,font_scale:1.5e0x,window_title: My Game ,\n"
                 "show_mouse:true,headless:true,font_file:f.ttf,\n"
                 "logfile:x.log,random_seed:-1,networking:true,\n"
                 "grid_width:3,grid_height:4,quadtree_depth:5,quadtree_threshold:6,\n");
    EXPECT_EQ(config.getWindowHorizontalPixels(), 800);
    EXPECT_EQ(config.getWindowVerticalPixels(), 600);
    EXPECT_EQ(config.getWindowHorizontalChars(), 100);
    EXPECT_EQ(config.getWindowVerticalChars(), 30);
    EXPECT_EQ(config.getWindowStyle(), 8);
    EXPECT_EQ(config.getWindowBackgroundColor(), qs::YELLOW);
    EXPECT_EQ(config.getFrameTime(), 20);
    EXPECT_FLOAT_EQ(config.getFontScale(), 1.5f);
    EXPECT_EQ(config.getWindowTitle(), "MyGame");
    EXPECT_TRUE(config.getShowMouse());
    EXPECT_TRUE(config.getHeadless());
    EXPECT_EQ(config.getFontFile(), "f.ttf");
    EXPECT_EQ(config.getLogfile(), "x.log");
    EXPECT_EQ(config.getRandomSeed(), -1);
    EXPECT_TRUE(config.getNetworking());
    EXPECT_EQ(config.getGridWidth(), 3);
    EXPECT_EQ(config.getGridHeight(), 4);
    EXPECT_EQ(config.getQuadtreeDepth(), 5);
    EXPECT_EQ(config.getQuadtreeThreshold(), 6);
    EXPECT_EQ(config.match("logfile"), "x.log");
}

// Pairs are separated by commas, not line ends. In the first case the value runs on to the next
// colon, "20font_scale", which converts to 20 and leaves font_scale at 2.0. Later cases show that
// the first of two equal keys wins, text without digits converts to 0, and an empty value changes
// nothing.
TEST(Config, JoinedLinesAndComments) {
    struct Case {
        const char* file;
        int frame_time;
        float font_scale;
        const char* title;
    } cases[] = {
        // No final comma: the first value swallows the next line's key.
        {"frame_time:20\nfont_scale:1.5,\n", 20, 2.0f, "Quasset"},
        // Only a '#' in the first column starts a comment.
        {"frame_time:21,\n  # note\nwindow_title:T,\n", 21, 2.0f, "Quasset"},
        {"frame_time:22,\r\nwindow_title:T,\r\n", 22, 2.0f, "T"},
        {"frame_time:23,frame_time:40,", 23, 2.0f, "Quasset"},
        {"frame_time:abc,", 0, 2.0f, "Quasset"},
        {"frame_time:,window_title: ,", 33, 2.0f, "Quasset"},
        {"window_title:no final newline", 33, 2.0f, "nofinalnewline"},
    };
    for (const Case& c : cases) {
        qs::Config& config = qs::Config::getInstance();
        // T from the third case could otherwise still be in the title when the fourth expects
        // "Quasset".
        config.setFrameTime(33);
        config.setFontScale(2.0f);
        config.setWindowTitle("Quasset");
        loadFile(c.file);
        EXPECT_EQ(config.getFrameTime(), c.frame_time) << c.file;
        EXPECT_FLOAT_EQ(config.getFontScale(), c.font_scale) << c.file;
        EXPECT_EQ(config.getWindowTitle(), c.title) << c.file;
    }
}

TEST(Config, ValueEndsAtSecondColon) {
    // The C++ literal holds a single backslash. The value stops at the colon after the drive
    // letter, so one letter is left.
    EXPECT_EQ(loadFile("logfile:C:\\game.log,").getLogfile(), "C");
}

TEST(Config, SwitchesAreTrueOnlyForTrue) {
    for (const char* value : {"True", "1", "yes", "TRUE"}) {
        // Switching it on first makes the false below a result of the load, not a default that was
        // never touched.
        qs::Config& config = loadFile(std::string("headless:true,"));
        ASSERT_TRUE(config.getHeadless());
        loadFile(std::string("headless:") + value + ",");
        EXPECT_FALSE(config.getHeadless()) << value;
    }
}

TEST(Config, UnsupportedColorAndStyleKeepDefaults) {
    testing::internal::CaptureStderr();
    // Names are matched with case: "yellow" is accepted in EveryKeyAndConversion, "Yellow" is not.
    // A rejected name is reported and the setting keeps its earlier value.
    qs::Config& config = loadFile("window_background_color:Yellow,window_style:huge,");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(config.getWindowBackgroundColor(), qs::BLACK);
    EXPECT_EQ(config.getWindowStyle(), 5);
    EXPECT_NE(err.find("loadConfig(): Unsupported window color 'Yellow'\n"), std::string::npos)
        << err;
    EXPECT_NE(err.find("loadConfig(): Unsupported window style 'huge'\n"), std::string::npos)
        << err;
}

TEST(Config, EnvironmentNamesTheFile) {
    // Both files exist with different values, so 12 can come only from the file the variable
    // names.
    writeFile("other.txt", "frame_time:12,");
    writeFile("qs-config.txt", "frame_time:99,");
    setenv("QUASSET_CONFIG", "other.txt", 1);
    qs::Config::getInstance().loadConfig("");
    EXPECT_EQ(qs::Config::getInstance().getFrameTime(), 12);

    // A named file that is missing gives empty text; qs-config.txt, still present, is not used
    // instead.
    setenv("QUASSET_CONFIG", "missing.txt", 1);
    qs::LogManager::getInstance().setLogLevel(1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(qs::Config::getInstance().readConfig(), "");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(
        err.find("Config::readConfig(): Cannot open Quasset configuration file 'missing.txt'."),
        std::string::npos)
        << err;
}

TEST(Config, EnvironmentNamingADirectoryCannotOpen) {
    // On Linux a directory can be opened for reading and fails only at the read, so it needs its
    // own check beside the missing file.
    ASSERT_EQ(mkdir("settings", 0755), 0);
    setenv("QUASSET_CONFIG", "settings", 1);
    qs::LogManager::getInstance().setLogLevel(1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(qs::Config::getInstance().readConfig(), "");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Config::readConfig(): Cannot open Quasset configuration file 'settings'."),
              std::string::npos)
        << err;
}

TEST(Config, TheTextIsParsedOnceForAllKeys) {
    // The level is raised so that match() logs its split of the text, and each such line counts as
    // one parse.
    qs::LogManager::getInstance().setLogLevel(25);
    testing::internal::CaptureStderr();
    qs::Config::getInstance().loadConfig("frame_time:20,window_title:T,grid_height:3,");
    std::string err = testing::internal::GetCapturedStderr();
    qs::LogManager::getInstance().setLogLevel(0);
    int parses = 0;
    for (std::size_t at = 0;
         (at = err.find("match(): number of elements allocated is 4", at)) != std::string::npos;
         at++)
        parses++;
    EXPECT_EQ(parses, 1);
    qs::Config& config = qs::Config::getInstance();
    EXPECT_EQ(config.getFrameTime(), 20);
    EXPECT_EQ(config.getWindowTitle(), "T");
    EXPECT_EQ(config.getGridHeight(), 3);
    // Capture has ended by now, so this lookup cannot add to the count.
    EXPECT_EQ(config.match("window_title"), "T");
}

TEST(Config, AnyFileLoadsWithoutCrash) {
    std::string binary;
    // 37 is odd, so i * 37 % 256 runs through all 256 byte values, 16 times over 4096 characters.
    for (int i = 0; i < 4096; i++) binary += static_cast<char>(i * 37 % 256);
    std::string long_line(1 << 20, 'x');
    // The explicit length 14 keeps the leading NUL, which would otherwise end the string at once.
    // Text after it is not applied: the final check still sees the 1 from the case before.
    for (const std::string& content :
         {binary, long_line, long_line + ":" + long_line + ",", std::string(),
          std::string("\n\n\n"), std::string(":::,,,:,"), std::string("frame_time:1"),
          std::string("\0frame_time:5,", 14)}) {
        loadFile(content);
    }
    EXPECT_EQ(qs::Config::getInstance().getFrameTime(), 1);
}

TEST(Config, SettingsDumpWithoutFile) {
    qs::Config& config = qs::Config::getInstance();
    config.loadConfig("");
    qs::LogManager& log = qs::LogManager::getInstance();
    ASSERT_EQ(log.startUp(), 0);
    // At the starting log level this writes nothing. The "--" marker proves it, being the first
    // message in the expected list.
    config.writeToLog();
    log.writeLog("--");
    log.setLogLevel(1);
    config.writeToLog();
    log.shutDown();
    const std::string dashes(35, '-');
    EXPECT_EQ(
        qstest::logMessages(),
        (std::vector<std::string>{
            "--", dashes, "Quasset configuration:", "  Window horizontal pixels: 1024",
            "  Window vertical pixels: 768", "  Window horizontal characters: 80",
            "  Window vertical characters: 24", "  Window background color: 0", "  Frame time: 33",
            "  Window style: default", "  Window title: Quasset", "  Show mouse: false",
            "  Headless: false", "  Font file: qs-font.ttf", "  Log file: quasset.log",
            "  Random seed: 0", "  Networking: false", "  Scene graph: simple", dashes}))
        << "level 1 only";
}

TEST(Config, StyleTextInTheDump) {
    struct Case {
        int style;
        const char* text;
    } cases[] = {{5, "  Window style: default"},
                 {8, "  Window style: fullscreen"},
                 {7, "  Window style: fullscreen"}};
    qs::LogManager& log = qs::LogManager::getInstance();
    ASSERT_EQ(log.startUp(), 0);
    log.setLogLevel(1);
    // 5 is the only style here shown as default; 7 and 8 both read as fullscreen.
    for (const Case& c : cases) {
        qs::Config::getInstance().setWindowStyle(c.style);
        qs::Config::getInstance().writeToLog();
    }
    log.shutDown();
    std::vector<std::string> styles;
    // rfind with position 0 matches only at the start of the line.
    for (const std::string& line : qstest::logMessages())
        if (line.rfind("  Window style: ", 0) == 0) styles.push_back(line);
    ASSERT_EQ(styles.size(), 3u);
    for (int i = 0; i < 3; i++) EXPECT_EQ(styles[i], cases[i].text) << cases[i].style;
}

TEST(Config, TextGivenDirectly) {
    // Text passed in is used as it stands, and getConfig returns it unchanged.
    qs::Config& config = qs::Config::getInstance();
    config.loadConfig("frame_time:7,");
    EXPECT_EQ(config.getFrameTime(), 7);
    EXPECT_EQ(config.getConfig(), "frame_time:7,");
}

} // namespace
