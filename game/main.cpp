// The arcade game: the splash, then the title screen, play, the boss and the end screens.

#include "core/GameManager.h"
#include "core/LogManager.h"
#include "effects/Pause.h"
#include "effects/Splash.h"
#include "media/EventKeyboard.h"
#include "setup.h"

int main(int, char**) {
    auto& game = qs::GameManager::getInstance();
    if (game.startUp() != 0) {
        qs::LogManager::getInstance().writeLog("Error starting game manager!");
        game.shutDown();
        return 1;
    }
    qs::LogManager::getInstance().setFlush(false);
    qs::splash();
    loadResources();
    populateWorld();
    new qs::Pause(qs::F10);
    game.run();
    game.shutDown();
    return 0;
}
