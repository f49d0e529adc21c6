#pragma once
// On the player's body sprite: tells the player when the sprite leaves and re-enters the
// screen (player two is beamed back beside player one after a while off screen).
#include "platform/core/engine.h"

namespace game {

class CharacterBehavior;

class ChildRenderer : public platform::Component {
public:
    void Start() override;
    void OnBecameInvisible() override;
    void OnBecameVisible() override;

private:
    platform::Ref<CharacterBehavior> _parent;
};

}  // namespace game
