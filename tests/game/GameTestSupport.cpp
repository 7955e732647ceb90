/*
 * Makes the base fixture's resource hook load the game's own resources.
 */
#include "GameTestSupport.h"

#include "setup.h"

namespace gametest {

void GameTest::loadGameResources() {
    loadResources();
}

} // namespace gametest
