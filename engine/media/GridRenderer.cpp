#include "media/GridRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>

#include "media/CellBatch.h"

namespace qs {

namespace {

// Neighbours' glyphs shown over one background at most, after its own.
const int MAX_LIST = 4;
static_assert(MAX_LIST == 4, "a list is one texel, and the header holds a shader per length");
// A list entry names a neighbour (dx, dy) as (dx + 1) + 3 (dy + 1); this ends the list.
const int LIST_END = 15;
// The batch draws a cell in about the time the pass takes over this many pixels (measured
// with a software rasteriser at 80 x 24, 160 x 48 and 320 x 96 cells).
const int PIXELS_PER_CELL = 800;
// A software rasteriser sets up a band's two triangles in about the time the list pass takes
// over this many pixels (at 160 x 48 and 320 x 96 cells).
const float JOIN_PIXELS = 200;

const char* VERTEX_SHADER = R"(
void main() {
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
})";

// Backgrounds tile the window, each a cell's size moved a tenth of a cell left and a fifth
// down from its glyph's origin; the pixel starts from the clear colour, which is also the
// backgrounds' colour, and takes each listed glyph's alpha from the atlas in list order.
//
// A software rasteriser runs every instruction for every pixel, whatever the branches say,
// and a loop costs more than the same steps written out: so the pass is straight code, with
// one glyph layer per entry of the frame's longest list (a shader for each length), whose
// unused ones weigh nothing.
const char* FRAGMENT_SHADER = R"(
#version 120
uniform sampler2D cells;
uniform sampler2D lists;
uniform sampler2D atlas;
// The grid's constants are written here, so that the compiler folds them.
%s
uniform vec2 shake;
uniform vec3 background;
uniform float height; // the window's

// The alpha that the glyph of cell n, with its cell's data, gives the pixel at.
float alphaOf(vec2 n, vec4 data, vec2 at) {
    vec2 phase = PHASE(n);
    vec2 offset = at - floor(n * cell + shake - fract(phase * cell) + 0.5) - slot_first;
    float byte = floor(data.a * 255.0 + 0.5);
    vec2 slot = vec2(mod(byte, 16.0), floor(byte / 16.0) + 16.0 * (phase.y * phases.x + phase.x));
    // The atlas was drawn as a render texture, whose rows run upwards.
    vec2 texel = slot * slot_size + offset + 0.5;
    // Exact: the atlas's sides are powers of two.
    float alpha = texture2D(atlas, texel * (vec2(1.0, -1.0) / atlas_size) + vec2(0.0, 1.0)).a;
    // Outside its slot a glyph is clear.
    vec2 inside = step(vec2(0.0), offset) * step(offset, slot_size - 1.0);
    return alpha * inside.x * inside.y;
}

// A listed neighbour's glyph over the colour; the list's end weighs nothing.
vec3 layer(vec3 color, vec2 b, float code, vec2 at) {
    vec2 n = b + vec2(mod(code, 3.0), floor(code / 3.0)) - 1.0;
    vec4 data = texture2D(cells, (n + 1.5) / grid_texture);
    return mix(color, data.rgb, step(code, 8.5) * alphaOf(n, data, at));
}

void main() {
    // The pixel centre in the window's pixels, exactly (an interpolated position is not, and
    // a centre on an edge must go the way the rasteriser sends it).
    vec2 pixel = vec2(gl_FragCoord.x, height - gl_FragCoord.y);
    // A pixel centre on the edge between two backgrounds goes to the right one across and to
    // the upper one down, as the rasteriser gives it: the window's rows run upwards for GL.
    vec2 corner = vec2(-cell.x / 10.0, cell.y / 5.0);
    vec2 from = (pixel - corner) / cell;
    vec2 b = vec2(floor(from.x), ceil(from.y) - 1.0);
    vec2 at = floor(pixel);
    vec2 where = (b + 1.5) / grid_texture;
    vec4 list = floor(texture2D(lists, where) * 255.0 + 0.5);
    // The background's own glyph is always drawn first over it.
    vec4 own = texture2D(cells, where);
    vec3 color = mix(background, own.rgb, alphaOf(b, own, at));
    // As many layers as the longest list of the frame.
%s    gl_FragColor = vec4(color, 1.0);
}
)";

unsigned int powerOfTwo(int at_least) {
    unsigned int size = 1;
    while (size < static_cast<unsigned int>(at_least)) size *= 2;
    return size;
}

float fraction(float x) {
    return x - std::floor(x);
}

