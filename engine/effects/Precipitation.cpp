/*
 * Scatters particles over the world at random and keeps them in circulation. The constructor picks
 * the first place; after that an out event moves the particle to the edge it travels away from,
 * and a step event with jitter on nudges its velocity. The handler never calls Particle's, so the
 * age of 0 handed to the base does not end it.
 */
#include "effects/Precipitation.h"

#include <cmath>

#include "core/LogManager.h"
#include "core/random.h"
#include "effects/truncated.h"
#include "media/DisplayManager.h"
#include "world/WorldManager.h"

namespace qs {

namespace {

// The remainder of a draw by n; with nothing to divide by (n below 1) the draw is taken and
// the remainder is 0.
int drawMod(int n) {
    int d = randomDraw();
    return n < 1 ? 0 : d % n;
}

// The minus applies to the draw before the remainder is taken: a draw of 7 with n = 5 gives -2, so
// non-negative draws land in -(n - 1) to 0.
int negatedDrawMod(int n) {
    int d = randomDraw();
    return n < 1 ? 0 : -d % n;
}

int worldWidth() {
    return truncated(WorldManager::getInstance().getBoundary().getHorizontal());
}

int worldHeight() {
    return truncated(WorldManager::getInstance().getBoundary().getVertical());
}

// Anywhere inside the cell, not only at its corner.
Vector subCellOffset(Vector cell) {
    Vector pixels = spacesToPixels(cell);
    pixels.setY(pixels.getY() + static_cast<float>(drawMod(truncated(charHeight()))));
    pixels.setX(pixels.getX() + static_cast<float>(drawMod(truncated(charWidth()))));
    return pixelsToSpaces(pixels);
}

} // namespace

Precipitation::Precipitation(float size, PrecipitationDirection new_direction,
                             unsigned char opacity, unsigned char r, unsigned char g,
                             unsigned char b)
    : Particle(size, 0, opacity, r, g, b), direction(new_direction), base_velocity(0, 0),
      jitter(false) {
    setType("Precipitation");
    int y = drawMod(worldHeight());
    int x = drawMod(worldWidth());
    x += drawMod(10);
    Object::setPosition(subCellOffset(Vector(static_cast<float>(x), static_cast<float>(y))));
}

int Precipitation::eventHandler(const Event* p_event) {
    if (p_event->getType() == STEP_EVENT) {
        if (!jitter) return 0;
        Vector v = getVelocity();
        // (0, 0) means not yet taken, so a particle at rest tries again at its next step.
        if (base_velocity == Vector(0, 0)) base_velocity = v;
        float m = base_velocity.getMagnitude();
        Vector c = v;
        // Two draws of 0 to 0.099 are subtracted, so an axis changes by less than 0.1 per step
        // either way. Separate statements fix the order of the draws.
        float up = static_cast<float>(drawMod(100)) / 1000;
        c.setY(v.getY() + up - static_cast<float>(drawMod(100)) / 1000);
        float right = static_cast<float>(drawMod(100)) / 1000;
        c.setX(v.getX() + right - static_cast<float>(drawMod(100)) / 1000);
        // An axis that strays more than a quarter of the base speed keeps its old value: for a
        // base of (3, 4) the speed is 5 and the limit 1.25 per axis. The test also avoids dividing
        // by a zero speed.
        if (m > 0) {
            if (std::fabs(c.getX() - base_velocity.getX()) / m > 0.25f) c.setX(v.getX());
            if (std::fabs(c.getY() - base_velocity.getY()) / m > 0.25f) c.setY(v.getY());
        }
        setVelocity(c);
        return 0;
    }
    if (p_event->getType() != OUT_EVENT) return 0;

    int w = worldWidth();
    int h = worldHeight();
    int x = 0;
    int y = 0;
    switch (direction) {
    case MOVE_UP:
        x = drawMod(w);
        // Up to 4 cells beyond the edge, so particles that leave together do not return in one
        // line.
        y = h + drawMod(5);
        break;
    case MOVE_DOWN:
        x = drawMod(w);
        y = negatedDrawMod(5);
        break;
    case MOVE_LEFT:
        x = w + drawMod(5);
        y = drawMod(h);
        break;
    case MOVE_RIGHT:
        x = negatedDrawMod(5);
        y = drawMod(h);
        break;
    default:
        LogManager::getInstance().writeLog(
            1, "Precipitation::eventHandler(): warning! Direction %d not supported.",
            static_cast<int>(direction));
        return -1;
    }
    setPosition(subCellOffset(Vector(static_cast<float>(x), static_cast<float>(y))));
    return 1;
}

} // namespace qs
