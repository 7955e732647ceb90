#ifndef QS_DISPLAY_MANAGER_H
#define QS_DISPLAY_MANAGER_H

#include <string>
#include <vector>

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include "core/Manager.h"
#include "core/Vector.h"
#include "media/Color.h"

namespace sf {
class RenderWindow;
class RectangleShape;
class Text;
class Texture;
} // namespace sf

namespace qs {

class Frame;

/// How a drawn string lies around its position.
enum Justification : int {
    LEFT_JUSTIFIED = 0,
    CENTER_JUSTIFIED,
    RIGHT_JUSTIFIED,
};

/// The one game window: a grid of character cells over a window of pixels.
///
/// Cells are collected into one vertex array in drawing order (background, then glyph, for
/// each cell) and drawn in parts of many cells, the last at the buffer swap or when anything
/// else is about to draw on the window, which gives the same pixels as drawing each cell on
/// its own.
class DisplayManager : public Manager {
public:
    static DisplayManager& getInstance();
    ~DisplayManager() override;

    /// Opens the window and loads the font (only the sizes when headless); 0, or -1.
    int startUp() override;
    /// Closes the window and frees the text and the rectangle.
    void shutDown() override;

    int getHorizontalPixels() const { return window_horizontal_pixels; }
    int getVerticalPixels() const { return window_vertical_pixels; }
    int getHorizontalChars() const { return window_horizontal_chars; }
    int getVerticalChars() const { return window_vertical_chars; }
    /// The window, with the cells drawn so far flushed onto it; null when headless or stopped.
    /// Fetch it anew for each drawing, so that drawing lands after the cells before it.
    sf::RenderWindow* getWindow();
    /// Sets the cell count and remakes the cell rectangle; the window is left as it is.
    void setHorizontalChars(int new_horizontal_chars);
    void setVerticalChars(int new_vertical_chars);
    /// The colour cells and the window are cleared to; false when headless.
    bool setBackgroundColor(Color new_color);

    /// One cell at a world position: the background rectangle, then the character.
    int drawCharacter(Vector world_pos, char ch, unsigned char r, unsigned char g, unsigned char b);
    int drawCharacter(Vector world_pos, char ch, Color color);
    /// The frame centred on the position; -1 at the first cell refused.
    int drawFrame(Vector world_pos, Frame frame, Color color, char transparent);
    /// One character per cell along a row, placed by the justification.
    int drawString(Vector world_pos, std::string str, Justification just, Color color);
    /// Shows the frame drawn since the last call, clears the window and steps the shake.
    int swapBuffers();
    /// Starts a screen shake, or with `adjust` adds to the running one.
    void shake(int scale_x, int scale_y, int duration, bool adjust);

    /// Draws the cells collected so far; whatever else draws on the window calls this first.
    void flush();
    /// Draws every cell at once with its own rectangle and text: the reference the batch is
    /// measured against.
    void setCellByCell(bool new_cell_by_cell);
    /// The glyphs' character size in pixels.
    unsigned int getCharacterSize() const { return character_size; }
    int getShakeOffsetX() const { return shake_offset_x; }
    int getShakeOffsetY() const { return shake_offset_y; }

private:
    DisplayManager();

    friend class Shape;
    friend class InputManager;

    /// Where a byte's glyph quad lies around the text position, and its texture rectangle.
    struct GlyphQuad {
        bool visible;
        float left, top, right, bottom;
        float u1, v1, u2, v2;
    };
    /// A pixel box.
    struct Area {
        float left, top, right, bottom;
        bool empty() const { return !(left < right); }
    };
    static const Area NOTHING;
    void cacheGlyphs();
    void freeObjects();
    /// Forgets what was drawn: the window has just been cleared.
    void resetDrawn();
    void resizeDrawn();
    /// Records that an area of the window no longer shows the background.
    void markDrawn(const Area& area);
    /// The box of what the tiles record as drawn inside an area; empty when nothing is.
    Area drawnUnder(const Area& area) const;
    /// Records the pending glyph as drawn; it is no longer open to clipping.
    void commitGlyph();
    /// Cuts the part under a background off the pending glyph, when that leaves one quad
    /// with the same pixels; false when the background must be drawn instead.
    bool clipGlyph(const Area& background);
    void appendBackground(float left, float top, float right, float bottom);
    /// The window for drawing an area outside the cells: flushed, the area recorded.
    sf::RenderWindow* windowFor(const Area& area);
    /// The window for reading its events and state; nothing is flushed.
    sf::RenderWindow* peekWindow() const { return p_window; }

    sf::Font font;                      ///< the cells' font
    sf::RenderWindow* p_window;         ///< owned; null when headless or stopped
    int window_horizontal_pixels;       ///< window width in pixels
    int window_vertical_pixels;         ///< window height in pixels
    int window_horizontal_chars;        ///< window width in cells
    int window_vertical_chars;          ///< window height in cells
    sf::RectangleShape* p_rectangle;    ///< owned; the cell background
    sf::Color window_background_color;  ///< what the window and the cells are cleared to
    sf::Text* p_text;                   ///< owned; the glyph of the cell-by-cell drawing
    int shake_duration;                 ///< frames of shake left
    int shake_scale_x, shake_scale_y;   ///< shake amplitude in pixels
    int shake_offset_x, shake_offset_y; ///< added to every glyph of this frame

    unsigned int character_size;        ///< glyph size in pixels
    bool cell_by_cell;                  ///< draw each cell at once instead of batching
    std::vector<sf::Vertex> cells;      ///< quads collected since the last flush
    const sf::Texture* p_glyph_texture; ///< the font's page of the character size
    GlyphQuad glyphs[256];              ///< by byte value

    // Cell backgrounds are the clear colour, so one only changes pixels where something was
    // drawn since the clear. Per tile of the window, the box of what was drawn there lets
    // each background shrink to that part, or vanish.
    std::vector<Area> drawn; ///< by tile, row by row
    int drawn_columns;       ///< tiles across; 0 when not tracking
    int drawn_rows;          ///< tiles down
    bool window_drawn;       ///< drawn on from outside the cells: backgrounds drawn whole
    // The last quad of the batch, while it is a glyph, stays out of the tiles: a background
    // that only cuts into it can clip it instead of being drawn over it.
    bool glyph_pending; ///< the last four vertices are a glyph not yet in the tiles
    GlyphQuad pending;  ///< that glyph's quad in the window
    void (*gl_flush)(); ///< the driver's glFlush: starts it on the cells drawn so far
};

/// Pixels per cell horizontally.
float charWidth();
/// Pixels per cell vertically.
float charHeight();
/// A position in cells as pixels.
Vector spacesToPixels(Vector spaces);
/// A position in pixels as cells.
Vector pixelsToSpaces(Vector pixels);

} // namespace qs

#endif