// The sub-pixel phases of the origins n * step for n from 0 to count - 1: the shortest
// period after which they repeat (within rounding), and each phase's fraction; 0 when none
// of at most 8 does.
int phasesOf(float step, int count, float* fractions) {
    for (int period = 1; period <= 8; period++) {
        bool repeats = true;
        for (int n = period; n < count && repeats; n++) {
            float d = std::fabs(fraction(static_cast<float>(n) * step) -
                                fraction(static_cast<float>(n % period) * step));
            repeats = std::min(d, 1 - d) < 1.0f / 256;
        }
        if (!repeats) continue;
        for (int p = 0; p < period; p++) fractions[p] = fraction(static_cast<float>(p) * step);
        return period;
    }
    return 0;
}

} // namespace

GridRenderer::GridRenderer()
    : usable(false), p_glyphs(nullptr), columns(0), rows(0), stride(0), window_width(0),
      window_height(0), texture_width(0), texture_height(0), cell_width(0), cell_height(0),
      phases_x(0), phases_y(0), phase_x(), phase_y(), slot_left(0), slot_top(0), slot_width(0),
      slot_height(0), atlas_width(0), atlas_height(0), reach_left(0), reach_top(0), reach_right(0),
      reach_bottom(0), reach_valid(false), reach_shake_x(0), reach_shake_y(0) {}

GridRenderer::~GridRenderer() = default;

bool GridRenderer::pays(long long cells, int width, int height) {
    // More cells than this overflow the product, and outweigh any window.
    if (cells > std::numeric_limits<long long>::max() / PIXELS_PER_CELL) return true;
    return cells * PIXELS_PER_CELL >= static_cast<long long>(width) * height;
}

bool GridRenderer::overhangFits(float sx, float sy) const {
    return reach_left + sx >= -1.1f * cell_width && reach_right + sx <= 1.9f * cell_width &&
           reach_top + sy >= -0.8f * cell_height && reach_bottom + sy <= 2.2f * cell_height;
}

void GridRenderer::clear() {
    usable = false;
    for (auto& shader : p_shaders) shader.reset();
    p_canvas.reset();
    p_cell_data.reset();
    p_glyph_lists.reset();
    cells.clear();
    order.clear();
    p_glyphs = nullptr;
}

