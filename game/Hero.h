#ifndef GAME_HERO_H
#define GAME_HERO_H

#include "media/EventKeyboard.h"
#include "media/EventMouse.h"
#include "media/Music.h"
#include "world/Object.h"

class EventPhase;

/// The player's ship: moves with held keys, fires with the held left button, spends wipes
/// with SPACE and brings in the boss at the boss phase.
class Hero : public qs::Object {
public:
    Hero();
    /// Stops the ship's music and leaves sparks where it was.
    ~Hero() override;
    int eventHandler(const qs::Event* p_event) override;

    int getWipesLeft() const { return wipes_left; }
    qs::Music* getMusic() const { return music; }

    void onKeyboard(const qs::EventKeyboard* p_keyboard_event);
    void onMouse(const qs::EventMouse* p_mouse_event);
    void onStep();
    void onPhase(const EventPhase* p_phase_event);
    void moveHorizontal(int dx);
    void moveVertical(int dy);
    void fire();
    void nuke();

private:
    qs::Music* music;   ///< the track playing: "InGameBGM", then "Boss1BattleBGM"; may be null
    int fire_interval;  ///< steps between pairs of shots
    int fire_countdown; ///< steps until the next pair may be fired
    int move_interval;  ///< steps between moves, both axes together
    int move_countdown; ///< steps until the next move may be made
    int wipes_left;     ///< nukes left
};

#endif
