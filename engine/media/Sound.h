#ifndef QS_SOUND_H
#define QS_SOUND_H

#include <memory>
#include <string>

#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>

namespace qs {

/// A labelled sound effect: its samples and a player of them. A copy plays its own
/// copy of the samples, in the state the original was in (playing, paused or stopped).
/// The audio objects are made by the first load, so that empty slots cost nothing and
/// the audio device opens only once there is something to play; without a device none are made.
class Sound {
public:
    Sound();
    ~Sound();
    Sound(const Sound& other);
    Sound& operator=(const Sound& other);
    /// A moved sound goes on playing undisturbed: its player and samples stay where they are.
    Sound(Sound&& other) noexcept = default;
    Sound& operator=(Sound&& other) noexcept = default;

    /// Loads the samples from a file: 0, or -1 with the player left as it was.
    int loadSound(std::string filename);
    /// Plays from the start, or from where it was paused; `loop` repeats until stopped.
    void play(bool loop = false);
    void stop();
    void pause();
    /// Stops and lets go of the player and the samples, keeping the label: silent until loaded
    /// again.
    void release();

    /// A copy of the player.
    sf::Sound getSound() const { return sound ? *sound : sf::Sound(); }
    std::string getLabel() const { return label; }
    void setLabel(std::string new_label) { label = new_label; }

private:
    // Declared player first: a move assignment then lets go of the old player before
    // the samples it plays.
    std::unique_ptr<sf::Sound> sound;              ///< the player, once loaded
    std::unique_ptr<sf::SoundBuffer> sound_buffer; ///< the loaded samples
    std::string label;                             ///< name the sound is looked up by
};

} // namespace qs

#endif
