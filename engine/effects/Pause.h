#ifndef QS_PAUSE_H
#define QS_PAUSE_H

#include "media/EventKeyboard.h"
#include "world/Object.h"

namespace qs {

/// Freezes the game when its key's keyboard event arrives: the handler reads the window's
/// events itself until any key is pressed, and only then returns to the game loop.
class Pause : public Object {
public:
    explicit Pause(Key pause_key);

    /// 1 for keyboard events (after the pause, for the pause key), 0 for any other event or
    /// when there is no window to pause.
    int eventHandler(const Event* p_event) override;

private:
    Key pause_key; ///< the engine key that pauses
};

} // namespace qs

#endif
