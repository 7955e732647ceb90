#ifndef GAME_STAR_H
#define GAME_STAR_H

#include "world/Object.h"

/// A background dot drifting left at a random slow speed; wraps round to the right.
class Star : public qs::Object {
public:
    Star();
    int eventHandler(const qs::Event* p_event) override;
    int draw() override;

    void onOut();
};

#endif
