#ifndef GAME_SETUP_H
#define GAME_SETUP_H

#include <string>

#include "core/random.h"

// What the game's objects share: its start-up steps, its random fractions and its sounds.

/// Loads the game's sprites, sounds and music (paths relative to the working directory).
void loadResources();
/// Puts the 16 background stars and the title screen into the world.
void populateWorld();

/// One draw of the engine's generator as a fraction from 0 to 1.
inline float randomFraction() {
    return static_cast<float>(qs::randomDraw()) / static_cast<float>(qs::RANDOM_DRAW_MAX);
}

namespace qs {
class Object;
}

/// Marks a play object for deletion when the play is swept away; an enemy is told it is going.
void sweepAway(qs::Object* p_o);

/// Plays the sound once, when it was loaded.
void playSound(const std::string& label);

#endif
