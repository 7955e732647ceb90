/*
 * Adds downward acceleration and a trail to Particle: on a step event the base handler ages the
 * firework, then a smaller particle is left at its position.
 */
#include "effects/Firework.h"

#include "core/Event.h"

namespace qs {

Firework::Firework(float init_size, int age, unsigned char opacity, unsigned char red,
                   unsigned char green, unsigned char blue)
    : Particle(init_size, age, opacity, red, green, blue), size(init_size), initial_age(age),
      r(red), g(green), b(blue) {
    setType("Firework");
    setAcceleration(Vector(0, 0.01f));
    registerInterest(STEP_EVENT);
}

int Firework::eventHandler(const Event* p_event) {
    int result = Particle::eventHandler(p_event);
    if (p_event->getType() == STEP_EVENT) {
        // The division drops fractions: a firework made with age 20 leaves trails of age 5, one
        // made with age 3 leaves trails of age 0, which end at their first step.
        Particle* p_trail = new Particle(size / 2, initial_age / 4, 255, r, g, b);
        p_trail->setPosition(getPosition());
        result = 1;
    }
    return result;
}

} // namespace qs