bool GridRenderer::setUp(const sf::Font& font, const CellBatch& glyphs, unsigned int character_size,
                         int width, int height, int new_columns, int new_rows,
                         sf::Color new_background) {
    clear();
    if (!sf::Shader::isAvailable() || new_columns <= 0 || new_rows <= 0 || width <= 0 ||
        height <= 0)
        return false;
    p_glyphs = &glyphs;
    columns = new_columns;
    rows = new_rows;
    background = new_background;
    window_width = width;
    window_height = height;
    cell_width = static_cast<float>(width) / static_cast<float>(columns);
    cell_height = static_cast<float>(height) / static_cast<float>(rows);
    phases_x = phasesOf(cell_width, columns, phase_x);
    phases_y = phasesOf(cell_height, rows, phase_y);
    if (phases_x == 0 || phases_y == 0 || phases_x * phases_y > 8) return false;

    // Every glyph must overhang no further than the neighbouring cells' backgrounds.
    reach_left = reach_top = 1e9f;
    reach_right = reach_bottom = -1e9f;
    for (int i = 0; i < 256; i++) {
        const CellBatch::Glyph& g = glyphs.glyph(static_cast<unsigned char>(i));
        if (!g.visible) continue;
        reach_left = std::min(reach_left, g.left);
        reach_top = std::min(reach_top, g.top);
        reach_right = std::max(reach_right, g.right);
        reach_bottom = std::max(reach_bottom, g.bottom);
    }
    if (reach_left > reach_right) return false;
    if (!overhangFits(0, 0)) return false;
    // A slot holds the glyph's quad at any phase, and the cell's own background, from the
    // pixel that holds the origin.
    slot_left = static_cast<int>(std::floor(std::min(reach_left, -cell_width / 10))) - 1;
    slot_top = static_cast<int>(std::floor(std::min(reach_top, cell_height / 5))) - 1;
    slot_width = static_cast<int>(std::ceil(std::max(reach_right, cell_width))) + 2 - slot_left;
    slot_height =
        static_cast<int>(std::ceil(std::max(reach_bottom, cell_height * 1.2f))) + 2 - slot_top;
    atlas_width = static_cast<int>(powerOfTwo(16 * slot_width));
    atlas_height = static_cast<int>(powerOfTwo(16 * slot_height * phases_x * phases_y));

    // The cell and list textures are uploaded whole every frame: no larger than the grid and
    // its margins where the driver takes textures of any size.
    const bool any_size = sf::Context::isExtensionAvailable("GL_ARB_texture_non_power_of_two");
    texture_width = any_size ? columns + 2 : static_cast<int>(powerOfTwo(columns + 2));
    texture_height = any_size ? rows + 2 : static_cast<int>(powerOfTwo(rows + 2));
    // A cell's index is its texel's in the cell and list textures.
    stride = texture_width;
    gl_get_integer = reinterpret_cast<GetInteger>(sf::Context::getFunction("glGetIntegerv"));
    gl_bind_texture = reinterpret_cast<BindTexture>(sf::Context::getFunction("glBindTexture"));
    gl_tex_sub_image = reinterpret_cast<TexSubImage>(sf::Context::getFunction("glTexSubImage2D"));
    char constants[1024];
    std::snprintf(constants, sizeof constants,
                  "const vec2 cell = vec2(%.9g, %.9g);\n"
                  "const vec2 grid_texture = vec2(%d.0, %d.0);\n"
                  "const vec2 atlas_size = vec2(%d.0, %d.0);\n"
                  "const vec2 slot_first = vec2(%d.0, %d.0);\n"
                  "const vec2 slot_size = vec2(%d.0, %d.0);\n"
                  "const vec2 phases = vec2(%d.0, %d.0);\n"
                  // An axis with one phase needs no arithmetic for it.
                  "#define PHASE(n) vec2(%s, %s)\n",
                  static_cast<double>(cell_width), static_cast<double>(cell_height), texture_width,
                  texture_height, atlas_width, atlas_height, slot_left, slot_top, slot_width,
                  slot_height, phases_x, phases_y, phases_x > 1 ? "mod(n.x, phases.x)" : "0.0",
                  phases_y > 1 ? "mod(n.y, phases.y)" : "0.0");
    shader_constants = constants;
    p_cell_data = std::make_unique<sf::Texture>();
    p_glyph_lists = std::make_unique<sf::Texture>();
    if (!p_cell_data->create(static_cast<unsigned int>(texture_width),
                             static_cast<unsigned int>(texture_height)) ||
        !p_glyph_lists->create(static_cast<unsigned int>(texture_width),
                               static_cast<unsigned int>(texture_height)) ||
        !buildAtlas(font, character_size) || !shaderFor(MAX_LIST)) {
        // The longest lists' shader tells whether the driver takes the pass at all.
        clear();
        return false;
    }
    // Sizes in size_t: on a driver that takes textures of 32768 texels a side, the pixel count
    // of the cell texture times four overflows an int.
    cells.assign(static_cast<std::size_t>(stride) * static_cast<std::size_t>(rows + 2),
                 Cell{0, 0, sf::Color(), 0});
    column_phase.resize(static_cast<std::size_t>(columns));
    for (int x = 0; x < columns; x++)
        column_phase[static_cast<std::size_t>(x)] = static_cast<sf::Uint8>(x % phases_x);
    row_phase.resize(static_cast<std::size_t>(rows));
    for (int y = 0; y < rows; y++)
        row_phase[static_cast<std::size_t>(y)] = static_cast<sf::Uint8>((y % phases_y) * phases_x);
    cell_pixels.assign(
        static_cast<std::size_t>(texture_width) * static_cast<std::size_t>(texture_height) * 4, 0);
    // Cells not drawn show a blank glyph.
    for (std::size_t i = 3; i < cell_pixels.size(); i += 4) cell_pixels[i] = ' ';
    list_pixels.assign(cell_pixels.size(), static_cast<sf::Uint8>(LIST_END));
    list_lengths.assign(cells.size(), 0);
    listed.clear();

    reach_valid = false;
    usable = true;
    return true;
}

sf::Shader* GridRenderer::shaderFor(int layers) {
    std::unique_ptr<sf::Shader>& shader = p_shaders[layers];
    if (shader) return shader.get();
    static const char* const LAYERS[MAX_LIST] = {"r", "g", "b", "a"};
    std::string lines;
    for (int i = 0; i < layers; i++)
        lines += std::string("    color = layer(color, b, list.") + LAYERS[i] + ", at);\n";
    char fragment[8192];
    std::snprintf(fragment, sizeof fragment, FRAGMENT_SHADER, shader_constants.c_str(),
                  lines.c_str());
    auto made = std::make_unique<sf::Shader>();
    if (!made->loadFromMemory(VERTEX_SHADER, fragment)) return nullptr;
    made->setUniform("cells", *p_cell_data);
    made->setUniform("atlas", p_canvas->getTexture());
    // Without layers the lists are not read.
    if (layers > 0) made->setUniform("lists", *p_glyph_lists);
    shader = std::move(made);
    return shader.get();
}

