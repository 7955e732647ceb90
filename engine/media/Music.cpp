/*
 * Wraps one SFML music stream with a label and logs each playback command before passing it on.
 */
#include "media/Music.h"

#include "core/LogManager.h"

namespace qs {

Music::Music() : label("[Undefined]") {}

int Music::loadMusic(std::string filename) {
    return music.openFromFile(filename) ? 0 : -1;
}

void Music::play(bool loop) {
    LogManager::getInstance().writeLog(5, "Music::play(): Playing music.");
    music.play();
    // Set on each call, so a looping track played again with false stops repeating.
    music.setLoop(loop);
}

void Music::stop() {
    LogManager::getInstance().writeLog(5, "Music::stop(): Stopping music.");
    music.stop();
}

void Music::pause() {
    LogManager::getInstance().writeLog(5, "Music::pause(): Pausing music.");
    music.pause();
}

} // namespace qs
