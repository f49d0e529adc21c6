#pragma once
// A waterfall: where it meets the ground or water below, it leaves a splash.
#include "platform/core/engine.h"

namespace game {

class Waterfall : public platform::Component {
public:
    static constexpr float RayLength = 2;

    void Start() override;
    virtual platform::Routine Splash(float duration);
};

}  // namespace game
