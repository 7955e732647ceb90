/*
 * Turns a shape's stored colour, type and size into one filled polygon, placed in pixels and
 * handed to the display. Drawing needs a window: it converts the world position to pixels,
 * resolves the colour, sets up the circle object shared by all shapes, then passes it on. Because
 * that object is shared, a setting one draw leaves behind is still there for the next.
 */
#include "media/Shape.h"

#include <cmath>

#include "core/Config.h"
#include "core/LogManager.h"
#include "core/utility.h"
#include "media/CachedCircle.h"
#include "media/DisplayManager.h"
#include "world/geometry.h"

namespace qs {

namespace {

// Every shape is drawn with this one circle; each draw sets everything it uses.
CachedCircle& sharedCircle() {
    static CachedCircle circle;
    return circle;
}

// Before the display has its sizes the cell size is undefined; the configured
// sizes give the cell the window will have.
float defaultSize() {
    // These can be infinite or NaN, and converting such a value to an unsigned integer below would
    // be undefined, so both sizes must pass the check first.
    float width = charWidth();
    float height = charHeight();
    if (!std::isfinite(width) || !std::isfinite(height) || width <= 0 || height <= 0) {
        const Config& config = Config::getInstance();
        width = static_cast<float>(config.getWindowHorizontalPixels()) /
                static_cast<float>(config.getWindowHorizontalChars());
        height = static_cast<float>(config.getWindowVerticalPixels()) /
                 static_cast<float>(config.getWindowVerticalChars());
        if (!std::isfinite(width) || !std::isfinite(height) || width <= 0 || height <= 0) return 0;
    }
    float side = height > width ? width : height;
    // The side loses its fraction before scaling: a 12.8 by 32 cell with a font scale of 1.5 gives
    // 12 * 1.5 = 18.
    return static_cast<float>(static_cast<unsigned int>(side)) *
           Config::getInstance().getFontScale();
}

} // namespace

Shape::Shape()
    : color(WHITE), r(255), g(255), b(255), type(CIRCLE), size(defaultSize()), transparency(255) {}

void Shape::setColor(unsigned char red, unsigned char green, unsigned char blue) {
    color = CUSTOM;
    r = red;
    g = green;
    b = blue;
}

void Shape::setType(ShapeType new_type) {
    // The range test relies on the enum's order, so a type added after TRIANGLE is refused until
    // this bound moves.
    if (new_type < UNDEFINED_SHAPE || new_type > TRIANGLE) {
        LogManager::getInstance().writeLog("Shape::setType(): Unknown shape type %d. Ignoring.",
                                           static_cast<int>(new_type));
        return;
    }
    type = new_type;
}

void Shape::draw(Vector world_pos) {
    DisplayManager& display = DisplayManager::getInstance();
    if (!display.peekWindow()) {
        LogManager::getInstance().writeLog(5, "Shape::draw(): DisplayManager window not defined.");
        return;
    }
    Vector p = spacesToPixels(worldToView(world_pos));
    CachedCircle& circle = sharedCircle();

    // An engine colour overwrites the stored channels here, while CUSTOM draws with whatever they
    // already hold.
    if (color != CUSTOM) colorToRGB(color, r, g, b);
    circle.setFillColor(sf::Color(r, g, b, transparency));

    switch (type) {
    case CIRCLE: {
        // Small circles get fewer corners: size 7.9 gives 7, anything above 10 gives 10, and below
        // 3 stays at 3, the fewest that enclose an area.
        std::size_t points = 3;
        if (size > 10)
            points = 10;
        else if (size >= 3)
            points = static_cast<std::size_t>(size);
        circle.set(points, size);
        // Undoes the 45 degrees a square drawn earlier leaves on the shared circle.
        circle.setRotation(0);
        circle.setPosition(p.getX() - size / 2, p.getY() - size / 2);
        break;
    }
    case SQUARE:
        circle.set(4, size / Config::getInstance().getFontScale());
        circle.setRotation(45);
        circle.setPosition(p.getX() + size / 2, p.getY() - size / 1.75f);
        break;
    case TRIANGLE:
        circle.set(3, size / 2);
        circle.setRotation(0);
        circle.setPosition(p.getX() - size / 2, p.getY() - size / 2);
        break;
    default:
        // Only the three drawable types are ever drawn.
        return;
    }
    LogManager::getInstance().writeLog(20, "Shape::draw(): Drawing at (%.2f, %.2f)", p.getX(),
                                       p.getY());
    // The shape joins the cells in drawing order, over those before it and under those after.
    display.drawShape(circle);
}

std::string toString(Shape shape) {
    switch (shape.getType()) {
    case CIRCLE:
        return "circle";
    case SQUARE:
        return "square";
    case TRIANGLE:
        return "triangle";
    default:
        return "undefined";
    }
}

} // namespace qs
