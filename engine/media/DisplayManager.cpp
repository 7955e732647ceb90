#include "media/DisplayManager.h"

#include <cmath>
#include <cstdlib>

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Text.hpp>

#include "core/Config.h"
#include "core/LogManager.h"
#include "media/Frame.h"
#include "world/geometry.h"

namespace qs {

namespace {

// SFML's font page keeps a 2 x 2 opaque white square at its top-left corner; sampling its
// middle lets the cell backgrounds share the glyphs' texture, and so their vertex array.
const sf::Vector2f WHITE_TEXEL(1, 1);

void appendQuad(std::vector<sf::Vertex>& quads, float left, float top, float right, float bottom,
                sf::Color color, float u1, float v1, float u2, float v2) {
    quads.emplace_back(sf::Vector2f(left, top), color, sf::Vector2f(u1, v1));
    quads.emplace_back(sf::Vector2f(right, top), color, sf::Vector2f(u2, v1));
    quads.emplace_back(sf::Vector2f(right, bottom), color, sf::Vector2f(u2, v2));
    quads.emplace_back(sf::Vector2f(left, bottom), color, sf::Vector2f(u1, v2));
}

} // namespace

DisplayManager::DisplayManager()
    : p_window(nullptr), window_horizontal_pixels(0), window_vertical_pixels(0),
      window_horizontal_chars(0), window_vertical_chars(0), p_rectangle(nullptr),
      window_background_color(sf::Color::Black), p_text(nullptr), shake_duration(0),
      shake_scale_x(0), shake_scale_y(0), shake_offset_x(0), shake_offset_y(0), character_size(0),
      cell_by_cell(false), p_glyph_texture(nullptr), glyphs() {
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
    cells.clear();
    p_glyph_texture = nullptr;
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

    sf::VideoMode mode(static_cast<unsigned int>(window_horizontal_pixels),
                       static_cast<unsigned int>(window_vertical_pixels), 32);
    p_window = new (std::nothrow) sf::RenderWindow(
        mode, config.getWindowTitle(), static_cast<sf::Uint32>(config.getWindowStyle()));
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
    float size = side * config.getFontScale();
    // Zero cell counts make the cell infinite; no glyph size fits that.
    character_size = std::isfinite(size) && size > 0 ? static_cast<unsigned int>(size) : 0;
    p_text->setFont(font);
    p_text->setStyle(sf::Text::Bold);
    p_text->setCharacterSize(character_size);
    cacheGlyphs();

    setBackgroundColor(config.getWindowBackgroundColor());
    // The first frame shows the background, not whatever the new buffer held.
    p_window->clear(window_background_color);

    Manager::startUp();
    log.writeLog(5, "DisplayManager::startUp(): successfully started.");
    return 0;
}

void DisplayManager::shutDown() {
    freeObjects();
    Manager::shutDown();
    LogManager::getInstance().writeLog(5, "DisplayManager::shutDown(): successfully stopped.");
}

// Every byte's glyph is loaded once here: loading a glyph in the middle of a frame could grow
// the page texture under quads already collected.
void DisplayManager::cacheGlyphs() {
    const float padding = 1; // as sf::Text pads its quads, for the smooth texture's edges
    for (int i = 0; i < 256; i++) {
        // The same conversion sf::Text makes of the one-character string.
        sf::String str(static_cast<char>(i));
        sf::Uint32 code = str.isEmpty() ? 0 : str[0];
        GlyphQuad& quad = glyphs[i];
        quad.visible = code != ' ' && code != '\t' && code != '\n' && code != '\r';
        const sf::Glyph& glyph = font.getGlyph(code, character_size, true);
        float base = static_cast<float>(character_size);
        quad.left = glyph.bounds.left - padding;
        quad.top = base + (glyph.bounds.top - padding);
        quad.right = glyph.bounds.left + glyph.bounds.width + padding;
        quad.bottom = base + (glyph.bounds.top + glyph.bounds.height + padding);
        quad.u1 = static_cast<float>(glyph.textureRect.left) - padding;
        quad.v1 = static_cast<float>(glyph.textureRect.top) - padding;
        quad.u2 = static_cast<float>(glyph.textureRect.left + glyph.textureRect.width) + padding;
        quad.v2 = static_cast<float>(glyph.textureRect.top + glyph.textureRect.height) + padding;
    }
    p_glyph_texture = &font.getTexture(character_size);
}

sf::RenderWindow* DisplayManager::getWindow() {
    flush();
    return p_window;
}

void DisplayManager::flush() {
    if (!p_window || cells.empty()) return;
    p_window->draw(cells.data(), cells.size(), sf::Quads, sf::RenderStates(p_glyph_texture));
    cells.clear();
}

void DisplayManager::setCellByCell(bool new_cell_by_cell) {
    flush();
    cell_by_cell = new_cell_by_cell;
}

void DisplayManager::setHorizontalChars(int new_horizontal_chars) {
    window_horizontal_chars = new_horizontal_chars;
    delete p_rectangle;
    p_rectangle = new (std::nothrow) sf::RectangleShape(sf::Vector2f(charWidth(), charHeight()));
    if (p_rectangle) p_rectangle->setFillColor(window_background_color);
}

void DisplayManager::setVerticalChars(int new_vertical_chars) {
    window_vertical_chars = new_vertical_chars;
    delete p_rectangle;
    p_rectangle = new (std::nothrow) sf::RectangleShape(sf::Vector2f(charWidth(), charHeight()));
    if (p_rectangle) p_rectangle->setFillColor(window_background_color);
}

bool DisplayManager::setBackgroundColor(Color new_color) {
    if (Config::getInstance().getHeadless()) return false;
    window_background_color = colorToSFML(new_color);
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

    Vector p = spacesToPixels(worldToView(world_pos));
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

    appendQuad(cells, left, top, left + width, top + height, window_background_color, WHITE_TEXEL.x,
               WHITE_TEXEL.y, WHITE_TEXEL.x, WHITE_TEXEL.y);
    const GlyphQuad& quad = glyphs[static_cast<unsigned char>(ch)];
    if (quad.visible)
        appendQuad(cells, x + quad.left, y + quad.top, x + quad.right, y + quad.bottom, fill,
                   quad.u1, quad.v1, quad.u2, quad.v2);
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
    p_window->clear(window_background_color);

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
