/*
 * Holds one choice per level edge; Update hands the choice and the corrected position to
 * ApplyBoundsBehavior, which a subclass can override.
 */
#pragma once
// Keeps the player inside the level box, or kills it at an edge.
#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace game {

class CharacterBehavior;

class PlayerBounds : public platform::Component {
public:
    enum class BoundsBehavior { Nothing = 0, Constrain = 1, Kill = 2 };

    // The four edges start as Nothing, so the component has no effect until one is set.
    BoundsBehavior Above = BoundsBehavior::Nothing;
    BoundsBehavior Below = BoundsBehavior::Nothing;
    BoundsBehavior Left = BoundsBehavior::Nothing;
    BoundsBehavior Right = BoundsBehavior::Nothing;

    void Start() override;
    void Update() override;
    virtual void ApplyBoundsBehavior(BoundsBehavior behavior, platform::Vec2 constrainedPosition);

private:
    platform::Ref<platform::BoxCollider2D> _bounds;
    // May stay empty: the test for a dead player is then skipped and the edges still apply.
    platform::Ref<CharacterBehavior> _player;
    platform::Ref<platform::BoxCollider2D> _box;
};

}  // namespace game
