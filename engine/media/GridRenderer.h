#ifndef QS_GRID_RENDERER_H
#define QS_GRID_RENDERER_H

#include <memory>
#include <string>
#include <vector>

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include "media/CellBatch.h"

namespace sf {
class Font;
class RenderTarget;
class RenderTexture;
class Shader;
class Texture;
} // namespace sf

namespace qs {

/// The cells of a frame that lie on the window's grid, drawn in one shader pass: every pixel
/// finds its background cell, and the glyphs that show over that background (its own, and
/// the neighbours' overhanging glyphs drawn after it) in drawing order, from an atlas of every
/// glyph at every sub-pixel phase of the grid, rasterised once as SFML rasterises them. The
/// pass gives every pixel its own glyph, and draws again, with the neighbours', only the
/// parts of backgrounds that their glyphs overlap.
///
/// It takes the cells drawn from the clear on, while each lands on a cell of the grid no cell
/// took before; what it cannot express is left to the batch.
class GridRenderer {
public:
    GridRenderer();
    ~GridRenderer();

    /// Whether drawing this many cells in a window of this size is faster in the pass than
    /// through the batch.
    static bool pays(long long cells, int width, int height);

    /// Builds the shader and the atlas for this font, glyph size and grid; false (and the
    /// renderer unusable) when shaders are not available or the grid's geometry is beyond it.
    bool setUp(const sf::Font& font, const CellBatch& glyphs, unsigned int character_size,
               int width, int height, int columns, int rows, sf::Color background);
    /// Frees the shader, the atlas and the cells.
    void clear();
    bool isUsable() const { return usable; }

    void setBackground(sf::Color new_background) { background = new_background; }
    /// Takes a cell at a view position in cells; false when it is off the grid or its cell was
    /// already drawn, and then it is not taken.
    bool add(float column, float row, unsigned char ch, sf::Color fill);
    bool empty() const { return order.empty(); }
    /// Draws the cells taken onto the window, which shows nothing but its clear colour, and
    /// forgets them; false when they cannot be drawn this way (too few to pay for the pass, or
    /// a background with more glyphs over it than the pass holds), and then they are handed to the
    /// batch in their order.
    bool draw(sf::RenderTarget& target, int shake_x, int shake_y, CellBatch& batch);
    /// Forgets the cells taken.
    void reset();

private:
    struct Cell {
        unsigned char ch;
        sf::Uint8 phase; ///< the sub-pixel phase of its origin
        sf::Color fill;
        int order; ///< drawing order from 1; 0 when not drawn
    };
    /// Which neighbours' backgrounds a glyph covers pixels of, per phase and byte.
    struct Reach {
        int count;
        sf::Uint8 codes[8];
    };
    /// Whether every glyph, moved by a shake, overhangs no further than the neighbouring
    /// cells' backgrounds.
    bool overhangFits(float sx, float sy) const;
    bool buildAtlas(const sf::Font& font, unsigned int character_size);
    /// The shader for lists of up to this many neighbours, made when first needed.
    sf::Shader* shaderFor(int layers);
    void findReach(float shake_x, float shake_y);
    /// Adds the whole pixels of a box within a window of w x h to `bands`.
    void addBand(const CellBatch::Area& band, float w, float h);
    void findBands(float shake_x, float shake_y, float width, float height);
    void replay(int shake_x, int shake_y, CellBatch& batch) const;
    /// Replaces a cell or list texture's pixels.
    void upload(sf::Texture& texture, const sf::Uint8* pixels) const;
    Cell& at(int column, int row) {
        return cells[static_cast<std::size_t>((row + 1) * stride + column + 1)];
    }

    using GetInteger = void (*)(unsigned int, int*);
    using BindTexture = void (*)(unsigned int, unsigned int);
    using TexSubImage = void (*)(unsigned int, int, int, int, int, int, unsigned int, unsigned int,
                                 const void*);

    bool usable;
    GetInteger gl_get_integer = nullptr;
    BindTexture gl_bind_texture = nullptr;
    TexSubImage gl_tex_sub_image = nullptr;
    std::unique_ptr<sf::Shader> p_shaders[5]; ///< by the number of neighbours' layers
    std::string shader_constants;
    // Made at set-up only: a texture made with the manager would open the X display even
    // when the engine runs headless.
    std::unique_ptr<sf::RenderTexture> p_canvas; ///< the atlas: every glyph at every phase
    std::unique_ptr<sf::Texture> p_cell_data;    ///< per cell: fill colour and byte
    std::unique_ptr<sf::Texture> p_glyph_lists;  ///< per background: the glyphs over it
    std::vector<sf::Uint8> cell_pixels, list_pixels;
    std::vector<sf::Uint8> list_lengths; ///< per background of `cells`: its list's length
    std::vector<int> listed;             ///< the backgrounds whose lists are not empty
    std::vector<Cell> cells;             ///< the grid with a margin of one cell on each side
    std::vector<int> order;              ///< cell indices in drawing order
    std::vector<sf::Uint8> column_phase, row_phase; ///< each one's part of a cell's phase
    const CellBatch* p_glyphs;                      ///< glyph quads by byte
    int columns, rows, stride;                      ///< grid size; stride is a row of `cells`
    int window_width, window_height;
    int texture_width, texture_height;
    float cell_width, cell_height;
    int phases_x, phases_y;       ///< sub-pixel phases of the cell origins on each axis
    float phase_x[8], phase_y[8]; ///< each phase's fraction of a pixel
    int slot_left, slot_top;      ///< a glyph slot's first pixel from the origin's pixel
    int slot_width, slot_height;
    int atlas_width, atlas_height;
    float reach_left, reach_top, reach_right, reach_bottom; ///< all glyph quads' extents
    sf::Color background;
    std::vector<Reach> reach;      ///< by phase and byte, for the shake it was found for
    std::vector<sf::Vertex> bands; ///< the pass's rectangles
    bool reach_valid;
    int reach_shake_x, reach_shake_y;
};

} // namespace qs

#endif
