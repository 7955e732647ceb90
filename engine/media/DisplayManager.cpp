#include "media/DisplayManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Window/Context.hpp>

#include "core/Config.h"
#include "core/LogManager.h"
#include "media/Frame.h"
#include "world/geometry.h"

namespace qs {

namespace {

// What was drawn is kept per square tile of this many pixels.
const int TILE = 4;
// Past this many tiles the window is not tracked and every background is drawn whole.
const int MAX_DRAWN_TILES = 1 << 22;

const float INF = std::numeric_limits<float>::infinity();

// A batch is handed to the driver in parts of this many quads, so that a software rasteriser
// works on one part while the next is collected instead of on all of them at the swap.
const std::size_t PART_QUADS = 1024;

// SFML's font page keeps a 2 x 2 opaque white square at its top-left corner; sampling its
// middle lets the cell backgrounds share the glyphs' texture, and so their vertex array.
const sf::Vector2f WHITE_TEXEL(1, 1);

void setQuad(sf::Vertex* quad, float left, float top, float right, float bottom, sf::Color color,
             float u1, float v1, float u2, float v2) {
    quad[0] = sf::Vertex(sf::Vector2f(left, top), color, sf::Vector2f(u1, v1));
    quad[1] = sf::Vertex(sf::Vector2f(right, top), color, sf::Vector2f(u2, v1));
    quad[2] = sf::Vertex(sf::Vector2f(right, bottom), color, sf::Vector2f(u2, v2));
    quad[3] = sf::Vertex(sf::Vector2f(left, bottom), color, sf::Vector2f(u1, v2));
}

void appendQuad(std::vector<sf::Vertex>& quads, float left, float top, float right, float bottom,
                sf::Color color, float u1, float v1, float u2, float v2) {
    quads.resize(quads.size() + 4);
    setQuad(&quads[quads.size() - 4], left, top, right, bottom, color, u1, v1, u2, v2);
}

// A pixel is drawn by the quads its centre falls in. Edges reach the rasteriser snapped to a
// fraction of a pixel, so a centre closer than this to an edge may fall on either side.
const float SNAP = 1.0f / 64;

// No pixel centre lies in [from, to).
bool noCentre(float from, float to) {
    return !(from < to) || std::ceil(from - 0.5f) + 0.5f >= to;
}

// Every pixel centre that [from, to) may hold, [cover_from, cover_to) surely holds.
bool covers(float cover_from, float cover_to, float from, float to) {
    return noCentre(from - SNAP, cover_from + SNAP) && noCentre(cover_to - SNAP, to + SNAP);
}

// Takes [cut_from, cut_to) off a quad's span [from, to) on one axis when one piece is left,
// moving the texture coordinates in proportion (a bold glyph's texels are not one to one with
// pixels); false when the cut reaches neither end.
bool cutSpan(float& from, float& to, float& t_from, float& t_to, float cut_from, float cut_to) {
    float scale = (t_to - t_from) / (to - from);
    if (cut_from > from && noCentre(cut_to - SNAP, to + SNAP)) {
        t_to = t_from + (cut_from - from) * scale;
        to = cut_from;
        return true;
    }
    if (cut_to < to && noCentre(from - SNAP, cut_from + SNAP)) {
        t_from = t_to - (to - cut_to) * scale;
        from = cut_to;
        return true;
    }
    return false;
}

} // namespace

const DisplayManager::Area DisplayManager::NOTHING = {INF, INF, -INF, -INF};

DisplayManager::DisplayManager()
    : p_window(nullptr), window_horizontal_pixels(0), window_vertical_pixels(0),
      window_horizontal_chars(0), window_vertical_chars(0), p_rectangle(nullptr),
      window_background_color(sf::Color::Black), p_text(nullptr), shake_duration(0),
      shake_scale_x(0), shake_scale_y(0), shake_offset_x(0), shake_offset_y(0), character_size(0),
      cell_by_cell(false), p_glyph_texture(nullptr), glyphs(), drawn_columns(0), drawn_rows(0),
      window_drawn(true), glyph_pending(false), pending(), gl_flush(nullptr) {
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
    glyph_pending = false;
    window_drawn = true;
    p_glyph_texture = nullptr;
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

    // A size of 0 or less would reach the X server as a huge unsigned one, which ends the
    // program instead of failing.
    if (window_horizontal_pixels > 0 && window_vertical_pixels > 0) {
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
    resizeDrawn();
    resetDrawn();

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
    // Whatever the caller draws is unknown, so later backgrounds must cover it.
    window_drawn = true;
    return p_window;
}

sf::RenderWindow* DisplayManager::windowFor(const Area& area) {
    flush();
    markDrawn(area);
    return p_window;
}

void DisplayManager::resizeDrawn() {
    int columns = (window_horizontal_pixels + TILE - 1) / TILE;
    int rows = (window_vertical_pixels + TILE - 1) / TILE;
    bool usable = columns > 0 && rows > 0 && columns <= MAX_DRAWN_TILES / rows;
    drawn_columns = usable ? columns : 0;
    drawn_rows = usable ? rows : 0;
    drawn.assign(static_cast<std::size_t>(drawn_columns) * static_cast<std::size_t>(drawn_rows),
                 NOTHING);
    window_drawn = true;
}

void DisplayManager::resetDrawn() {
    std::fill(drawn.begin(), drawn.end(), NOTHING);
    window_drawn = drawn_columns == 0;
    glyph_pending = false;
}

namespace {

// The tile holding a pixel coordinate; what lies beyond the window goes to the edge tile.
int tileOf(float pixel, int tiles) {
    float at = pixel / static_cast<float>(TILE);
    if (!(at > 0)) return 0;
    if (at >= static_cast<float>(tiles)) return tiles - 1;
    return static_cast<int>(at);
}

// A tile's extent on one axis; the edge tiles reach out to everything beyond the window.
float tileStart(int tile) {
    return tile == 0 ? -INF : static_cast<float>(tile * TILE);
}
float tileEnd(int tile, int tiles) {
    return tile == tiles - 1 ? INF : static_cast<float>((tile + 1) * TILE);
}

} // namespace

void DisplayManager::markDrawn(const Area& area) {
    if (window_drawn) return;
    int x0 = tileOf(area.left, drawn_columns), x1 = tileOf(area.right, drawn_columns);
    int y0 = tileOf(area.top, drawn_rows), y1 = tileOf(area.bottom, drawn_rows);
    for (int y = y0; y <= y1; y++) {
        float top = std::max(area.top, tileStart(y));
        float bottom = std::min(area.bottom, tileEnd(y, drawn_rows));
        Area* row = &drawn[static_cast<std::size_t>(y) * static_cast<std::size_t>(drawn_columns)];
        for (int x = x0; x <= x1; x++) {
            Area& tile = row[x];
            tile.left = std::min(tile.left, std::max(area.left, tileStart(x)));
            tile.right = std::max(tile.right, std::min(area.right, tileEnd(x, drawn_columns)));
            tile.top = std::min(tile.top, top);
            tile.bottom = std::max(tile.bottom, bottom);
        }
    }
}

DisplayManager::Area DisplayManager::drawnUnder(const Area& area) const {
    int x0 = tileOf(area.left, drawn_columns), x1 = tileOf(area.right, drawn_columns);
    int y0 = tileOf(area.top, drawn_rows), y1 = tileOf(area.bottom, drawn_rows);
    Area cover = NOTHING;
    for (int y = y0; y <= y1; y++) {
        const Area* row =
            &drawn[static_cast<std::size_t>(y) * static_cast<std::size_t>(drawn_columns)];
        for (int x = x0; x <= x1; x++) {
            const Area& tile = row[x];
            float l = std::max(area.left, tile.left), r = std::min(area.right, tile.right);
            float t = std::max(area.top, tile.top), b = std::min(area.bottom, tile.bottom);
            if (l >= r || t >= b) continue;
            cover.left = std::min(cover.left, l);
            cover.top = std::min(cover.top, t);
            cover.right = std::max(cover.right, r);
            cover.bottom = std::max(cover.bottom, b);
        }
    }
    return cover;
}

void DisplayManager::commitGlyph() {
    if (!glyph_pending) return;
    glyph_pending = false;
    markDrawn({pending.left, pending.top, pending.right, pending.bottom});
}

bool DisplayManager::clipGlyph(const Area& background) {
    GlyphQuad& g = pending;
    const Area& b = background;
    if (!(b.left < g.right && g.left < b.right && b.top < g.bottom && g.top < b.bottom))
        return true;
    bool across = covers(b.left, b.right, g.left, g.right);
    bool down = covers(b.top, b.bottom, g.top, g.bottom);
    if (across && down) {
        cells.resize(cells.size() - 4);
        glyph_pending = false;
        return true;
    }
    // A cut across the glyph's middle, or into a corner, would leave more than one quad.
    if (!(down && cutSpan(g.left, g.right, g.u1, g.u2, b.left, b.right)) &&
        !(across && cutSpan(g.top, g.bottom, g.v1, g.v2, b.top, b.bottom)))
        return false;
    sf::Vertex* quad = &cells[cells.size() - 4];
    setQuad(quad, g.left, g.top, g.right, g.bottom, quad->color, g.u1, g.v1, g.u2, g.v2);
    return true;
}

void DisplayManager::appendBackground(float left, float top, float right, float bottom) {
    const Area cell{left, top, right, bottom};
    // Over nothing but the glyph just before it, a background is the same as cutting that
    // glyph short, which saves a quad.
    if (!window_drawn && glyph_pending && drawnUnder(cell).empty() && clipGlyph(cell)) return;
    commitGlyph();
    if (!window_drawn) {
        // Each tile holds the box of what was drawn inside it since the clear; the part of the
        // background to paint is what those boxes leave of it.
        Area cover = drawnUnder(cell);
        if (cover.empty()) return; // background over background
        // A pixel of margin against rounding; the edges that reach the cell's stay exact.
        left = std::max(left, cover.left - 1);
        top = std::max(top, cover.top - 1);
        right = std::min(right, cover.right + 1);
        bottom = std::min(bottom, cover.bottom + 1);
    }
    appendQuad(cells, left, top, right, bottom, window_background_color, WHITE_TEXEL.x,
               WHITE_TEXEL.y, WHITE_TEXEL.x, WHITE_TEXEL.y);
}

void DisplayManager::flush() {
    commitGlyph();
    if (!p_window || cells.empty()) return;
    p_window->draw(cells.data(), cells.size(), sf::Quads, sf::RenderStates(p_glyph_texture));
    cells.clear();
}

void DisplayManager::setCellByCell(bool new_cell_by_cell) {
    flush();
    cell_by_cell = new_cell_by_cell;
    // Cells drawn one by one are not recorded.
    window_drawn = true;
}

void DisplayManager::setHorizontalChars(int new_horizontal_chars) {
    window_horizontal_chars = new_horizontal_chars;
    flush();
    resizeDrawn();
    delete p_rectangle;
    p_rectangle = new (std::nothrow) sf::RectangleShape(sf::Vector2f(charWidth(), charHeight()));
    if (p_rectangle) p_rectangle->setFillColor(window_background_color);
}

void DisplayManager::setVerticalChars(int new_vertical_chars) {
    window_vertical_chars = new_vertical_chars;
    flush();
    resizeDrawn();
    delete p_rectangle;
    p_rectangle = new (std::nothrow) sf::RectangleShape(sf::Vector2f(charWidth(), charHeight()));
    if (p_rectangle) p_rectangle->setFillColor(window_background_color);
}

bool DisplayManager::setBackgroundColor(Color new_color) {
    if (Config::getInstance().getHeadless()) return false;
    window_background_color = colorToSFML(new_color);
    // The window was cleared to the old colour.
    window_drawn = true;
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

    appendBackground(left, top, left + width, top + height);
    const GlyphQuad& quad = glyphs[static_cast<unsigned char>(ch)];
    if (quad.visible) {
        commitGlyph();
        pending = quad;
        pending.left += x;
        pending.top += y;
        pending.right += x;
        pending.bottom += y;
        appendQuad(cells, pending.left, pending.top, pending.right, pending.bottom, fill,
                   pending.u1, pending.v1, pending.u2, pending.v2);
        glyph_pending = true;
        if (cells.size() >= 4 * PART_QUADS) {
            flush();
            if (gl_flush) gl_flush();
        }
    }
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
    resetDrawn();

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