// Each glyph is drawn once per phase as sf::Text draws it, white and without blending, so
// that its slot holds the very alpha a cell's glyph gives each pixel it covers.
bool GridRenderer::buildAtlas(const sf::Font& font, unsigned int character_size) {
    const unsigned int width = static_cast<unsigned int>(atlas_width);
    const unsigned int height = static_cast<unsigned int>(atlas_height);
    if (width > sf::Texture::getMaximumSize() || height > sf::Texture::getMaximumSize())
        return false;
    // The render texture is the atlas, read as drawn: no copies through memory.
    p_canvas = std::make_unique<sf::RenderTexture>();
    sf::RenderTexture& canvas = *p_canvas;
    if (!canvas.create(width, height)) return false;
    canvas.clear(sf::Color::Transparent);
    sf::Text text("", font, character_size);
    text.setStyle(sf::Text::Bold);
    text.setFillColor(sf::Color::White);
    sf::RenderStates states(sf::BlendNone);
    for (int py = 0; py < phases_y; py++) {
        for (int px = 0; px < phases_x; px++) {
            int block = 16 * (py * phases_x + px);
            for (int i = 0; i < 256; i++) {
                if (!p_glyphs->glyph(static_cast<unsigned char>(i)).visible) continue;
                float x = static_cast<float>((i % 16) * slot_width - slot_left) + phase_x[px];
                float y =
                    static_cast<float>((i / 16 + block) * slot_height - slot_top) + phase_y[py];
                text.setString(sf::String(static_cast<char>(i)));
                text.setPosition(x, y);
                canvas.draw(text, states);
            }
        }
    }
    canvas.display();
    return true;
}

bool GridRenderer::add(float column, float row, unsigned char ch, sf::Color fill) {
    // In range first (which NaN is not), so that the conversions are defined.
    if (!usable || !(column >= 0) || !(row >= 0) || column >= static_cast<float>(columns) ||
        row >= static_cast<float>(rows))
        return false;
    const int x = static_cast<int>(column), y = static_cast<int>(row);
    if (static_cast<float>(x) != column || static_cast<float>(y) != row) return false;
    Cell& cell = at(x, y);
    if (cell.order != 0) return false;
    order.push_back((y + 1) * stride + x + 1);
    cell = {ch,
            static_cast<sf::Uint8>(row_phase[static_cast<std::size_t>(y)] +
                                   column_phase[static_cast<std::size_t>(x)]),
            fill, static_cast<int>(order.size())};
    sf::Uint8* texel = &cell_pixels[static_cast<std::size_t>(order.back()) * 4];
    texel[0] = fill.r;
    texel[1] = fill.g;
    texel[2] = fill.b;
    texel[3] = ch;
    return true;
}

void GridRenderer::reset() {
    for (int index : order) {
        cells[static_cast<std::size_t>(index)].order = 0;
        cell_pixels[static_cast<std::size_t>(index) * 4 + 3] = ' ';
    }
    order.clear();
}

void GridRenderer::replay(int shake_x, int shake_y, CellBatch& batch) const {
    for (int index : order) {
        const Cell& cell = cells[static_cast<std::size_t>(index)];
        float px = static_cast<float>(index % stride - 1) * cell_width;
        float py = static_cast<float>(index / stride - 1) * cell_height;
        float left = px - cell_width / 10, top = py + cell_height / 5;
        batch.addCell({left, top, left + cell_width, top + cell_height},
                      px + static_cast<float>(shake_x), py + static_cast<float>(shake_y), cell.ch,
                      cell.fill);
    }
}

