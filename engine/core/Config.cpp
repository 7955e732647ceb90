/*
 * Turns the text of the configuration file into the engine's settings and reports them in the log.
 * loadConfig takes its text from the caller or from readConfig, has qs::match parse it once and
 * hands each value found to the matching setter. A key that yields no value keeps the setting it
 * had, at first the constructor's default. One shared instance holds the settings, and it is
 * loaded before the log starts, because the log's file name is among them.
 */
#include "core/Config.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/LogManager.h"
#include "core/utility.h"

namespace qs {

namespace {

// Indexed by Color value, so the order has to follow the enumeration from BLACK to WHITE: "yellow"
// is entry 3 and is stored as the Color with value 3.
const char* const COLOR_NAMES[] = {"black", "red",     "green", "yellow",
                                   "blue",  "magenta", "cyan",  "white"};

} // namespace

Config::Config()
    : window_horizontal_pixels(1024), window_vertical_pixels(768), window_horizontal_chars(80),
      window_vertical_chars(24), window_style(5), window_background_color(BLACK), frame_time(33),
      font_scale(2.0f), window_title(DEFAULT_WINDOW_TITLE), show_mouse(false), headless(false),
      font_file(DEFAULT_FONT_FILE), logfile(DEFAULT_LOG_FILE), random_seed(0), networking(false),
      quadtree_threshold(1), quadtree_depth(10), grid_width(20), grid_height(8) {}

Config& Config::getInstance() {
    static Config config;
    return config;
}

std::string Config::readConfig() const {
    const char* from_env = std::getenv("QUASSET_CONFIG");
    std::string file_name = from_env ? from_env : DEFAULT_CONFIG_FILE;
    std::ifstream in;
    // A directory opens as a stream that reads nothing; it is no configuration file either.
    std::error_code error;
    if (!std::filesystem::is_directory(file_name, error)) in.open(file_name, std::ios::binary);
    if (!in.is_open()) {
        LogManager::getInstance().writeLog(
            1, "Config::readConfig(): Cannot open Quasset configuration file '%s'.",
            file_name.c_str());
        return "";
    }
    std::string joined;
    for (std::string line; std::getline(in, line);) {
        // The file is read in binary, so a CRLF ending leaves its '\r' here. It goes first, so
        // that a blank line counts as empty in the next test.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Only a '#' in the first column starts a comment; after a space or a value it stays in
        // the text.
        if (line.empty() || line[0] == '#') continue;
        // Nothing is put between the lines: "ab" and "cd" give "abcd", so a separator the items
        // need has to stand in the file itself.
        joined += line;
    }
    return joined;
}

// Passes the stored text with each call, unlike the lookups in loadConfig, which rely on the items
// left by one earlier parse.
std::string Config::match(std::string key) const {
    return qs::match(config, key);
}

void Config::loadConfig(std::string new_config) {
    if (new_config.empty()) new_config = readConfig();
    config = new_config;
    // One parse for every key: each key is then looked up in the items it left.
    qs::match(config, "");
    // Empty text asks for a lookup in the items of the last parse, so no call of qs::match with
    // other text may come between that parse and the last key below.
    auto match = [](const char* key) { return qs::match("", key); };

    std::string value;
    auto integer = [&](const char* key, void (Config::*set)(int)) {
        value = match(key);
        if (!value.empty()) (this->*set)(leadingInt(value));
    };
    auto text = [&](const char* key, void (Config::*set)(std::string)) {
        value = match(key);
        if (!value.empty()) (this->*set)(value);
    };
    auto flag = [&](const char* key, void (Config::*set)(bool)) {
        value = match(key);
        // Only the exact text "true" sets a flag; "True" or "1" turns it off.
        if (!value.empty()) (this->*set)(value == "true");
    };

    integer("frame_time", &Config::setFrameTime);
    value = match("font_scale");
    if (!value.empty()) setFontScale(leadingFloat(value));
    integer("window_horizontal_pixels", &Config::setWindowHorizontalPixels);
    integer("window_vertical_pixels", &Config::setWindowVerticalPixels);
    integer("window_horizontal_chars", &Config::setWindowHorizontalChars);
    integer("window_vertical_chars", &Config::setWindowVerticalChars);

    value = match("window_background_color");
    if (!value.empty()) {
        bool known = false;
        for (int c = BLACK; c <= WHITE; c++) {
            if (value == COLOR_NAMES[c]) {
                setWindowBackgroundColor(static_cast<Color>(c));
                known = true;
            }
        }
        if (!known)
            LogManager::getInstance().writeLog("loadConfig(): Unsupported window color '%s'",
                                               value.c_str());
    }

    value = match("window_style");
    // The numbers are SFML's style bits: 5 is Titlebar (1) plus Close (4), and 8 is Fullscreen.
    // Other text is logged and leaves the style as it was.
    if (value == "fullscreen")
        setWindowStyle(8);
    else if (value == "default")
        setWindowStyle(5);
    else if (!value.empty())
        LogManager::getInstance().writeLog("loadConfig(): Unsupported window style '%s'",
                                           value.c_str());

    text("window_title", &Config::setWindowTitle);
    flag("show_mouse", &Config::setShowMouse);
    flag("headless", &Config::setHeadless);
    text("font_file", &Config::setFontFile);
    text("logfile", &Config::setLogfile);
    integer("random_seed", &Config::setRandomSeed);
    flag("networking", &Config::setNetworking);
    integer("grid_width", &Config::setGridWidth);
    integer("grid_height", &Config::setGridHeight);
    integer("quadtree_depth", &Config::setQuadtreeDepth);
    integer("quadtree_threshold", &Config::setQuadtreeThreshold);
}

void Config::writeToLog() const {
    const LogManager& log = LogManager::getInstance();
    auto yes_no = [](bool b) { return b ? "true" : "false"; };
    const char* dashes = "-----------------------------------";
    log.writeLog(1, "%s", dashes);
    log.writeLog(1, "Quasset configuration:");
    log.writeLog(1, "  Window horizontal pixels: %d", window_horizontal_pixels);
    log.writeLog(1, "  Window vertical pixels: %d", window_vertical_pixels);
    log.writeLog(1, "  Window horizontal characters: %d", window_horizontal_chars);
    log.writeLog(1, "  Window vertical characters: %d", window_vertical_chars);
    log.writeLog(1, "  Window background color: %d", static_cast<int>(window_background_color));
    log.writeLog(1, "  Frame time: %d", frame_time);
    // Any style but 5 is reported as fullscreen, so a further style needs its own text here.
    log.writeLog(1, "  Window style: %s", window_style == 5 ? "default" : "fullscreen");
    log.writeLog(1, "  Window title: %s", window_title.c_str());
    log.writeLog(1, "  Show mouse: %s", yes_no(show_mouse));
    log.writeLog(1, "  Headless: %s", yes_no(headless));
    log.writeLog(1, "  Font file: %s", font_file.c_str());
    log.writeLog(1, "  Log file: %s", logfile.c_str());
    log.writeLog(1, "  Random seed: %d", random_seed);
    log.writeLog(1, "  Networking: %s", yes_no(networking));
    log.writeLog(1, "  Scene graph: simple");
    log.writeLog(1, "%s", dashes);
}

} // namespace qs
