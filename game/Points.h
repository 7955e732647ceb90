#ifndef GAME_POINTS_H
#define GAME_POINTS_H

#include "effects/ViewObject.h"

/// The score display: time, kills, the boss and wipes; announces the boss phase once the
/// score passes 1000.
class Points : public qs::ViewObject {
public:
    Points();
    int eventHandler(const qs::Event* p_event) override;

    int getPhase() const { return phase; }

private:
    int phase; ///< 1 until the boss phase is announced, then 2
};

#endif
