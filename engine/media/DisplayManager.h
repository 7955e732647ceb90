#ifndef QS_DISPLAY_MANAGER_H
#define QS_DISPLAY_MANAGER_H

#include <string>
#include <vector>

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Font.hpp>

#include "core/Manager.h"
#include "core/Vector.h"
#include "media/CellBatch.h"
#include "media/Color.h"
#include "media/GridRenderer.h"

namespace sf {
class RenderWindow;
class RectangleShape;
class Shape;
class Text;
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
/// From the clear on, the cells that land on the grid go to a `GridRenderer`, drawn in one
/// shader pass when anything else is drawn or at the swap; the rest, and shapes, are
/// collected in drawing order into a `CellBatch`, drawn in parts, the last at the buffer swap
/// or when anything else is about to draw on the window.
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
    /// Draws every cell at once with its own rectangle and text, and every shape on its own:
    /// the reference the batch is measured against.
    void setCellByCell(bool new_cell_by_cell);
    /// Lets the cells on the grid be drawn in one shader pass where they can; start-up lets
    /// them where a full window of cells is faster in the pass than through the batch.
    void setGridEnabled(bool new_grid_enabled);
    /// Whether the shader pass can be used: shaders available and a grid it can draw (known
    /// from the second swap on).
    bool isGridAvailable() const { return grid.isUsable(); }
    /// The glyphs' character size in pixels.
    unsigned int getCharacterSize() const { return character_size; }
    int getShakeOffsetX() const { return shake_offset_x; }
    int getShakeOffsetY() const { return shake_offset_y; }

private:
    DisplayManager();

    friend class Shape;
    friend class InputManager;

    void freeObjects();
    void setUpGrid();
    /// Draws the cells the grid took; whatever is drawn next goes to the batch.
    void closeGrid();
    /// Draws a shape in its place among the cells.
    void drawShape(const sf::Shape& shape);
    /// Hands a full batch to the driver and starts it on it.
    void handOverIfFull();
    /// Remakes what depends on the cell size after a cell count changed.
    void cellsResized();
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

    unsigned int character_size; ///< glyph size in pixels
    bool cell_by_cell;           ///< draw each cell and shape at once instead of batching
    CellBatch batch;             ///< what was drawn since the last flush
    GridRenderer grid;           ///< the cells on the grid since the clear, in one pass
    bool grid_enabled;           ///< the grid may be used
    bool grid_wanted;            ///< the grid is to be made once a frame was shown
    bool frame_shown;            ///< a frame was shown since start-up
    bool grid_asked;             ///< the grid was asked for, not just enabled by default
    int frame_cells;             ///< cells drawn since the last swap
    bool grid_open;              ///< cells go to the grid: nothing else drawn since the clear
    void (*gl_flush)();          ///< the driver's glFlush: starts it on what was handed over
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
