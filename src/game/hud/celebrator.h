#pragma once
// A character that celebrates: each one in a scene plays its own animator layer (of nine),
// taken from a counter shared by all of them.
#include "platform/anim/animator.h"
#include "platform/core/engine.h"

namespace game {

class Celebrator : public platform::Component {
public:
    static constexpr int Layers = 9;
    inline static int Index = 0;  // never reset while the game runs

    void Start() override;

private:
    int _index = 0;
    platform::Ref<platform::Animator> _animator;

    void ShowOwnLayer();
    platform::Routine ShowOwnLayerAgain(float delay);
};

}  // namespace game
