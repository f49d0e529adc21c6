/*
 * Looks for a player above the block each frame until one is found, then lets two timed coroutines
 * take the block apart. The first removes the collision, the second hides the sprite and records
 * the block as gone.
 */
#include "level_objects/traps/dissolve_block.h"

#include "game/run/level_variables.h"
#include "platform/anim/animator.h"
#include "platform/core/layers.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "player/controller/brisk_tools.h"

namespace game {

using namespace platform;

void DissolveBlock::Start() { _animator = GetComponent<Animator>(); }

void DissolveBlock::Update() {
    // Without an animator to hold "Started" the block remembers the dissolve itself.
    Animator* animator = _animator.Get();
    if (_dissolving || (animator && animator->GetBool("Started"))) return;
    const Vec2 at = GetTransform().Position().xy();
    // The side rays catch a player who stands off centre.
    for (float dx : {0.0f, -1.0f, 1.0f}) {
        if (BriskTools::BriskRayCast(GetEngine(), {at.x + dx, at.y + 1}, {0, 1}, 2, Layers::Bit(Layers::Player), false,
                                     Color::Yellow())) {
            TriggerDissolve();
            return;
        }
    }
}

void DissolveBlock::TriggerDissolve() {
    // Stops Update from triggering again, which would start both timers twice.
    _dissolving = true;
    BriskTools::UpdateAnimatorBool(_animator.Get(), "Started", true);
    Play(TriggerSfx);
    GetLog().Info("Dissolving block " + std::to_string(SaveIndex) + " starts");
    // Both waits start now, so the block disappears 1.167 - 0.667 = 0.5 seconds after it stops
    // being solid.
    StartRoutine(DisableCollision(SolidTime));
    StartRoutine(Disable(GoneTime));
}

Routine DissolveBlock::DisableCollision(float duration) {
    co_await Wait(duration);
    if (auto* box = GetComponent<BoxCollider2D>()) box->SetEnabled(false);
    Play(ExplodeSfx);
}

Routine DissolveBlock::Disable(float duration) {
    co_await Wait(duration);
    SetEnabled(false);
    // A negative index has no entry, so that block's state is not recorded.
    if (SaveIndex >= 0) LevelVariables::blockState.Set(SaveIndex, true, &GetLog());
    if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->SetEnabled(false);
    GetLog().Info("Dissolving block " + std::to_string(SaveIndex) + " is gone");
}

void DissolveBlock::Play(const SoundClip& clip) {
    if (clip) SoundManager::Instance(GetEngine()).PlaySound(clip, GetTransform().Position(), false, 1);
}

}  // namespace game
