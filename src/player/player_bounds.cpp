/*
 * Compares the player's box with the level's box each frame and applies the behavior chosen for an
 * edge once the player's box crosses it. Start must have found both boxes, or Update does nothing;
 * a dead player is left alone too.
 */
#include "player/player_bounds.h"

#include <cmath>

#include "game/level/level_manager.h"
#include "platform/physics/physics.h"
#include "player/character_behavior.h"

namespace game {

using namespace platform;

void PlayerBounds::Start() {
    if (Object* bounds = GetEngine().FindWithTag("LevelBounds")) _bounds = bounds->GetComponent<BoxCollider2D>();
    _player = GetComponent<CharacterBehavior>();
    _box = GetComponent<BoxCollider2D>();
}

void PlayerBounds::Update() {
    BoxCollider2D* bounds = _bounds.Get();
    BoxCollider2D* box = _box.Get();
    if (!bounds || !box) return;
    if (CharacterBehavior* player = _player.Get(); player && player->BehaviorState.IsDead) return;
    Vec3 scale = GetTransform().LossyScale();
    // Half the box in world units. The absolute value keeps it positive under a mirrored scale:
    // size 2 at scale -1.5 gives 1.5.
    Vec2 h{box->Size.x * std::abs(scale.x) / 2, box->Size.y * std::abs(scale.y) / 2};
    Vec2 p = GetTransform().Position().xy();
    Rect b = bounds->Bounds();
    // With the top edge at 10, a half height of 1 and the player at y = 9.5, the box reaches 10.5,
    // so y becomes 9.
    if (Above != BoundsBehavior::Nothing && b.yMax() < p.y + h.y) ApplyBoundsBehavior(Above, {p.x, b.yMax() - h.y});
    if (Below != BoundsBehavior::Nothing && b.y > p.y - h.y) ApplyBoundsBehavior(Below, {p.x, b.y + h.y});
    if (Right != BoundsBehavior::Nothing && b.xMax() < p.x + h.x) ApplyBoundsBehavior(Right, {b.xMax() - h.x, p.y});
    if (Left != BoundsBehavior::Nothing && b.x > p.x - h.x) ApplyBoundsBehavior(Left, {b.x + h.x, p.y});
}

void PlayerBounds::ApplyBoundsBehavior(BoundsBehavior behavior, Vec2 constrainedPosition) {
    if (behavior == BoundsBehavior::Kill)
        if (LevelManager* manager = LevelManager::Instance()) manager->KillPlayer();
    // Kill gets here as well, so the player is also put back at the edge. z is set to 0 in both
    // cases.
    GetTransform().SetPosition({constrainedPosition, 0});
}

}  // namespace game
