/*
 * Sets up a coloured circle from one shared template shape and counts its age down on step events
 * until it is marked for deletion. Derived classes either build on the handler, as Firework does,
 * or replace it, as Precipitation does.
 */
#include "effects/Particle.h"

#include "core/LogManager.h"
#include "media/Shape.h"
#include "world/WorldManager.h"

namespace qs {

namespace {

// Setting up a shape works out the cell's size; bursts of many particles do that once.
Shape& circleTemplate() {
    static Shape circle;
    return circle;
}

} // namespace

Particle::Particle(float size, int init_age, unsigned char opacity, unsigned char r,
                   unsigned char g, unsigned char b) {
    setSolidness(SPECTRAL);
    setType("Particle");
    setAltitude(3);
    age = init_age;
    setId(0);
    next_id--; // the id the base took goes back

    Shape& circle = circleTemplate();
    // The template still holds the previous particle's values, so each property is set again here;
    // one left out would carry over.
    circle.setType(CIRCLE);
    circle.setColor(r, g, b);
    circle.setSize(size);
    circle.setTransparency(opacity);
    setShape(circle);
    registerInterest(STEP_EVENT);
}

int Particle::eventHandler(const Event* p_event) {
    if (p_event->getType() == STEP_EVENT) {
        age--;
        // Age 3 ends at the third step, age 1 or less at the first. The object is marked rather
        // than deleted because Firework's handler goes on using it after this one returns.
        if (age < 1) WorldManager::getInstance().markForDelete(this);
        return 1;
    }
    if (p_event->getType() == OUT_EVENT) {
        WorldManager::getInstance().markForDelete(this);
        return 1;
    }
    return 0;
}

std::string Particle::serialize(std::string attr) {
    LogManager::getInstance().writeLog(
        1, "Particle::serialize(): Warning!  Particles attributes are not serialized");
    return Object::serialize(attr);
}

int Particle::deserialize(std::string str) {
    LogManager::getInstance().writeLog(
        1, "Particle::deserialize(): Warning! Cannot deserialize particles.");
    return Object::deserialize(str);
}

} // namespace qs
