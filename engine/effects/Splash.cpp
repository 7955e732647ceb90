/*
 * Plays the lettering's half of the start-up splash and runs the whole of it. splash() creates the
 * lettering and enters the game loop; step events then drive a countdown that stops the slide,
 * shows the upright picture and creates the SplashQuasset. The two objects share the game-over
 * flag: whichever sets it, the other marks itself for deletion at its next event.
 */
#include "effects/Splash.h"

#include "core/Config.h"
#include "core/GameManager.h"
#include "core/LogManager.h"
#include "effects/SplashPictures.h"
#include "effects/SplashQuasset.h"
#include "media/Animation.h"
#include "media/EventKeyboard.h"
#include "media/Frame.h"
#include "media/Sprite.h"
#include "world/WorldManager.h"

namespace qs {

namespace pics = splash_pictures;

Splash::Splash() {
    sprite = new Sprite(2);
    sprite->setWidth(pics::LETTERING_WIDTH);
    sprite->setHeight(pics::LETTERING_HEIGHT);
    sprite->setColor(GREEN);
    sprite->addFrame(Frame(pics::LETTERING_WIDTH, pics::LETTERING_HEIGHT, pics::LETTERING_SLANTED));
    sprite->addFrame(Frame(pics::LETTERING_WIDTH, pics::LETTERING_HEIGHT, pics::LETTERING_UPRIGHT));
    sprite->setLabel("splash");
    Animation animation;
    animation.setSprite(sprite);
    animation.setSlowdownCount(-1); // the frame never advances by itself
    setAnimation(animation);

    setType("Splash");
    setSolidness(SPECTRAL);

    const float half_width = static_cast<float>(pics::LETTERING_WIDTH) / 2;
    Box view = WorldManager::getInstance().getView();
    // The position is the lettering's middle, so half its width beyond the right edge starts it
    // just out of view.
    Object::setPosition(Vector(view.getCorner().getX() + view.getHorizontal() + half_width,
                               view.getCorner().getY() + view.getVertical() / 2));
    // It would reach 11 cells left of the view's centre in half the frame time's steps; a
    // frame time too short to halve covers that in one step.
    int steps = Config::getInstance().getFrameTime() / 2;
    if (steps < 1) steps = 1;
    float distance = view.getHorizontal() / 2 + half_width + 11;
    // With a view 80 cells wide and a frame time of 33, the distance is 40 + 23.5 + 11 = 74.5
    // cells over 16 steps, about 4.66 cells to the left per step.
    setVelocity(Vector(-distance / static_cast<float>(steps), 0));

    countdown = 15;
    registerInterest(STEP_EVENT);
    registerInterest(KEYBOARD_EVENT);
}

Splash::~Splash() {
    unregisterInterest(STEP_EVENT);
    unregisterInterest(KEYBOARD_EVENT);
    delete sprite;
}

int Splash::eventHandler(const Event* p_event) {
    GameManager& game = GameManager::getInstance();
    WorldManager& world = WorldManager::getInstance();
    // Tested before the event's type, so that an event of either registered kind removes the
    // object once the splash is over.
    if (game.getGameOver()) {
        world.markForDelete(this);
        return 0;
    }
    if (p_event->getType() == KEYBOARD_EVENT) {
        game.setGameOver(true);
        world.markForDelete(this);
        return 0;
    }
    if (p_event->getType() != STEP_EVENT) return 0;

    countdown--;
    if (countdown == 0) {
        // The animation is changed in a local variable and has to be set again to take effect.
        Animation animation = getAnimation();
        animation.setIndex(1);
        setAnimation(animation);
        setVelocity(Vector(0, 0));
        Vector p = getPosition();
        new SplashQuasset(Vector(p.getX() + 24, p.getY() + 1));
    } else if (countdown == -75) {
        world.markForDelete(this);
    }
    return 1;
}

int splash() {
    LogManager& log = LogManager::getInstance();
    log.writeLog(10, "splash(): Started.");
    GameManager& game = GameManager::getInstance();
    if (!game.isStarted()) {
        log.writeLog("splash(): Error! Cannot run splash screen until game manger is started.");
        return -1;
    }
    new Splash;
    game.run();

    // A closed window ends the loop before the splash objects see the flag; left in the
    // world they would carry on in the game's own loop.
    WorldManager& world = WorldManager::getInstance();
    ObjectList all = world.getAllObjects(true);
    for (int i = 0; i < all.getCount(); i++) {
        // The casts test the real class, so objects the game itself had already put in the world
        // stay there.
        if (dynamic_cast<Splash*>(all[i]) || dynamic_cast<SplashQuasset*>(all[i])) delete all[i];
    }
    log.writeLog(10, "splash(): Finished.");
    return 0;
}

} // namespace qs
