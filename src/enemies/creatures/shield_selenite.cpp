/*
 * Keeps a shield up while the selenite and the player face each other. Each physics step works
 * this out afresh from positions and x scales, then changes three things together: the shield flag
 * with its animation, the walker, and the health's damage threshold. Without a player the step
 * ends early and all three stay as they were.
 */
#include "enemies/creatures/shield_selenite.h"

#include "enemies/ai/ai_shoot_on_sight.h"
#include "enemies/ai/ai_simple_walk.h"
#include "enemies/control/health.h"
#include "game/game_manager.h"
#include "platform/anim/animator.h"
#include "platform/render/sprite_renderer.h"
#include "player/character_behavior.h"
#include "player/controller/brisk_tools.h"

namespace game {

void ShieldSelenite::Awake() {
    _health = GetComponent<Health>();
    _walk = GetComponent<AISimpleWalk>();
    _sprite = GetComponent<platform::SpriteRenderer>();
    _ai = GetComponent<AIShootOnSight>();
}

void ShieldSelenite::FixedUpdate() {
    const CharacterBehavior* player = GameManager::Instance(GetEngine()).Player.Get();
    if (!player) return;
    const float playerScale = player->GetTransform().LocalScale().x;
    const float playerX = player->GetTransform().Position().x;
    const float x = GetTransform().Position().x;
    // Both scales are compared exactly with 1 and -1: a player at x 8 with scale -1 and a selenite
    // at x 5 with scale 1 count as facing.
    const float scale = GetTransform().LocalScale().x;
    // The player's sprite faces right at scale 1; the selenite's is drawn facing right too.
    const bool faced = (playerScale == -1 && playerX > x && scale == 1) || (playerScale == 1 && playerX < x && scale == -1);
    Health* health = _health.Get();
    AISimpleWalk* walk = _walk.Get();
    if (faced) {
        Shield(true);
        if (walk) walk->Disable();
        if (health) health->MinDamageThreshold = ShieldThreshold;
        return;
    }
    // A shot under way finishes behind the shield.
    if (const AIShootOnSight* ai = _ai.Get(); ai && ai->isShooting()) return;
    Shield(false);
    // Asked for only at speed zero, so a walker already moving is left alone.
    if (walk && walk->Speed == 0) walk->Walk();
    if (health) health->MinDamageThreshold = OpenThreshold;
}

// The shield shows while it is up.
void ShieldSelenite::Shield(bool up) {
    _shielding = up;
    BriskTools::UpdateAnimatorBool(GetComponent<platform::Animator>(), "Shielding", up);
}

}  // namespace game
