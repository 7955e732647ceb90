/*
 * Plays the insect's half of the splash. It starts straight below its target and rises at a
 * constant speed while a countdown runs; later steps stop it, swap the flying sprite for the
 * resting one and finally set the game-over flag that ends the loop. A keyboard event sets that
 * flag early.
 */
#include "effects/SplashQuasset.h"

#include "core/GameManager.h"
#include "effects/SplashPictures.h"
#include "media/Animation.h"
#include "media/Frame.h"
#include "media/Sprite.h"
#include "world/WorldManager.h"

namespace qs {

namespace pics = splash_pictures;

SplashQuasset::SplashQuasset(Vector new_target) {
    sprite = new Sprite(2);
    sprite->setWidth(pics::FLYING_WIDTH);
    sprite->setHeight(pics::FLYING_HEIGHT);
    sprite->setColor(BLUE);
    sprite->addFrame(Frame(pics::FLYING_WIDTH, pics::FLYING_HEIGHT, pics::FLYING_UP));
    sprite->addFrame(Frame(pics::FLYING_WIDTH, pics::FLYING_HEIGHT, pics::FLYING_DOWN));
    sprite->setLabel("splash-quasset");
    sprite->setSlowdown(2);
    Animation animation;
    animation.setSprite(sprite);
    setAnimation(animation);

    setType("SplashQuasset");
    setSolidness(SPECTRAL);

    Box view = WorldManager::getInstance().getView();
    // Six cells below the view's lower edge hides the picture, which is 7 rows high.
    Vector start(new_target.getX(), view.getCorner().getY() + view.getVertical() + 6);
    Object::setPosition(start);
    target = new_target;
    // Smaller y is up, hence the minus. From y = 30 to a target at 13 it rises 17 / 30, about 0.57
    // cells per step, and so needs the 30 steps of the countdown.
    setVelocity(Vector(0, -(start.getY() - target.getY()) / 30));

    countdown = 30;
    registerInterest(STEP_EVENT);
    registerInterest(KEYBOARD_EVENT);
}

SplashQuasset::~SplashQuasset() {
    unregisterInterest(STEP_EVENT);
    unregisterInterest(KEYBOARD_EVENT);
    delete sprite;
}

int SplashQuasset::eventHandler(const Event* p_event) {
    GameManager& game = GameManager::getInstance();
    WorldManager& world = WorldManager::getInstance();
    if (game.getGameOver()) {
        world.markForDelete(this);
        return 0;
    }
    if (p_event->getType() == KEYBOARD_EVENT) {
        game.setGameOver(true);
        world.markForDelete(this);
        return 1;
    }
    if (p_event->getType() != STEP_EVENT) return 0;

    countdown--;
    // Both conditions are needed: rounding can leave it slightly short after 30 steps, and then it
    // flies on until it is level with the target or above it.
    if (countdown <= 0 && target.getY() >= getPosition().getY()) setVelocity(Vector(0, 0));
    if (countdown == -15) {
        // The resting picture has no frame 1: the first draw after this shows nothing, then
        // the animation wraps to its one frame.
        delete sprite;
        sprite = new Sprite(1);
        sprite->setWidth(pics::RESTING_WIDTH);
        sprite->setHeight(pics::RESTING_HEIGHT);
        sprite->setColor(GREEN);
        sprite->addFrame(Frame(pics::RESTING_WIDTH, pics::RESTING_HEIGHT, pics::RESTING));
        Animation animation;
        // The animation in use still refers to the sprite deleted above, so a new one must be set
        // before this step ends.
        animation.setSprite(sprite);
        animation.setIndex(1);
        setAnimation(animation);
        Vector p = getPosition();
        setPosition(Vector(p.getX() - 1, p.getY()));
    } else if (countdown == -45) {
        game.setGameOver(true);
        world.markForDelete(this);
    }
    return 1;
}

} // namespace qs
