#ifndef GAME_GAME_START_H
#define GAME_GAME_START_H

#include "effects/ViewObject.h"
#include "media/Music.h"

/// The title screen: P starts a game, Q quits. Made once; a game makes it inactive and the
/// end screen brings it back.
class GameStart : public qs::ViewObject {
public:
    GameStart();
    int eventHandler(const qs::Event* p_event) override;
    /// Only the title picture, without the view object's text.
    int draw() override;

    /// Plays the title's music, looping, when it was loaded.
    void playMusic();
    qs::Music* getMusic() const { return music; }
    void setMusic(qs::Music* p_music) { music = p_music; }

    void startGame();

private:
    qs::Music* music; ///< the title's music; may be null
};

#endif
