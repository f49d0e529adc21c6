/*
 * Steps the boss through a small state machine: FixedUpdate picks the action for the current
 * stage, and two coroutines carry the timed part of a discharge. A hurt taken while tracking moves
 * it to Zap, which spawns the star and then starts NextStage; that routine raises speed and damage
 * and returns the stage to Track. Death is tested before the stages on each step, and both
 * routines look at _wasDead after their wait, so a discharge cut short by death changes nothing
 * more.
 */
#include "enemies/bosses/boss_eel.h"

#include <algorithm>
#include <string>

#include "enemies/control/health.h"
#include "level_objects/pickups/magic_ring.h"
#include "level_objects/traps/give_damage_to_player.h"
#include "platform/anim/animator.h"

namespace game {

using namespace platform;

void BossEel::Start() {
    if (!SetUp()) return;
    _damage = GetComponent<GiveDamageToPlayer>();
    if (!GetEngine().HasTemplate(zapTemplate)) GetLog().Info("Warning: " + zapTemplate + " not found!");
}

void BossEel::FixedUpdate() {
    if (!_ready) return;
    // 1. the death, once; its balls go with it
    if (_stage == StageEnum::Dead) return;
    if (CheckDeath()) {
        _stage = StageEnum::Dead;
        // Balls() returns a separate list, so destroying while looping does not disturb _balls.
        for (Object* ball : Balls()) GetEngine().Destroy(*ball);
        return;
    }
    switch (_stage) {
        // 2.
        case StageEnum::Wait: CheckOpening(); break;
        // 3. open to hits; a hurt makes it discharge
        case StageEnum::Track:
            if (_wasWaiting && ChaseUntilHurt()) _stage = StageEnum::Zap;
            break;
        // 4. still while it charges
        case StageEnum::Zap:
            SetThreshold(100);
            // This case runs on each physics step, and the latch keeps it to one Zap() per
            // discharge until NextStage clears it.
            if (!_wasZapping) {
                _wasZapping = true;
                SetFlag("Zap", true);
                StartRoutine(Zap());
            }
            break;
        case StageEnum::Dead: break;
    }
}

// 5. eight balls in a star, 0.75 s into the charge
Routine BossEel::Zap() {
    co_await Wait(0.75f);
    if (_wasDead) co_return;
    for (const Ball& ball : Star) {
        // The four straight balls start 2 units out, the four diagonal ones with no offset. If the
        // template is missing the loop ends, but NextStage still runs and the chase resumes.
        Object* o = SpawnHere(zapTemplate, {ball.offset, 0});
        if (!o) break;
        if (auto* ring = o->GetComponent<MagicRing>()) ring->Direction = ball.direction;
        _balls.emplace_back(o);
    }
    StartRoutine(NextStage());
}

// 6. the next look, faster and harder hitting
Routine BossEel::NextStage() {
    co_await Wait(1.25f);
    if (_wasDead) co_return;
    SetFlag("Zap", false);
    ++_stageCount;
    const Health* health = _health.Get();
    GetLog().Info("Zap! Stage is now " + std::to_string(_stageCount) + " and health is " +
                  std::to_string(health ? health->CurrentHealth : 0));
    ShowStage();
    // These add up: after three discharges it is 1.5 faster and deals 3 more damage.
    TrackSpeed += 0.5f;
    if (GiveDamageToPlayer* damage = _damage.Get()) damage->DamageToGive += 1;
    _wasZapping = false;
    _wasHurt = false;
    _stage = StageEnum::Track;
}

int BossEel::LayerFor(int stage) const {
    const Animator* animator = _animator.Get();
    // With three layers, last is 2 and stage 5 shows layer 2. Zero layers would give -1, so max
    // keeps the clamp's bounds in order.
    const int last = animator ? animator->LayerCount() - 1 : 0;
    return std::clamp(stage, 0, std::max(last, 0));
}

// Only the stage's layer shows. An eel that outlasts its looks keeps the last one.
void BossEel::ShowStage() {
    Animator* animator = _animator.Get();
    if (!animator) return;
    const int layer = LayerFor(_stageCount);
    if (layer != _stageCount)
        GetLog().Info("BossEel " + GetObject().Name() + ": no animator layer " + std::to_string(_stageCount) +
                      " (it has " + std::to_string(animator->LayerCount()) + "); showing layer " +
                      std::to_string(layer));
    for (int i = 0; i < animator->LayerCount(); ++i) animator->SetLayerWeight(i, i == layer ? 1.0f : 0.0f);
}

std::vector<Object*> BossEel::Balls() const {
    std::vector<Object*> alive;
    for (const Ref<Object>& ball : _balls)
        if (Object* o = ball.Get(); o && o->ActiveInHierarchy()) alive.push_back(o);
    return alive;
}

}  // namespace game
