#ifndef QS_SPLASH_QUASSET_H
#define QS_SPLASH_QUASSET_H

#include "core/Vector.h"
#include "world/Object.h"

namespace qs {

class Sprite;

/// The splash's insect: it flies up from below the view to its target beside the lettering,
/// settles there, and ends the splash.
class SplashQuasset : public Object {
public:
    explicit SplashQuasset(Vector target);
    ~SplashQuasset() override;

    int eventHandler(const Event* p_event) override;

private:
    Vector target;  ///< the world position flown to
    int countdown;  ///< steps to the next scripted action; goes on below 0
    Sprite* sprite; ///< the picture showing, owned
};

} // namespace qs

#endif
