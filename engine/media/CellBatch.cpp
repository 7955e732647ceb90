#include "media/CellBatch.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Shape.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/String.hpp>

namespace qs {

namespace {

// What was drawn is kept per square tile of this many pixels.
const int TILE = 4;
// Past this many tiles the window is not tracked and every background is drawn whole.
const int MAX_TILES = 1 << 22;

const float INF = std::numeric_limits<float>::infinity();

// A batch is handed to the driver in parts of about this many vertices, so that a software
// rasteriser works on one part while the next is collected instead of on all of them at once.
const std::size_t PART_VERTICES = 6 * 1024;

// SFML's font page keeps a 2 x 2 opaque white square at its top-left corner; sampling its
// middle lets backgrounds and shapes share the glyphs' texture, and so their vertex array.
const float WHITE_TEXEL = 1;

// A software rasteriser sets up an untextured triangle in about two thirds of the time of a
// textured one; a run of shapes this long pays for the draw of its own that this takes.
const std::size_t UNTEXTURED_RUN = 3 * 32;

// Two triangles with the diagonal sf::Text gives its glyph quads.
void setQuad(sf::Vertex* v, const CellBatch::Area& box, sf::Color color, float u1, float v1,
             float u2, float v2) {
    v[0] = sf::Vertex(sf::Vector2f(box.left, box.top), color, sf::Vector2f(u1, v1));
    v[1] = sf::Vertex(sf::Vector2f(box.right, box.top), color, sf::Vector2f(u2, v1));
    v[2] = sf::Vertex(sf::Vector2f(box.left, box.bottom), color, sf::Vector2f(u1, v2));
    v[3] = v[2];
    v[4] = v[1];
    v[5] = sf::Vertex(sf::Vector2f(box.right, box.bottom), color, sf::Vector2f(u2, v2));
}

// A pixel is drawn by the triangles its centre falls in. Edges reach the rasteriser snapped to
// a fraction of a pixel, so a centre closer than this to an edge may fall on either side.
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

const CellBatch::Area CellBatch::NOTHING = {INF, INF, -INF, -INF};

CellBatch::CellBatch()
    : p_texture(nullptr), p_font(nullptr), character_size(0), glyphs(), known(),
      background_color(sf::Color::Black), columns(0), rows(0), untracked(true), tiles_marked(false),
      glyph_pending(false), pending() {}

void CellBatch::setUp(const sf::Font& font, unsigned int new_character_size, int width, int height,
                      sf::Color background) {
    quads.clear();
    p_font = &font;
    character_size = new_character_size;
    std::fill(std::begin(known), std::end(known), false);
    p_texture = &font.getTexture(character_size);
    background_color = background;
    resizeTiles(width, height);
    cleared();
}

void CellBatch::learn(unsigned char ch) const {
    const float padding = 1; // as sf::Text pads its quads, for the smooth texture's edges
    // The same conversion sf::Text makes of the one-character string.
    sf::String str(static_cast<char>(ch));
    sf::Uint32 code = str.isEmpty() ? 0 : str[0];
    Glyph& quad = glyphs[ch];
    known[ch] = true;
    quad.visible = code != ' ' && code != '\t' && code != '\n' && code != '\r';
    if (!p_font) {
        quad.visible = false;
        return;
    }
    const sf::Glyph& glyph = p_font->getGlyph(code, character_size, true);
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

void CellBatch::clear() {
    quads.clear();
    shape_runs.clear();
    p_texture = nullptr;
    p_font = nullptr;
    std::fill(std::begin(known), std::end(known), false);
    glyph_pending = false;
    untracked = true;
}

void CellBatch::resizeTiles(int width, int height) {
    int across = width > 0 ? (width + TILE - 1) / TILE : 0;
    int down = height > 0 ? (height + TILE - 1) / TILE : 0;
    bool usable = across > 0 && down > 0 && across <= MAX_TILES / down;
    columns = usable ? across : 0;
    rows = usable ? down : 0;
    drawn.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), NOTHING);
    tiles_marked = false;
}

void CellBatch::cleared() {
    quads.clear();
    shape_runs.clear();
    // A frame the grid drew marks no tiles.
    if (tiles_marked) std::fill(drawn.begin(), drawn.end(), NOTHING);
    tiles_marked = false;
    untracked = columns == 0;
    glyph_pending = false;
}

void CellBatch::setBackground(sf::Color new_background) {
    commitGlyph();
    background_color = new_background;
    untracked = true;
}

void CellBatch::drawnElsewhere() {
    commitGlyph();
    untracked = true;
}

void CellBatch::markDrawn(const Area& area) {
    if (untracked) return;
    tiles_marked = true;
    int x0 = tileOf(area.left, columns), x1 = tileOf(area.right, columns);
    int y0 = tileOf(area.top, rows), y1 = tileOf(area.bottom, rows);
    for (int y = y0; y <= y1; y++) {
        float top = std::max(area.top, tileStart(y));
        float bottom = std::min(area.bottom, tileEnd(y, rows));
        Area* row = &drawn[static_cast<std::size_t>(y) * static_cast<std::size_t>(columns)];
        for (int x = x0; x <= x1; x++) {
            Area& tile = row[x];
            tile.left = std::min(tile.left, std::max(area.left, tileStart(x)));
            tile.right = std::max(tile.right, std::min(area.right, tileEnd(x, columns)));
            tile.top = std::min(tile.top, top);
            tile.bottom = std::max(tile.bottom, bottom);
        }
    }
}

CellBatch::Area CellBatch::drawnUnder(const Area& area) const {
    if (untracked) return area;
    int x0 = tileOf(area.left, columns), x1 = tileOf(area.right, columns);
    int y0 = tileOf(area.top, rows), y1 = tileOf(area.bottom, rows);
    Area cover = NOTHING;
    for (int y = y0; y <= y1; y++) {
        const Area* row = &drawn[static_cast<std::size_t>(y) * static_cast<std::size_t>(columns)];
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

void CellBatch::commitGlyph() {
    if (!glyph_pending) return;
    glyph_pending = false;
    markDrawn({pending.left, pending.top, pending.right, pending.bottom});
}

bool CellBatch::clipGlyph(const Area& b) {
    Glyph& g = pending;
    if (!(b.left < g.right && g.left < b.right && b.top < g.bottom && g.top < b.bottom))
        return true;
    bool across = covers(b.left, b.right, g.left, g.right);
    bool down = covers(b.top, b.bottom, g.top, g.bottom);
    if (across && down) {
        quads.resize(quads.size() - 6);
        glyph_pending = false;
        return true;
    }
    // A cut across the glyph's middle, or into a corner, would leave more than one quad.
    if (!(down && cutSpan(g.left, g.right, g.u1, g.u2, b.left, b.right)) &&
        !(across && cutSpan(g.top, g.bottom, g.v1, g.v2, b.top, b.bottom)))
        return false;
    sf::Vertex* quad = &quads[quads.size() - 6];
    setQuad(quad, {g.left, g.top, g.right, g.bottom}, quad->color, g.u1, g.v1, g.u2, g.v2);
    return true;
}

void CellBatch::appendQuad(const Area& box, sf::Color color, float u1, float v1, float u2,
                           float v2) {
    quads.resize(quads.size() + 6);
    setQuad(&quads[quads.size() - 6], box, color, u1, v1, u2, v2);
}

void CellBatch::addBackground(const Area& background) {
    commitGlyph();
    // The part of the background to paint is what the drawn boxes leave of it.
    Area cover = drawnUnder(background);
    if (cover.empty()) return;
    // A pixel of margin against rounding; the edges that reach the cell's stay exact.
    Area box = background;
    if (!untracked) {
        box.left = std::max(box.left, cover.left - 1);
        box.top = std::max(box.top, cover.top - 1);
        box.right = std::min(box.right, cover.right + 1);
        box.bottom = std::min(box.bottom, cover.bottom + 1);
    }
    appendQuad(box, background_color, WHITE_TEXEL, WHITE_TEXEL, WHITE_TEXEL, WHITE_TEXEL);
}

void CellBatch::addCell(const Area& background, float x, float y, unsigned char ch,
                        sf::Color fill) {
    // Over nothing but the glyph just before it, a background is the same as cutting that
    // glyph short, which saves a quad.
    if (untracked || !glyph_pending || !drawnUnder(background).empty() || !clipGlyph(background))
        addBackground(background);
    const Glyph& quad = glyph(ch);
    if (!quad.visible) return;
    commitGlyph();
    pending = quad;
    pending.left += x;
    pending.top += y;
    pending.right += x;
    pending.bottom += y;
    appendQuad({pending.left, pending.top, pending.right, pending.bottom}, fill, pending.u1,
               pending.v1, pending.u2, pending.v2);
    glyph_pending = true;
}

void CellBatch::addShape(const sf::Shape& shape) {
    std::size_t count = shape.getPointCount();
    if (count < 3) return;
    commitGlyph();
    // SFML fans a shape's triangles about its centre; for the convex shapes drawn here a fan
    // about the first point covers the same pixels with two triangles fewer, and a software
    // rasteriser pays for every triangle.
    const sf::Transform& transform = shape.getTransform();
    const sf::Vector2f white(WHITE_TEXEL, WHITE_TEXEL);
    const sf::Color color = shape.getFillColor();
    const std::size_t begin = quads.size();
    sf::Vector2f first = transform.transformPoint(shape.getPoint(0));
    sf::Vector2f previous = transform.transformPoint(shape.getPoint(1));
    Area box = {std::min(first.x, previous.x), std::min(first.y, previous.y),
                std::max(first.x, previous.x), std::max(first.y, previous.y)};
    quads.reserve(quads.size() + 3 * (count - 2));
    for (std::size_t i = 2; i < count; i++) {
        sf::Vector2f next = transform.transformPoint(shape.getPoint(i));
        quads.emplace_back(first, color, white);
        quads.emplace_back(previous, color, white);
        quads.emplace_back(next, color, white);
        previous = next;
        box.left = std::min(box.left, next.x);
        box.right = std::max(box.right, next.x);
        box.top = std::min(box.top, next.y);
        box.bottom = std::max(box.bottom, next.y);
    }
    markDrawn(box);
    if (!shape_runs.empty() && shape_runs.back().end == begin)
        shape_runs.back().end = quads.size();
    else
        shape_runs.push_back({begin, quads.size()});
}

void CellBatch::drawPart(sf::RenderTarget& target, std::size_t from, std::size_t to,
                         const sf::Texture* texture) const {
    if (from < to) target.draw(&quads[from], to - from, sf::Triangles, sf::RenderStates(texture));
}

// Long runs of shapes are drawn without the texture, whose white texel gives their colours
// unchanged, and the rest in as few draws as that leaves.
void CellBatch::flush(sf::RenderTarget& target) {
    commitGlyph();
    std::size_t from = 0;
    for (const Run& run : shape_runs) {
        if (run.end - run.begin < UNTEXTURED_RUN) continue;
        drawPart(target, from, run.begin, p_texture);
        drawPart(target, run.begin, run.end, nullptr);
        from = run.end;
    }
    drawPart(target, from, quads.size(), p_texture);
    quads.clear();
    shape_runs.clear();
}

bool CellBatch::full() const {
    return quads.size() >= PART_VERTICES;
}

} // namespace qs
