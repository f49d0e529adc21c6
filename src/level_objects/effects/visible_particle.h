#pragma once
// Draws its particle system over the level: on the sorting layer "VisibleParticles".
#include "platform/core/engine.h"

namespace game {

class VisibleParticle : public platform::Component {
public:
    void Start() override;
};

}  // namespace game
