#include "media/DisplayManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Window/Context.hpp>
#include <SFML/Window/GlResource.hpp>

#include "core/Config.h"
#include "core/LogManager.h"
#include "media/Frame.h"
#include "world/geometry.h"

namespace qs {

namespace {

// The X protocol carries window sides and coordinates in 16 bits, signed for coordinates.
const int X_LARGEST_SIDE = 32767;

// What the graphics driver takes, asked with the context SFML shares among its resources.
class DriverLimits : sf::GlResource {
public:
    // The largest texture side; the font's glyph page is one texture.
    int texture = 0;
    // The largest window side the driver draws to: its viewport, render buffer and texture
    // sides (the window's contents are read back as a texture).
    int window = 0;

    DriverLimits() {
        TransientContextLock lock;
        using GetIntegerv = void (*)(unsigned int, int*);
        auto get = reinterpret_cast<GetIntegerv>(sf::Context::getFunction("glGetIntegerv"));
        if (!get) {
            // Limits unknown: the X protocol bounds the window, and glyph pages stay at a side
            // every current driver takes.
            texture = 1024;
            window = X_LARGEST_SIDE;
            return;
        }
        const unsigned int MAX_TEXTURE_SIZE = 0x0D33, MAX_VIEWPORT_DIMS = 0x0D3A,
                           MAX_RENDERBUFFER_SIZE = 0x84E8;
        int viewport[2] = {0, 0}, renderbuffer = 0;
        get(MAX_TEXTURE_SIZE, &texture);
        get(MAX_VIEWPORT_DIMS, viewport);
        get(MAX_RENDERBUFFER_SIZE, &renderbuffer);
        window = std::min({texture, viewport[0], viewport[1], X_LARGEST_SIDE});
        // Drivers without render buffers report none.
        if (renderbuffer > 0) window = std::min(window, renderbuffer);
    }
};

} // namespace

DisplayManager::DisplayManager()
    : p_window(nullptr), window_horizontal_pixels(0), window_vertical_pixels(0),
      window_horizontal_chars(0), window_vertical_chars(0), p_rectangle(nullptr),
      window_background_color(sf::Color::Black), p_text(nullptr), shake_duration(0),
      shake_scale_x(0), shake_scale_y(0), shake_offset_x(0), shake_offset_y(0), character_size(0),
      cell_by_cell(false), grid_enabled(true), grid_wanted(false), frame_shown(false),
      grid_asked(false), frame_cells(0), grid_open(false), gl_flush(nullptr) {
    setType("DisplayManager");
}

DisplayManager::~DisplayManager() {
    freeObjects();
}

DisplayManager& DisplayManager::getInstance() {
    static DisplayManager instance;
    return instance;
}

void DisplayManager::freeObjects() {
    batch.clear();
    grid.clear();
    grid_wanted = false;
    grid_open = false;
    gl_flush = nullptr;
    // The font's pages are textures: release them while the window's context still exists.
    font = sf::Font();
    if (p_window) {
        p_window->close();
        delete p_window;
        p_window = nullptr;
    }
    delete p_text;
    p_text = nullptr;
    delete p_rectangle;
    p_rectangle = nullptr;
}

int DisplayManager::startUp() {
    LogManager& log = LogManager::getInstance();
    if (isStarted()) {
        log.writeLog("%s::startup(): Warning! %s already started.", getType().c_str(),
                     getType().c_str());
        return -1;
    }
    const Config& config = Config::getInstance();
    window_horizontal_pixels = config.getWindowHorizontalPixels();
    window_vertical_pixels = config.getWindowVerticalPixels();
    window_horizontal_chars = config.getWindowHorizontalChars();
    window_vertical_chars = config.getWindowVerticalChars();
    // Without a cell on each axis the cell size is infinite or negative, and nothing can be
    // placed.
    if (window_horizontal_chars <= 0 || window_vertical_chars <= 0) {
        log.writeLog("DisplayManager::startUp(): Window of (%d, %d) cells: both counts must be "
                     "1 or more.",
                     window_horizontal_chars, window_vertical_chars);
        return -1;
    }

    if (config.getHeadless()) {
        log.writeLog(1, "DisplayManager::startUp(): not doing graphics since in headless mode.");
        Manager::startUp();
        log.writeLog(5, "DisplayManager::startUp(): successfully started.");
        return 0;
    }

    // What a failed start-up left behind is replaced, not leaked.
    freeObjects();

    sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    log.writeLog(5, "DisplayManager::startUp(): window resolution (%d, %d) pixels.",
                 static_cast<int>(desktop.width), static_cast<int>(desktop.height));

    // Sizes beyond what the X server and the driver take hang in the window's creation, end the
    // program through Xlib's error handler or at the first swap; a size of 0 or less would
    // reach the X server as a huge unsigned one.
    DriverLimits limits;
    if (window_horizontal_pixels > limits.window || window_vertical_pixels > limits.window)
        log.writeLog("DisplayManager::startUp(): Window of (%d, %d) pixels is larger than the "
                     "graphics driver takes (%d on each side).",
                     window_horizontal_pixels, window_vertical_pixels, limits.window);
    else if (window_horizontal_pixels > 0 && window_vertical_pixels > 0) {
        sf::VideoMode mode(static_cast<unsigned int>(window_horizontal_pixels),
                           static_cast<unsigned int>(window_vertical_pixels), 32);
        p_window = new (std::nothrow) sf::RenderWindow(
            mode, config.getWindowTitle(), static_cast<sf::Uint32>(config.getWindowStyle()));
    }
    if (!p_window || !p_window->isOpen()) {
        delete p_window;
        p_window = nullptr;
        log.writeLog("DisplayManager::startUp(): Unable to allocate window!");
        return -1;
    }
    // SFML 2.5 centres a new window with the screen width on both axes, which can push it off
    // the bottom of the screen; centre it on the desktop instead.
    if (!(config.getWindowStyle() & sf::Style::Fullscreen)) {
        int x = (static_cast<int>(desktop.width) - window_horizontal_pixels) / 2;
        int y = (static_cast<int>(desktop.height) - window_vertical_pixels) / 2;
        p_window->setPosition(sf::Vector2i(x > 0 ? x : 0, y > 0 ? y : 0));
    }
    // The window's context is the current one now.
    gl_flush = sf::Context::getFunction("glFlush");
    p_window->setMouseCursorVisible(config.getShowMouse());
    p_window->setVerticalSyncEnabled(true);

    std::string font_file = config.getFontFile();
    if (!font.loadFromFile(font_file)) {
        log.writeLog("DisplayManager::startUp(): Unable to load font from file '%s'.",
                     font_file.c_str());
        return -1;
    }
    p_rectangle = new (std::nothrow) sf::RectangleShape(sf::Vector2f(charWidth(), charHeight()));
    if (!p_rectangle) {
        log.writeLog("DisplayManager::startUp(): Unable to allocate rectangle.");
        return -1;
    }
    p_text = new (std::nothrow) sf::Text();
    if (!p_text) {
        log.writeLog("DisplayManager::startUp(): Unable to allocate text.");
        return -1;
    }

    float side = charHeight() > charWidth() ? charWidth() : charHeight();
    float scale = config.getFontScale();
    float size = side * scale;
    // Every byte's glyph is kept in the font's page texture, and a glyph should fit the window:
    // past both, the font takes gigabytes and seconds to load, or fails.
    int fits = std::min({window_horizontal_pixels, window_vertical_pixels, limits.texture / 16});
    if (size > static_cast<float>(fits)) {
        log.writeLog("DisplayManager::startUp(): font_scale %g gives glyphs of %g pixels, more "
                     "than the window and the font texture hold; using %d.",
                     static_cast<double>(scale), static_cast<double>(size), fits);
        size = static_cast<float>(fits);
    }
    character_size = size > 0 ? static_cast<unsigned int>(size) : 0;
    p_text->setFont(font);
    p_text->setStyle(sf::Text::Bold);
    p_text->setCharacterSize(character_size);

    setBackgroundColor(config.getWindowBackgroundColor());
    // The first frame shows the background, not whatever the new buffer held.
    p_window->clear(window_background_color);
    batch.setUp(font, character_size, window_horizontal_pixels, window_vertical_pixels,
                window_background_color);
    // Where even a full window of cells draws faster through the batch, the grid's pass is
    // not set up.
    // Counted in 64 bits: the counts' product overflows an int.
    grid_enabled =
        GridRenderer::pays(static_cast<long long>(window_horizontal_chars) * window_vertical_chars,
                           window_horizontal_pixels, window_vertical_pixels);
    // The grid is made once the first frame is shown, so that the window opens as fast as one
    // without it, and only once a frame has cells enough to pay well for it: its shaders cost
    // the software driver some 20 ms and 15 MB, which a game of few cells never wins back.
    grid_wanted = grid_enabled;
    grid_asked = false;
    frame_shown = false;
    frame_cells = 0;

    Manager::startUp();
    log.writeLog(5, "DisplayManager::startUp(): successfully started.");
    return 0;
}

void DisplayManager::shutDown() {
    freeObjects();
    Manager::shutDown();
    LogManager::getInstance().writeLog(5, "DisplayManager::shutDown(): successfully stopped.");
}

sf::RenderWindow* DisplayManager::getWindow() {
    flush();
    // Whatever the caller draws is unknown, so later backgrounds must cover it.
    batch.drawnElsewhere();
    return p_window;
}

void DisplayManager::drawShape(const sf::Shape& shape) {
    if (!p_window) return;
    closeGrid();
    if (cell_by_cell) {
        p_window->draw(shape);
        return;
    }
    batch.addShape(shape);
    handOverIfFull();
}

void DisplayManager::flush() {
    closeGrid();
    if (p_window) batch.flush(*p_window);
}

void DisplayManager::handOverIfFull() {
    if (!batch.full()) return;
    flush();
    if (gl_flush) gl_flush();
}

void DisplayManager::setUpGrid() {
    grid_wanted = false;
    grid.setUp(font, batch, character_size, window_horizontal_pixels, window_vertical_pixels,
               window_horizontal_chars, window_vertical_chars, window_background_color);
    grid_open = false;
}

void DisplayManager::closeGrid() {
    if (!grid_open) return;
    grid_open = false;
    // What the grid cannot draw it hands to the batch, which then goes on from there.
    if (!grid.empty() && grid.draw(*p_window, shake_offset_x, shake_offset_y, batch))
        batch.drawnElsewhere();
}

void DisplayManager::setCellByCell(bool new_cell_by_cell) {
    flush();
    cell_by_cell = new_cell_by_cell;
    // Cells drawn one by one are not recorded.
    batch.drawnElsewhere();
}

void DisplayManager::setGridEnabled(bool new_grid_enabled) {
    flush();
    grid_enabled = new_grid_enabled;
    grid_asked = grid_enabled;
    if (grid_enabled && !grid.isUsable() && p_window) grid_wanted = true;
}

void DisplayManager::setHorizontalChars(int new_horizontal_chars) {
    window_horizontal_chars = new_horizontal_chars;
    cellsResized();
}

void DisplayManager::setVerticalChars(int new_vertical_chars) {
    window_vertical_chars = new_vertical_chars;
    cellsResized();
}

void DisplayManager::cellsResized() {
    flush();
    delete p_rectangle;
    p_rectangle = new (std::nothrow) sf::RectangleShape(sf::Vector2f(charWidth(), charHeight()));
    if (p_rectangle) p_rectangle->setFillColor(window_background_color);
    // The grid's cells changed size.
    grid.clear();
    grid_wanted = p_window != nullptr && grid_enabled;
}

bool DisplayManager::setBackgroundColor(Color new_color) {
    if (Config::getInstance().getHeadless()) return false;
    flush();
    window_background_color = colorToSFML(new_color);
    // The window was cleared to the old colour.
    batch.setBackground(window_background_color);
    grid.setBackground(window_background_color);
    if (p_rectangle) p_rectangle->setFillColor(window_background_color);
    return true;
}

int DisplayManager::drawCharacter(Vector world_pos, char ch, unsigned char r, unsigned char g,
                                  unsigned char b) {
    if (!isStarted()) {
        LogManager::getInstance().writeLog("%s not started!", getType().c_str());
        return -1;
    }
    if (!p_window) return -1;

    Vector view = worldToView(world_pos);
    frame_cells++;
    if (grid_open) {
        if (grid.add(view.getX(), view.getY(), static_cast<unsigned char>(ch), sf::Color(r, g, b)))
            return 0;
        closeGrid();
    }
    Vector p = spacesToPixels(view);
    float width = charWidth();
    float height = charHeight();
    float left = p.getX() - width / 10;
    float top = p.getY() + height / 5;
    float x = p.getX() + static_cast<float>(shake_offset_x);
    float y = p.getY() + static_cast<float>(shake_offset_y);
    sf::Color fill(r, g, b, 255);

    if (cell_by_cell) {
        p_rectangle->setPosition(left, top);
        p_window->draw(*p_rectangle);
        p_text->setString(sf::String(ch));
        p_text->setPosition(x, y);
        p_text->setFillColor(fill);
        p_window->draw(*p_text);
        return 0;
    }

    batch.addCell({left, top, left + width, top + height}, x, y, static_cast<unsigned char>(ch),
                  fill);
    handOverIfFull();
    return 0;
}

int DisplayManager::drawCharacter(Vector world_pos, char ch, Color color) {
    if (Config::getInstance().getHeadless()) return -1;
    // Colours without channels of their own are drawn white.
    unsigned char r = 255, g = 255, b = 255;
    colorToRGB(color, r, g, b);
    return drawCharacter(world_pos, ch, r, g, b);
}

int DisplayManager::drawFrame(Vector world_pos, Frame frame, Color color, char transparent) {
    return frame.draw(world_pos, color, transparent);
}

int DisplayManager::drawString(Vector world_pos, std::string str, Justification just, Color color) {
    if (!isStarted()) {
        LogManager::getInstance().writeLog("%s not started!", getType().c_str());
        return -1;
    }
    if (!p_window) return -1;

    int length = static_cast<int>(str.size());
    Vector start = world_pos;
    if (just == CENTER_JUSTIFIED)
        start.setX(world_pos.getX() - static_cast<float>(length / 2));
    else if (just == RIGHT_JUSTIFIED)
        start.setX(world_pos.getX() - static_cast<float>(length));
    for (int i = 0; i < length; i++)
        drawCharacter(Vector(start.getX() + static_cast<float>(i), start.getY()), str[i], color);
    return 0;
}

int DisplayManager::swapBuffers() {
    if (!isStarted()) {
        LogManager::getInstance().writeLog("%s not started!", getType().c_str());
        return -1;
    }
    if (!p_window) return -1;

    flush();
    p_window->display();
    // From the second frame on: the first is shown as fast as without the grid. A frame that
    // only just pays gains next to nothing from it, so the set-up waits for one with half as
    // many cells again.
    if (grid_wanted && frame_shown &&
        (grid_asked ||
         GridRenderer::pays(frame_cells / 3 * 2, window_horizontal_pixels, window_vertical_pixels)))
        setUpGrid();
    frame_shown = true;
    frame_cells = 0;
    p_window->clear(window_background_color);
    batch.cleared();
    // From the clear on, cells go to the grid while it can draw them.
    grid_open = grid_enabled && !cell_by_cell && grid.isUsable();

    if (shake_duration > 0) {
        shake_offset_x = (shake_scale_x + 1) - 2 * (std::rand() % (shake_scale_x + 1));
        shake_offset_y = (shake_scale_y + 1) - 2 * (std::rand() % (shake_scale_y + 1));
        shake_duration--;
        if (shake_duration < 0) shake_duration = 0;
    } else {
        shake_offset_x = 0;
        shake_offset_y = 0;
    }
    return 0;
}

void DisplayManager::shake(int scale_x, int scale_y, int duration, bool adjust) {
    if (adjust) {
        shake_scale_x += scale_x;
        shake_scale_y += scale_y;
        shake_duration += duration;
    } else {
        shake_scale_x = scale_x;
        shake_scale_y = scale_y;
        shake_duration = duration;
    }
    // A negative scale would make the shake's modulus zero or negative.
    if (shake_scale_x < 0) shake_scale_x = 0;
    if (shake_scale_y < 0) shake_scale_y = 0;
}

float charWidth() {
    const DisplayManager& display = DisplayManager::getInstance();
    return static_cast<float>(display.getHorizontalPixels()) /
           static_cast<float>(display.getHorizontalChars());
}

float charHeight() {
    const DisplayManager& display = DisplayManager::getInstance();
    return static_cast<float>(display.getVerticalPixels()) /
           static_cast<float>(display.getVerticalChars());
}

Vector spacesToPixels(Vector spaces) {
    Vector pixels(spaces.getX() * charWidth(), spaces.getY() * charHeight());
    LogManager::getInstance().writeLog(
        30, "spacesToPixels(int): spaces (%.2f,%.2f) = pixels (%.2f,%.2f)", spaces.getX(),
        spaces.getY(), pixels.getX(), pixels.getY());
    return pixels;
}

Vector pixelsToSpaces(Vector pixels) {
    Vector spaces(pixels.getX() / charWidth(), pixels.getY() / charHeight());
    LogManager::getInstance().writeLog(30,
                                       "pixelsToSpaces(): pixels (%.2f,%.2f) = spaces (%.2f,%.2f)",
                                       pixels.getX(), pixels.getY(), spaces.getX(), spaces.getY());
    return spaces;
}

} // namespace qs
