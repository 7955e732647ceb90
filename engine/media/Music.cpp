#include "media/Music.h"

#include "core/LogManager.h"
#include "media/audio.h"

namespace qs {

Music::Music() : label("[Undefined]") {}

int Music::loadMusic(std::string filename) {
    if (!audio::fileFits(filename)) return -1;
    // Without a device there is no track to stream: the file has been opened as the track
    // would open it, and the music stays silent.
    if (!audio::deviceOpens("Music::loadMusic()")) return 0;
    return getMusic()->openFromFile(filename) ? 0 : -1;
}

void Music::release() {
    music.reset(); // stops the track and its streaming thread
}

sf::Music* Music::getMusic() {
    if (!music) music = std::make_unique<sf::Music>();
    return music.get();
}

void Music::play(bool loop) {
    LogManager::getInstance().writeLog(5, "Music::play(): Playing music.");
    if (!music) return;
    // Looping first: playing starts the mixing at once, and a short track can reach its
    // end before a looping set afterwards is seen.
    music->setLoop(loop);
    music->play();
}

void Music::stop() {
    LogManager::getInstance().writeLog(5, "Music::stop(): Stopping music.");
    if (music) music->stop();
}

void Music::pause() {
    LogManager::getInstance().writeLog(5, "Music::pause(): Pausing music.");
    if (music) music->pause();
}

} // namespace qs
