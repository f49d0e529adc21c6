#include "player/character_behavior.h"

#include "enemies/control/health.h"
#include "game/game_manager.h"
#include "game/hud/gui_manager.h"
#include "game/run/global_variables.h"
#include "platform/physics/physics.h"
#include "player/character_shoot.h"
#include "player/controller/brisk_controller.h"

namespace game {

// --- damage, contacts, leaving ------------------------------------------------------------

void CharacterBehavior::TakePartialDamage(float rate, platform::Color color) {
    _partialDamageRate = rate;
    _targetColor = color;
}

// Hits, knock-back and death are handled with the player's damage rules.
void CharacterBehavior::TakeDamage(int, platform::Object*, bool) {}

void CharacterBehavior::OnTriggerEnter2D(platform::Collider2D& other) {
    if (!BehaviorState.MeleeEnergized) return;
    if (auto* health = other.GetObject().GetComponent<game::Health>())
        health->TakeDamage(Tuning.MeleeDamage, &GetObject(), true);
}

void CharacterBehavior::OnVisible() {
    if (!_offscreenReturnRoutine) return;
    if (GameManager* manager = GameManager::Current(GetEngine())) manager->StopRoutine(_offscreenReturnRoutine);
    _offscreenReturnRoutine = {};
}

void CharacterBehavior::OnInvisible(bool useTimer) {
    if (PlayerNum != PlayerRole::PlayerTwo || !IsActiveAndEnabled()) return;
    GameManager* manager = GameManager::Current(GetEngine());
    if (_offscreenReturnRoutine && manager && manager->IsRoutineRunning(_offscreenReturnRoutine)) return;
    if (_shoot) _shoot->ShootStop();
    if (!useTimer || !manager) return;
    _offscreenStartTime = GetTime().GameTime();
    _offscreenReturnRoutine = manager->StartRoutine(manager->BeamOut(5, true));
}

void CharacterBehavior::OnDestroy() {
    if (PlayerNum != PlayerRole::PlayerTwo) return;
    GetLog().Info("Player two removed");
    // An unloading scene takes the run state with it as it is.
    if (IsUnloading()) return;
    auto& engine = GetEngine();
    GameManager* manager = GameManager::Current(engine);
    if (!manager) manager = engine.FindObjectOfType<GameManager>();
    // A player two that beamed in meanwhile stays the one the run knows.
    if (manager && manager->PlayerTwo && manager->PlayerTwo.Get() != this) return;
    GlobalVariables::TwoPlayer = false;
    if (manager) manager->PlayerTwo.Reset();
    if (GUIManager* hud = GUIManager::Instance(engine)) hud->SetHealthTwoActive(false);
}

void CharacterBehavior::Kill() {
    if (BehaviorState.IsDead) return;
    BehaviorState.IsDead = true;
    Health = 0;
}

void CharacterBehavior::Disable() {
    SetEnabled(false);
    if (BriskController* controller = Controller()) controller->SetEnabled(false);
    if (auto* box = GetComponent<platform::BoxCollider2D>()) box->SetEnabled(false);
}

void CharacterBehavior::RespawnAt(platform::Transform& spawnPoint, bool flip) {
    BehaviorState.IsDead = false;
    if (flip) Flip();
    platform::Vec3 p = spawnPoint.Position();
    GetTransform().SetPosition({p.x + (flip ? -0.5f : 0.5f), p.y, GetTransform().Position().z});
    StartRoutine(EnableMove(flip));
}

// The character walks out through the spawn point, then gets its controls back.
platform::Routine CharacterBehavior::EnableMove(bool flip) {
    co_await platform::Wait(0.0625f);
    if (auto* box = GetComponent<platform::BoxCollider2D>()) box->SetEnabled(true);
    SetHorizontalMove(flip ? 1.0f : -1.0f);
    co_await platform::Wait(0.3f);
    if (BriskController* controller = Controller()) controller->CollisionsOn();
    GameManager::Instance(GetEngine()).CanMove = true;
}

void CharacterBehavior::Enter() {
    FreezeThawEnemies(true, false, 0.125f);
    FreezeThawEnemies(false, false, 0.75f);
}

void CharacterBehavior::Exit() { StartRoutine(DisableAfter(0.5f)); }

platform::Routine CharacterBehavior::DisableAfter(float delay) {
    co_await platform::Wait(delay);
    Disable();
}

}  // namespace game
