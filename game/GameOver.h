#ifndef GAME_GAME_OVER_H
#define GAME_GAME_OVER_H

#include "effects/ViewObject.h"
#include "media/Music.h"

/// The end screen, victory or defeat: sweeps the play objects away, shows its picture for
/// its sprite's frames times slowdown steps, then brings the title back.
class GameOver : public qs::ViewObject {
public:
    explicit GameOver(bool victory);
    /// Makes the title active again with its music from the beginning.
    ~GameOver() override;
    int eventHandler(const qs::Event* p_event) override;
    /// Only the picture, without the view object's text.
    int draw() override;

    int getStepsLeft() const { return steps_left; }
    bool isVictory() const { return victory; }

    void onStep();

private:
    int steps_left;   ///< steps until the screen removes itself
    bool victory;     ///< the boss was destroyed, not the ship
    qs::Music* music; ///< the end screen's music; may be null
};

#endif
