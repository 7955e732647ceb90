#ifndef QS_CELL_BATCH_H
#define QS_CELL_BATCH_H

#include <cstddef>
#include <vector>

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Vertex.hpp>

namespace sf {
class Font;
class RenderTarget;
class Shape;
class Texture;
} // namespace sf

namespace qs {

/// The cells and shapes of a frame collected into one triangle list in drawing order, which
/// gives the pixels of drawing each cell (a background rectangle, then its glyph) and each
/// shape on its own.
///
/// Backgrounds are the clear colour, so a background only changes pixels where something was
/// drawn since the clear: per tile of the window the batch keeps the box of what was drawn
/// there, shrinks each background to what those boxes leave of it, and drops it when nothing
/// is under it. A background that only cuts into the glyph just before it cuts that glyph's
/// quad short instead.
class CellBatch {
public:
    /// A pixel box.
    struct Area {
        float left, top, right, bottom;
        bool empty() const { return !(left < right); }
    };
    /// A byte's glyph quad around the text position, and its texture rectangle.
    struct Glyph {
        bool visible;
        float left, top, right, bottom;
        float u1, v1, u2, v2;
    };
    /// The box holding nothing.
    static const Area NOTHING;

    CellBatch();

    /// Takes the font and character size whose glyphs the cells show (each byte's is loaded
    /// when first drawn: the font's page keeps the places of its glyphs as it grows), and the
    /// window's size and clear colour; forgets everything collected.
    void setUp(const sf::Font& font, unsigned int character_size, int width, int height,
               sf::Color background);
    /// Forgets the font and the collected quads.
    void clear();

    /// The window was just cleared to the background: nothing is drawn on it, and what was
    /// collected before the clear is dropped.
    void cleared();
    /// The background colour changed: the window still shows the old one, so backgrounds are
    /// drawn whole until the next clear.
    void setBackground(sf::Color new_background);
    /// Something unknown was drawn on the window: backgrounds are drawn whole until the clear.
    void drawnElsewhere();

    /// One cell: the background box, then the byte's glyph with its text position at (x, y).
    void addCell(const Area& background, float x, float y, unsigned char ch, sf::Color fill);
    /// A filled convex shape (no outline), with the pixels SFML gives it.
    void addShape(const sf::Shape& shape);

    /// Draws what was collected onto the target and empties the batch.
    void flush(sf::RenderTarget& target);
    /// Whether enough was collected to hand to the driver now.
    bool full() const;

    const std::vector<sf::Vertex>& vertices() const { return quads; }
    const Glyph& glyph(unsigned char ch) const {
        if (!known[ch]) learn(ch);
        return glyphs[ch];
    }
    const sf::Texture* texture() const { return p_texture; }
    sf::Color background() const { return background_color; }
    /// The box of what is recorded as drawn inside an area since the clear; empty when
    /// nothing is (and the whole area when drawing is not tracked).
    Area drawnUnder(const Area& area) const;

private:
    /// Loads a byte's glyph from the font.
    void learn(unsigned char ch) const;
    void resizeTiles(int width, int height);
    /// Records that an area of the window no longer shows the background.
    void markDrawn(const Area& area);
    /// Records the pending glyph as drawn; it is no longer open to clipping.
    void commitGlyph();
    /// Cuts the part under a background off the pending glyph, when that leaves one quad
    /// with the same pixels; false when the background must be drawn instead.
    bool clipGlyph(const Area& background);
    /// Appends the part of a background that covers what was drawn under it, if any.
    void addBackground(const Area& background);
    void appendQuad(const Area& box, sf::Color color, float u1, float v1, float u2, float v2);
    /// Draws quads [from, to), with the glyphs' texture or without one.
    void drawPart(sf::RenderTarget& target, std::size_t from, std::size_t to,
                  const sf::Texture* texture) const;

    /// Vertices [begin, end) of `quads` that are shapes one after another.
    struct Run {
        std::size_t begin, end;
    };

    std::vector<sf::Vertex> quads; ///< triangles collected since the last flush
    std::vector<Run> shape_runs;   ///< the runs of shapes among them
    const sf::Texture* p_texture;  ///< the font's page of the character size
    const sf::Font* p_font;        ///< where the glyphs come from
    unsigned int character_size;   ///< at this size
    mutable Glyph glyphs[256];     ///< by byte value, once known
    mutable bool known[256];       ///< which are loaded
    sf::Color background_color;    ///< what the window is cleared to
    std::vector<Area> drawn;       ///< per tile, row by row: the box of what was drawn there
    int columns;                   ///< tiles across; 0 when not tracking
    int rows;                      ///< tiles down
    bool untracked;                ///< drawn on unknowingly: backgrounds drawn whole
    bool tiles_marked;             ///< whether `drawn` holds anything since the clear
    bool glyph_pending;            ///< the last quad is a glyph not yet in the tiles
    Glyph pending;                 ///< that glyph's quad in the window
};

} // namespace qs

#endif
