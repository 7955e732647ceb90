#ifndef QS_SPLASH_H
#define QS_SPLASH_H

#include "world/Object.h"

namespace qs {

class Sprite;

/// The start-up splash's lettering: it slides in from the right, switches to its upright
/// picture and calls the insect (SplashQuasset); a key ends the splash at once.
class Splash : public Object {
public:
    Splash();
    ~Splash() override;

    int eventHandler(const Event* p_event) override;

private:
    int countdown;  ///< steps to the next scripted action; goes on below 0
    Sprite* sprite; ///< the lettering, owned
};

/// Runs the start-up splash in the game loop until it ends (after about 90 frames, or at a
/// key); 0, or -1 when the game manager is not started. Splash objects that a closed window
/// left in the world are removed before it returns.
int splash();

} // namespace qs

#endif