namespace {

// Whether a quad and a background, each over [from, to) on one axis, share a column (or a
// row) of pixel centres; the margin covers the rasteriser's rounding, and a tie counts.
bool shareCentres(float from, float to, float background_from, float background_to) {
    const float margin = 1.0f / 32;
    float low = std::max(from, background_from) - margin;
    float high = std::min(to, background_to) + margin;
    return std::ceil(low - 0.5f) + 0.5f < high;
}

using Area = CellBatch::Area;

Area around(const Area& a, const Area& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

float pixelsOf(const Area& a) {
    return (a.right - a.left) * (a.bottom - a.top);
}

} // namespace

// Which backgrounds around its cell each glyph covers pixels of, at each phase: the codes
// (dx + 1) + 3 (dy + 1) of the backgrounds (-dx, -dy) cells away, whose lists name the
// glyph's cell as their neighbour (dx, dy).
void GridRenderer::findReach(float sx, float sy) {
    reach.assign(static_cast<std::size_t>(phases_x * phases_y * 256), Reach{0, {}});
    for (int py = 0; py < phases_y; py++) {
        for (int px = 0; px < phases_x; px++) {
            // A cell of this phase, as every other cell of it lies within rounding.
            const float ox = static_cast<float>(px) * cell_width + sx;
            const float oy = static_cast<float>(py) * cell_height + sy;
            for (int i = 0; i < 256; i++) {
                const CellBatch::Glyph& g = p_glyphs->glyph(static_cast<unsigned char>(i));
                if (!g.visible) continue;
                Reach& r = reach[static_cast<std::size_t>((py * phases_x + px) * 256 + i)];
                for (int code = 0; code < 9; code++) {
                    if (code == 4) continue;
                    const float left =
                        static_cast<float>(px - (code % 3 - 1)) * cell_width - cell_width / 10;
                    const float top =
                        static_cast<float>(py - (code / 3 - 1)) * cell_height + cell_height / 5;
                    if (shareCentres(ox + g.left, ox + g.right, left, left + cell_width) &&
                        shareCentres(oy + g.top, oy + g.bottom, top, top + cell_height))
                        r.codes[r.count++] = static_cast<sf::Uint8>(code);
                }
            }
        }
    }
}

void GridRenderer::addBand(const CellBatch::Area& band, float w, float h) {
    // Whole pixels, within the window.
    const float left = std::max(std::floor(band.left), 0.0f);
    const float top = std::max(std::floor(band.top), 0.0f);
    const float right = std::min(std::ceil(band.right), w);
    const float bottom = std::min(std::ceil(band.bottom), h);
    if (!(left < right && top < bottom)) return;
    const sf::Vector2f corners[6] = {{left, top},  {right, top},    {left, bottom},
                                     {right, top}, {right, bottom}, {left, bottom}};
    for (const sf::Vector2f& corner : corners) bands.emplace_back(corner, corner);
}

// The bands hold every pixel that a listed neighbour's glyph can cover: per list entry, the
// part of the background that the neighbour's glyph quad overlaps. A band holds every pixel
// whose centre lies in it or on its sides, within the rasteriser's rounding. Any larger band
// draws the same pixels, so those of neighbouring backgrounds of a row are joined where that
// adds fewer pixels than a band's triangles cost.
void GridRenderer::findBands(float sx, float sy, float w, float h) {
    const float margin = 1.0f / 32;
    std::sort(listed.begin(), listed.end());
    Area run = CellBatch::NOTHING;
    int run_row = -2;
    for (int index : listed) {
        const std::size_t at_b = static_cast<std::size_t>(index);
        const int bx = index % stride - 1, by = index / stride - 1;
        const float left = static_cast<float>(bx) * cell_width - cell_width / 10;
        const float top = static_cast<float>(by) * cell_height + cell_height / 5;
        Area band = CellBatch::NOTHING;
        for (int i = 0; i < list_lengths[at_b]; i++) {
            const int code = list_pixels[at_b * 4 + static_cast<std::size_t>(i)];
            const int dx = code % 3 - 1, dy = code / 3 - 1;
            const Cell& n = cells[static_cast<std::size_t>(index + dx + dy * stride)];
            const CellBatch::Glyph& g = p_glyphs->glyph(n.ch);
            const float ox = static_cast<float>(bx + dx) * cell_width + sx;
            const float oy = static_cast<float>(by + dy) * cell_height + sy;
            band = around(band,
                          {std::max(left, ox + g.left) - margin, std::max(top, oy + g.top) - margin,
                           std::min(left + cell_width, ox + g.right) + margin,
                           std::min(top + cell_height, oy + g.bottom) + margin});
        }
        const Area joined = around(run, band);
        if (by == run_row && pixelsOf(joined) - pixelsOf(run) - pixelsOf(band) <= JOIN_PIXELS) {
            run = joined;
            continue;
        }
        if (run_row != -2) addBand(run, w, h);
        run_row = by;
        run = band;
    }
    if (run_row != -2) addBand(run, w, h);
}

// sf::Texture::update flushes the driver's queue, which makes a software rasteriser draw the
// window's clear as a pass of its own; a plain upload leaves it to the frame.
void GridRenderer::upload(sf::Texture& texture, const sf::Uint8* pixels) const {
    if (!gl_get_integer || !gl_bind_texture || !gl_tex_sub_image) {
        texture.update(pixels);
        return;
    }
    GLint bound = 0;
    gl_get_integer(GL_TEXTURE_BINDING_2D, &bound);
    gl_bind_texture(GL_TEXTURE_2D, texture.getNativeHandle());
    gl_tex_sub_image(GL_TEXTURE_2D, 0, 0, 0, texture_width, texture_height, GL_RGBA,
                     GL_UNSIGNED_BYTE, pixels);
    gl_bind_texture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

bool GridRenderer::draw(sf::RenderTarget& target, int shake_x, int shake_y, CellBatch& batch) {
    const float sx = static_cast<float>(shake_x), sy = static_cast<float>(shake_y);
    bool fits =
        pays(static_cast<int>(order.size()), window_width, window_height) && overhangFits(sx, sy);

    if (fits && !(reach_valid && reach_shake_x == shake_x && reach_shake_y == shake_y)) {
        findReach(sx, sy);
        reach_valid = true;
        reach_shake_x = shake_x;
        reach_shake_y = shake_y;
    }
    // Per background, the neighbours' glyphs that show over it after its own: those drawn
    // after it (all of them where no background was drawn) whose quads reach into it, in
    // drawing order, which is the order they are found in here.
    if (fits) {
        for (int index : listed) {
            const std::size_t at_b = static_cast<std::size_t>(index);
            list_lengths[at_b] = 0;
            std::fill_n(&list_pixels[at_b * 4], 4, static_cast<sf::Uint8>(LIST_END));
        }
        listed.clear();
    }
    int longest = 0;
    int away[9]; // from a cell to the background that names it as neighbour `code`
    for (int code = 0; code < 9; code++) away[code] = -(code % 3 - 1) - (code / 3 - 1) * stride;
    for (std::size_t k = 0; k < order.size() && fits; k++) {
        const int index = order[k];
        const Cell& n = cells[static_cast<std::size_t>(index)];
        const Reach& r = reach[static_cast<std::size_t>(n.phase * 256 + n.ch)];
        for (int i = 0; i < r.count; i++) {
            const int code = r.codes[i];
            const std::size_t at_b = static_cast<std::size_t>(index + away[code]);
            if (cells[at_b].order > n.order) continue;
            sf::Uint8& length = list_lengths[at_b];
            if (length == 0) listed.push_back(static_cast<int>(at_b));
            if (length == MAX_LIST) {
                fits = false;
                break;
            }
            list_pixels[at_b * 4 + length++] = static_cast<sf::Uint8>(code);
            longest = std::max(longest, static_cast<int>(length));
        }
    }
    sf::Shader* own = fits ? shaderFor(0) : nullptr;
    sf::Shader* shader = own ? shaderFor(longest) : nullptr;
    fits = shader != nullptr;
    if (!fits) {
        replay(shake_x, shake_y, batch);
        reset();
        return false;
    }
    upload(*p_cell_data, cell_pixels.data());
    // Without layers the lists are not read.
    if (longest > 0) upload(*p_glyph_lists, list_pixels.data());

    for (sf::Shader* each : {own, shader}) {
        each->setUniform("shake", sf::Glsl::Vec2(sx, sy));
        each->setUniform("height", static_cast<float>(target.getSize().y));
        each->setUniform("background", sf::Glsl::Vec3(background.r / 255.0f, background.g / 255.0f,
                                                      background.b / 255.0f));
    }
    // Every pixel first takes its background's own glyph; then the parts of backgrounds that
    // listed neighbours' glyphs overlap are drawn again with the lists. Most pixels lie in no
    // band and cost one glyph.
    const float w = static_cast<float>(target.getSize().x);
    const float h = static_cast<float>(target.getSize().y);
    bands.clear();
    addBand({0, 0, w, h}, w, h);
    sf::RenderStates states(sf::BlendNone);
    states.shader = own;
    target.draw(bands.data(), bands.size(), sf::Triangles, states);
    if (longest > 0) {
        bands.clear();
        findBands(sx, sy, w, h);
        states.shader = shader;
        target.draw(bands.data(), bands.size(), sf::Triangles, states);
    }
    reset();
    return true;
}

} // namespace qs
