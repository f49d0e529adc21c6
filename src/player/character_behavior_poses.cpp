/*
 * Runs the character's timed states: pulling plugs, the power-up and drain poses, delayed freezing
 * of enemies, and hiccups. A public call sets things up and starts a routine, which waits and then
 * undoes or applies the change. Pickup and the power-up pose also go through the GameManager, so
 * they reach beyond this one character.
 */
#include "player/character_behavior.h"

#include <set>

#include "enemies/control/optimize.h"
#include "game/chat/ai_say_things.h"
#include "game/game_manager.h"
#include "level_objects/power/plug.h"
#include "platform/physics/physics.h"
#include "player/character_shoot.h"

namespace game {

using platform::Vec2;

// --- plugs --------------------------------------------------------------------------------

void CharacterBehavior::OnPlug(Plug& plug) {
    // The plug touched last is the one Pickup will pull.
    _plug = &plug;
    BehaviorState.CanPickup = true;
}

void CharacterBehavior::OffPlug(Plug& plug) {
    if (_plug == &plug) _plug.Reset();
    BehaviorState.CanPickup = false;
}

void CharacterBehavior::Pickup() {
    auto& state = BehaviorState;
    if (!Grounded() || !state.CanPickup || state.Pickup) return;
    // The release of the shoot button goes unread while CanMove is false, so held fire has to end
    // before the lock.
    if (_shoot) _shoot->ShootStop();
    PlayClip(PlayerPickupSfx);
    Plug* plug = _plug.Get();
    if (!plug) return;
    plug->Pull(false);
    _plug.Reset();
    state.CanPickup = false;
    GameManager::Instance(GetEngine()).CanMove = false;
    state.Pickup = true;
    // CharacterInput sends no new stick values while CanMove is false; without this the last one
    // would stay in force through the pose.
    SetHorizontalMove(0);
    StartRoutine(PickupRoutine(BehaviorParameters().PickupDuration));
}

platform::Routine CharacterBehavior::PickupRoutine(float duration) {
    co_await platform::Wait(duration);
    StopPickup();
}

// Lifts the lock that Pickup set. CanMove gates the input of both players, so until this runs
// neither can act.
void CharacterBehavior::StopPickup() {
    BehaviorState.Pickup = false;
    GameManager::Instance(GetEngine()).CanMove = true;
    SetHorizontalMove(0);
}

// --- timed poses and freezes --------------------------------------------------------------

void CharacterBehavior::Powerup() { StartRoutine(PowerupRoutine()); }

// The freeze and the animator flag hold for PowerupPoseDuration, and both are undone after the
// wait.
platform::Routine CharacterBehavior::PowerupRoutine() {
    PlayClip(PlayerPowerupSfx);
    GameManager::Instance(GetEngine()).FreezeCharacter();
    SetAnimatorBool("Powerup", true);
    co_await platform::Wait(Tuning.PowerupPoseDuration);
    GameManager::Instance(GetEngine()).ThawCharacter();
    SetAnimatorBool("Powerup", false);
}

void CharacterBehavior::FreezeThawEnemies(bool freeze, bool affectSelf, float duration) {
    StartRoutine(FreezeThawRoutine(freeze, affectSelf, duration));
}

// The duration is the delay before the switch, not how long it lasts. A freeze for 3 seconds takes
// two calls: freeze true with 0, then freeze false with 3.
platform::Routine CharacterBehavior::FreezeThawRoutine(bool freeze, bool affectSelf, float duration) {
    co_await platform::Wait(duration);
    if (affectSelf) {
        GameManager& manager = GameManager::Instance(GetEngine());
        if (freeze) manager.FreezeCharacter();
        else manager.ThawCharacter();
    }
    auto& physics = platform::PhysicsWorld::Of(GetEngine());
    // Read after the wait, so the circle lies around where the character is by then.
    Vec2 center = GetTransform().Position().xy();
    std::set<const platform::Object*> switched;
    for (platform::Collider2D* hit :
         physics.OverlapCircleAll(center, Tuning.FreezeRadius, platform::Layers::Bit(platform::Layers::Enemies))) {
        platform::Object& enemy = hit->GetObject();
        // An enemy with several colliders turns up once for each; only its first hit switches it.
        if (!switched.insert(&enemy).second) continue;
        if (auto* optimize = enemy.GetComponent<Optimize>()) optimize->SetState(!freeze);
    }
}

void CharacterBehavior::Drain() { StartRoutine(DrainRoutine()); }

platform::Routine CharacterBehavior::DrainRoutine() {
    SetAnimatorBool("Draining", true);
    PlayClip(PlayerDrainSfx);
    // The cast drops any fraction, so 2.5 seconds would be passed as 2.
    if (auto* say = GetComponent<AISayThings>()) say->SaySomething(0, static_cast<int>(Tuning.DrainSpeechSeconds));
    co_await platform::Wait(Tuning.DrainPoseDuration);
    StopDraining();
}

void CharacterBehavior::StopDraining() { SetAnimatorBool("Draining", false); }

void CharacterBehavior::Hiccup(float time) {
    // Calls made during a running hiccup are ignored and do not lengthen it.
    if (_hiccupping) return;
    StopRoutine(_hiccupRoutine);
    _hiccupping = true;
    _hiccupRoutine = StartRoutine(HiccupRoutine(time));
}

platform::Routine CharacterBehavior::HiccupRoutine(float time) {
    co_await platform::Wait(time);
    _hiccupping = false;
}

}  // namespace game
