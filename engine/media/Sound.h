#ifndef QS_SOUND_H
#define QS_SOUND_H

#include <string>

#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>

namespace qs {

/// A labelled sound effect: its samples and a player of them. A copy plays its own
/// copy of the samples, in the state the original was in (playing, paused or stopped).
class Sound {
public:
    Sound();
    ~Sound();
    Sound(const Sound& other);
    Sound& operator=(const Sound& other);

    /// Loads the samples from a file: 0, or -1 with the player left as it was.
    int loadSound(std::string filename);
    /// Plays from the start, or from where it was paused; `loop` repeats until stopped.
    void play(bool loop = false);
    void stop();
    void pause();

    /// A copy of the player.
    sf::Sound getSound() const { return sound; }
    std::string getLabel() const { return label; }
    void setLabel(std::string new_label) { label = new_label; }

private:
    sf::Sound sound;              ///< the player
    sf::SoundBuffer sound_buffer; ///< the loaded samples
    std::string label;            ///< name the sound is looked up by
};

} // namespace qs

#endif
