#pragma once
// Damages its own object's Health once, a while after the scene starts.
#include "platform/core/engine.h"

namespace game {

class AutoDamage : public platform::Component {
public:
    float DamageWait = 1;
    int Damage = 1;

    void Start() override;
    virtual platform::Routine TakeDamage(float duration);
};

}  // namespace game
