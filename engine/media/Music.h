#ifndef QS_MUSIC_H
#define QS_MUSIC_H

#include <memory>
#include <string>

#include <SFML/Audio/Music.hpp>

namespace qs {

/// A labelled music track, streamed from its file while it plays. Never copied or moved.
/// The track is made when first opened or asked for, so that empty slots cost nothing and
/// the audio device opens only once there is something to play; without a device a loaded track
/// makes none.
class Music {
public:
    Music();
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    /// Opens the file for streaming: 0, or -1.
    int loadMusic(std::string filename);
    /// Plays from the start, or from where it was paused; `loop` repeats until stopped.
    void play(bool loop = true);
    void stop();
    void pause();
    /// Stops and lets go of the track, keeping the label: silent until loaded again.
    void release();

    sf::Music* getMusic();
    std::string getLabel() const { return label; }
    void setLabel(std::string new_label) { label = new_label; }

private:
    std::unique_ptr<sf::Music> music; ///< the streamed track, once made
    std::string label;                ///< name the track is looked up by
};

} // namespace qs

#endif
