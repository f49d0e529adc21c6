// The player's damage rules: hits and their knock-back partner (GiveDamageToPlayer), slow
// damage in harmful water, death, respawn at a checkpoint, entering and leaving through a
// door, and player two leaving and re-entering the screen.
#include "player/character_behavior.h"

#include "enemies/control/flickers.h"
#include "enemies/control/health.h"
#include "game/audio/fight_music.h"
#include "game/audio/sound_manager.h"
#include "game/game_manager.h"
#include "game/hud/gui_manager.h"
#include "game/level/level_manager.h"
#include "game/run/global_variables.h"
#include "level_objects/pickups/gem.h"
#include "platform/anim/animator.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/analytics.h"
#include "player/camera_controller.h"
#include "player/character_shoot.h"
#include "player/controller/brisk_controller.h"

namespace game {

using platform::Color;
using platform::Layers;

namespace {

// The hazard layers a hurt player passes through for a moment.
constexpr int HurtIgnoredLayers[] = {Layers::Enemies, Layers::Hazards};

}  // namespace

// --- a hit --------------------------------------------------------------------------------

void CharacterBehavior::TakeDamage(int damage, platform::Object*, bool) {
    auto& state = BehaviorState;
    // 1. The dead, the invulnerable and the charging take nothing.
    if (state.IsDead || damage == 0 || Health <= 0 || !TakesDamage || state.MeleeEnergized) return;

    // 2. A moment of passing through hazards.
    auto& physics = platform::PhysicsWorld::Of(GetEngine());
    for (int layer : HurtIgnoredLayers) physics.IgnoreLayerCollision(Layers::Player, layer, true);
    state.Hurting = true;
    StartRoutine(ResetLayerCollision(Tuning.HurtTime));

    // 3. The cost: health and gems.
    Health -= damage;
    GameManager& manager = GameManager::Instance(GetEngine());
    manager.AddPointsInstant(-Tuning.HitGemCost);
    if (manager.Points() > 0) Gem::popIntoMiniGems(GetObject(), Tuning.HitMiniGems);
    if (Flickers* flicker = _flickerPrimary.Get()) flicker->Flicker();
    if (GUIManager* hud = GUIManager::Instance(GetEngine())) {
        auto& bar = IsPlayerOne() ? hud->HealthBar : hud->HealthBarTwo;
        if (bar) bar->Flicker(Color::Red());
    }

    // 4. Survived: a second of invulnerability.
    if (Health > 0) {
        PlayClip(PlayerHitSfx);
        if (FightMusic* music = fightMusic.Get()) music->Play();
        TakesDamage = false;
        StartRoutine(RestoreTakesDamage(Tuning.InvulnerableTime));
        return;
    }

    // 5. Dead, either player.
    state.IsDead = true;
    SetAnimatorBool("Dead", true);
    if (_shoot) _shoot->ShootStop();
    PlayClip(PlayerDeadSfx);
    if (IsPlayerOne()) DiePlayerOne(manager);
    else DiePlayerTwo(manager);
}

// 6. Player two is only removed; the level goes on.
void CharacterBehavior::DiePlayerTwo(GameManager& manager) {
    CancelOffscreenReturn();
    StartRoutine(Gem::popIntoMagic(&GetObject(), Tuning.PlayerTwoMagicDelay));
    StartRoutine(HideBody(Tuning.PlayerTwoHideDelay));
    manager.PlayerTwo.Reset();
    if (GUIManager* hud = GUIManager::Instance(GetEngine())) hud->SetHealthTwoActive(false);
    GetEngine().Destroy(GetObject(), Tuning.PlayerTwoRemoveDelay);
}

// 7. Player one's death stops the game and, after the fall, restarts the level.
void CharacterBehavior::DiePlayerOne(GameManager& manager) {
    StartRoutine(Gem::popIntoMagic(&GetObject(), Tuning.PlayerOneMagicDelay));
    StartRoutine(HideBody(Tuning.PlayerOneHideDelay));
    SoundManager::Instance(GetEngine()).StopAllMusic();
    manager.FreezeCharacter();
    if (CameraController* camera = _camera.Get()) {
        camera->Shake({1, 0.5f, 1});
        camera->FreezeAt(GetTransform().Position(), false);
        camera->Dim();
    }
    platform::Analytics::Of(GetEngine())
        .CustomEvent("player_death", {{"level", GlobalVariables::LevelIndex},
                                      {"world", GlobalVariables::WorldIndex},
                                      {"player", std::string("1")},
                                      {"time_elapsed", static_cast<float>(GetTime().TimeSinceSceneLoad())}});
    StartRoutine(KillMe(Tuning.PlayerOneKillDelay));
}

platform::Routine CharacterBehavior::KillMe(float delay) {
    co_await platform::Wait(delay);
    if (platform::SpriteRenderer* body = _ava.Get()) body->SetColor(Color::Clear());
    if (LevelManager* manager = LevelManager::Instance()) manager->KillPlayer();
}

platform::Routine CharacterBehavior::HideBody(float delay) {
    co_await platform::Wait(delay);
    if (platform::SpriteRenderer* body = _ava.Get()) body->SetEnabled(false);
}

platform::Routine CharacterBehavior::ResetLayerCollision(float delay) {
    co_await platform::Wait(delay);
    auto& physics = platform::PhysicsWorld::Of(GetEngine());
    for (int layer : HurtIgnoredLayers) physics.IgnoreLayerCollision(Layers::Player, layer, false);
    BehaviorState.Hurting = false;
    _targetAmbientColor = _defaultAmbientColor;
}

platform::Routine CharacterBehavior::RestoreTakesDamage(float delay) {
    co_await platform::Wait(delay);
    TakesDamage = true;
}

void CharacterBehavior::TakePartialDamage(float rate, Color color) {
    _partialDamageRate = rate;
    _targetColor = color;
}

// Item 8 of the step: harmful water adds up and costs one health each time it passes 1,
// tinting the body on the way.
void CharacterBehavior::UpdatePartialDamage() {
    PartialDamage += _partialDamageRate;
    Color tint = Color::White();
    if (PartialDamage > 1) {
        PartialDamage -= 1;
        TakeDamage(1, nullptr, false);
    } else if (PartialDamage <= 0) {
        PartialDamage = 0;
    } else {
        const Color white = Color::White();
        tint = {platform::mathf::Lerp(white.r, _targetColor.r, PartialDamage),
                platform::mathf::Lerp(white.g, _targetColor.g, PartialDamage),
                platform::mathf::Lerp(white.b, _targetColor.b, PartialDamage), 1};
    }
    if (platform::SpriteRenderer* body = _ava.Get(); body && !BehaviorState.IsDead) body->SetColor(tint);
}

void CharacterBehavior::GiveHealth(int health, platform::Object*) {
    Health = std::min(Health + health, BehaviorParameters().MaxHealth);
    PartialDamage = 0;
    if (GUIManager* hud = GUIManager::Instance(GetEngine())) {
        auto& bar = IsPlayerOne() ? hud->HealthBar : hud->HealthBarTwo;
        if (bar) bar->Flicker(Color::Green());
    }
}

void CharacterBehavior::OnTriggerEnter2D(platform::Collider2D& other) {
    if (!BehaviorState.MeleeEnergized) return;
    if (auto* health = other.GetObject().GetComponent<game::Health>())
        health->TakeDamage(Tuning.MeleeDamage, &GetObject(), true);
}

// --- death and respawn --------------------------------------------------------------------

void CharacterBehavior::Kill() {
    if (BehaviorState.IsDead) return;
    BehaviorState.IsDead = true;
    if (platform::Animator* a = _animator.Get()) a->Play("AvaDeath");
    Health = 0;
    _targetAmbientColor = Color::White();
    StartRoutine(ReallyKill(Tuning.DeathCleanupDelay));
}

platform::Routine CharacterBehavior::ReallyKill(float delay) {
    co_await platform::Wait(delay);
    if (platform::Animator* a = _animator.Get()) a->SetEnabled(false);
    if (auto* own = GetComponent<platform::SpriteRenderer>()) own->SetEnabled(false);
    if (BriskController* controller = Controller()) controller->ResetParameters();
    ResetParameters();
    if (GameManager* manager = GameManager::Current(GetEngine()); manager && manager->Player.Get() == this)
        manager->Player.Reset();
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

// --- doors --------------------------------------------------------------------------------

void CharacterBehavior::Enter() {
    FreezeThawEnemies(true, false, 0.125f);
    FreezeThawEnemies(false, false, 0.75f);
}

void CharacterBehavior::Exit() {
    if (CameraController* camera = _camera.Get()) camera->Dim();
    SoundManager::Instance(GetEngine()).FadeOut();
    StartRoutine(DisableAfter(0.5f));
}

platform::Routine CharacterBehavior::DisableAfter(float delay) {
    co_await platform::Wait(delay);
    Disable();
}

// --- player two off screen ----------------------------------------------------------------

void CharacterBehavior::OnVisible() { CancelOffscreenReturn(); }

void CharacterBehavior::OnInvisible(bool useTimer) {
    // A dead player two is on its way out; it never comes back by itself.
    if (PlayerNum != PlayerRole::PlayerTwo || !IsActiveAndEnabled() || BehaviorState.IsDead) return;
    GameManager* manager = GameManager::Current(GetEngine());
    if (_offscreenReturnRoutine && manager && manager->IsRoutineRunning(_offscreenReturnRoutine)) return;
    if (_shoot) _shoot->ShootStop();
    if (!useTimer || !manager) return;
    _offscreenStartTime = GetTime().GameTime();
    _offscreenReturnRoutine = manager->StartRoutine(manager->BeamOut(5, true));
}

// The return runs on the game manager, so it must be stopped there.
void CharacterBehavior::CancelOffscreenReturn() {
    if (!_offscreenReturnRoutine) return;
    if (GameManager* manager = GameManager::Current(GetEngine())) manager->StopRoutine(_offscreenReturnRoutine);
    _offscreenReturnRoutine = {};
}

void CharacterBehavior::OnDestroy() {
    if (PlayerNum != PlayerRole::PlayerTwo) return;
    GetLog().Info("Player two removed");
    // An unloading scene takes the run state with it as it is.
    if (IsUnloading()) return;
    // A player two that is gone (dead, left, beamed out) takes its pending return with it.
    CancelOffscreenReturn();
    auto& engine = GetEngine();
    GameManager* manager = GameManager::Current(engine);
    if (!manager) manager = engine.FindObjectOfType<GameManager>();
    // A player two that beamed in meanwhile stays the one the run knows.
    if (manager && manager->PlayerTwo && manager->PlayerTwo.Get() != this) return;
    GlobalVariables::TwoPlayer = false;
    if (manager) manager->PlayerTwo.Reset();
    if (GUIManager* hud = GUIManager::Instance(engine)) hud->SetHealthTwoActive(false);
}

}  // namespace game
