#ifndef QS_CONFIG_H
#define QS_CONFIG_H

#include <string>

#include "media/Color.h"

namespace qs {

const std::string DEFAULT_CONFIG_FILE = "qs-config.txt";
const std::string DEFAULT_LOG_FILE = "quasset.log";
const std::string DEFAULT_FONT_FILE = "qs-font.ttf";
const std::string DEFAULT_WINDOW_TITLE = "Quasset";

/// The engine's settings for the whole run, read once from the configuration file.
class Config {
public:
    static Config& getInstance();
    Config(const Config&) = delete;
    Config& operator=(const Config&) = delete;

    /// Fills the settings from configuration text; empty text reads the file.
    void loadConfig(std::string config = "");
    /// The configuration file's lines joined, comments dropped; "" when it cannot be opened.
    std::string readConfig() const;
    /// The value of `key` in the stored configuration text.
    std::string match(std::string key) const;
    /// Writes the settings block to the log at level 1.
    void writeToLog() const;

    std::string getConfig() const { return config; }
    void setConfig(std::string new_config) { config = new_config; }

    int getWindowHorizontalPixels() const { return window_horizontal_pixels; }
    void setWindowHorizontalPixels(int value) { window_horizontal_pixels = value; }
    int getWindowVerticalPixels() const { return window_vertical_pixels; }
    void setWindowVerticalPixels(int value) { window_vertical_pixels = value; }
    int getWindowHorizontalChars() const { return window_horizontal_chars; }
    void setWindowHorizontalChars(int value) { window_horizontal_chars = value; }
    int getWindowVerticalChars() const { return window_vertical_chars; }
    void setWindowVerticalChars(int value) { window_vertical_chars = value; }
    int getWindowStyle() const { return window_style; }
    void setWindowStyle(int value) { window_style = value; }
    Color getWindowBackgroundColor() const { return window_background_color; }
    void setWindowBackgroundColor(Color value) { window_background_color = value; }
    int getFrameTime() const { return frame_time; }
    void setFrameTime(int value) { frame_time = value; }
    float getFontScale() const { return font_scale; }
    void setFontScale(float value) { font_scale = value; }
    std::string getWindowTitle() const { return window_title; }
    void setWindowTitle(std::string value) { window_title = value; }
    bool getShowMouse() const { return show_mouse; }
    void setShowMouse(bool value) { show_mouse = value; }
    bool getHeadless() const { return headless; }
    void setHeadless(bool value) { headless = value; }
    std::string getFontFile() const { return font_file; }
    void setFontFile(std::string value) { font_file = value; }
    std::string getLogfile() const { return logfile; }
    void setLogfile(std::string value) { logfile = value; }
    int getRandomSeed() const { return random_seed; }
    void setRandomSeed(int value) { random_seed = value; }
    bool getNetworking() const { return networking; }
    void setNetworking(bool value) { networking = value; }
    int getQuadtreeThreshold() const { return quadtree_threshold; }
    void setQuadtreeThreshold(int value) { quadtree_threshold = value; }
    int getQuadtreeDepth() const { return quadtree_depth; }
    void setQuadtreeDepth(int value) { quadtree_depth = value; }
    int getGridWidth() const { return grid_width; }
    void setGridWidth(int value) { grid_width = value; }
    int getGridHeight() const { return grid_height; }
    void setGridHeight(int value) { grid_height = value; }

private:
    Config();

    std::string config;            ///< the joined configuration text last loaded
    int window_horizontal_pixels;  ///< window width in pixels
    int window_vertical_pixels;    ///< window height in pixels
    int window_horizontal_chars;   ///< window width in cells
    int window_vertical_chars;     ///< window height in cells
    int window_style;              ///< 5 titled with a close button, 8 full screen
    Color window_background_color; ///< window background colour
    int frame_time;                ///< milliseconds per game-loop step
    float font_scale;              ///< glyph size as a factor of the cell size
    std::string window_title;      ///< window title
    bool show_mouse;               ///< show the mouse cursor
    bool headless;                 ///< run without a window or input
    std::string font_file;         ///< font of the cells
    std::string logfile;           ///< log file name
    int random_seed;               ///< 0 seeds from the time, -1 leaves the generator alone
    bool networking;               ///< start the network manager
    int quadtree_threshold;        ///< stored only
    int quadtree_depth;            ///< stored only
    int grid_width;                ///< stored only
    int grid_height;               ///< stored only
};

} // namespace qs

#endif
