#ifndef GAME_RETICLE_H
#define GAME_RETICLE_H

#include "world/Object.h"

/// A red cross-hair that follows the mouse.
class Reticle : public qs::Object {
public:
    Reticle();
    int eventHandler(const qs::Event* p_event) override;
    int draw() override;
};

#endif
