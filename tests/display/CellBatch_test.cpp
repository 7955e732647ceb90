// The cell batch on its own: what it keeps of each background, glyph and shape, and the
// pixels it draws on a render texture against drawing each piece with SFML.
#include <gtest/gtest.h>

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Text.hpp>

#include "DisplayTestSupport.h"
#include "TestSupport.h"
#include "media/CellBatch.h"

namespace {

using qs::CellBatch;

// Cells of 12.8 x 32 pixels and glyphs of 25, as in the default window.
const float W = 12.8f, H = 32.0f;
const unsigned int SIZE = 25;

CellBatch::Area backgroundOf(float column, float row) {
    float x = column * W, y = row * H;
    return {x - W / 10, y + H / 5, x - W / 10 + W, y + H / 5 + H};
}

class CellBatchTest : public testing::Test {
protected:
    void SetUp() override {
        qstest::installFont();
        ASSERT_TRUE(font.loadFromFile("qs-font.ttf"));
        batch.setUp(font, SIZE, 320, 160, sf::Color::Blue);
    }
    void addCell(float column, float row, char ch, sf::Color fill = sf::Color::White) {
        batch.addCell(backgroundOf(column, row), column * W, row * H,
                      static_cast<unsigned char>(ch), fill);
    }
    std::size_t quads() const { return batch.vertices().size() / 6; }

    sf::Font font;
    CellBatch batch;
};

TEST_F(CellBatchTest, KeepsOnlyTheBackgroundsThatCoverSomething) {
    // Right after the clear a background changes nothing.
    addCell(1, 1, ' ');
    EXPECT_EQ(batch.vertices().size(), 0u);
    // A glyph whose background lands on nothing drawn: just the glyph.
    addCell(2, 1, 'M');
    EXPECT_EQ(quads(), 1u);
    // A cell drawn over it: its background cuts off the part of the glyph it covers instead
    // of being drawn, and removes a glyph that it covers whole.
    addCell(2, 1, ' ');
    ASSERT_EQ(quads(), 1u);
    EXPECT_EQ(batch.vertices()[0].color, sf::Color::White);
    EXPECT_FLOAT_EQ(batch.vertices()[0].position.x, 3 * W - W / 10);
    addCell(6, 1, '.');
    addCell(6, 1, ' ');
    EXPECT_EQ(quads(), 1u);
    // Unknown drawing on the window: every background is drawn whole again.
    batch.drawnElsewhere();
    addCell(8, 1, ' ');
    ASSERT_EQ(quads(), 2u);
    EXPECT_EQ(batch.vertices()[6].color, sf::Color::Blue);
    EXPECT_EQ(batch.vertices()[6].position, sf::Vector2f(8 * W - W / 10, H + H / 5));
    // Until the next clear, which also drops what was collected for the frame before it.
    batch.cleared();
    EXPECT_EQ(batch.vertices().size(), 0u);
    addCell(4, 1, ' ');
    EXPECT_EQ(batch.vertices().size(), 0u);
}

TEST_F(CellBatchTest, ABackgroundOverAShapeIsKept) {
    sf::CircleShape shape(6, 10);
    shape.setPosition(30, 40);
    shape.setFillColor(sf::Color::Red);
    batch.addShape(shape);
    // A fan of triangles about the first point, the top of the circle.
    ASSERT_EQ(batch.vertices().size(), 24u);
    EXPECT_EQ(batch.vertices()[0].position, sf::Vector2f(36, 40));
    EXPECT_EQ(batch.vertices()[0].color, sf::Color::Red);
    // The cell under the shape paints its background; one beside it still does not.
    addCell(2, 1, ' ');
    ASSERT_EQ(batch.vertices().size(), 30u);
    EXPECT_EQ(batch.vertices()[24].color, sf::Color::Blue);
    addCell(10, 1, ' ');
    EXPECT_EQ(batch.vertices().size(), 30u);
}

TEST_F(CellBatchTest, DrawsWhatSfmlDrawsPieceByPiece) {
    sf::RenderTexture batched, reference;
    ASSERT_TRUE(batched.create(320, 160));
    ASSERT_TRUE(reference.create(320, 160));
    batched.clear(sf::Color::Blue);
    reference.clear(sf::Color::Blue);
    sf::RectangleShape rectangle(sf::Vector2f(W, H));
    rectangle.setFillColor(sf::Color::Blue);
    sf::Text text("", font, SIZE);
    text.setStyle(sf::Text::Bold);
    sf::CircleShape shape(7, 8);
    shape.setFillColor(sf::Color(250, 120, 0, 160));

    // A row of cells with a shape in the middle of it and a second row over both.
    const char* rows[] = {"gWjM|q", "Mbd#Wy"};
    for (int row = 0; row < 2; row++) {
        for (int column = 0; column < 6; column++) {
            float x = static_cast<float>(column + 2) * W, y = static_cast<float>(row + 1) * H;
            char ch = rows[row][column];
            sf::Color fill(static_cast<sf::Uint8>(40 * column), 255, 100);
            addCell(static_cast<float>(column + 2), static_cast<float>(row + 1), ch, fill);
            CellBatch::Area box =
                backgroundOf(static_cast<float>(column + 2), static_cast<float>(row + 1));
            rectangle.setPosition(box.left, box.top);
            reference.draw(rectangle);
            text.setString(sf::String(ch));
            text.setPosition(x, y);
            text.setFillColor(fill);
            reference.draw(text);
            if (row == 0 && column == 3) {
                shape.setPosition(x - 3, y + 10);
                batch.addShape(shape);
                reference.draw(shape);
            }
        }
    }
    batch.flush(batched);
    batched.display();
    reference.display();
    qstest::ImageDiff diff = qstest::compareImages(batched.getTexture().copyToImage(),
                                                   reference.getTexture().copyToImage());
    EXPECT_LE(diff.max_channel, 1) << diff.pixels << " pixels differ";
    EXPECT_EQ(batch.vertices().size(), 0u);
}

} // namespace
