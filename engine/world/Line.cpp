/*
 * Stores a segment's two end points in cells and, when asked, converts them to pixels and draws
 * them in one call as a two-vertex line.
 */
#include "world/Line.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include "media/DisplayManager.h"

namespace qs {

Line::Line(Vector init_p1, Vector init_p2) : p1(init_p1), p2(init_p2) {}

Line::Line() : p1(), p2() {}

void Line::draw() const {
    // Headless, or before the display starts, there is nothing to draw on.
    sf::RenderWindow* p_window = DisplayManager::getInstance().getWindow();
    if (!p_window) return;

    // Added to both ends so they move by the same half cell: (8, 12) pixels for cells of 16 by 24.
    Vector half_cell(charWidth() / 2, charHeight() / 2);
    Vector a = spacesToPixels(p1) + half_cell;
    Vector b = spacesToPixels(p2) + half_cell;
    sf::Vertex line[2] = {
        sf::Vertex(sf::Vector2f(a.getX(), a.getY())),
        sf::Vertex(sf::Vector2f(b.getX(), b.getY())),
    };
    p_window->draw(line, 2, sf::Lines);
}

std::string Line::toString() const {
    return "[" + p1.toString() + p2.toString() + "]";
}

} // namespace qs
