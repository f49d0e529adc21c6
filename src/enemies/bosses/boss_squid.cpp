#include "enemies/bosses/boss_squid.h"

#include "enemies/control/health.h"

namespace game {

using namespace platform;

void BossSquid::Start() {
    if (!SetUp()) return;
    for (const std::string* path : {&babyTemplate, &inkTemplate})
        if (!GetEngine().HasTemplate(*path)) GetLog().Info("Warning: " + *path + " not found!");
    ShowBubble(false);
}

void BossSquid::FixedUpdate() {
    if (!_ready) return;
    // 1. the death, once; after it nothing more
    if (_stage == StageEnum::Dead) return;
    if (CheckDeath()) {
        _stage = StageEnum::Dead;
        ShowBubble(false);
        KillBrood();
        return;
    }
    switch (_stage) {
        // 2.
        case StageEnum::Wait: CheckOpening(); break;
        // 3. open to hits; a hurt sends it fleeing
        case StageEnum::Track:
            if (_wasWaiting && ChaseUntilHurt()) _stage = StageEnum::Ink;
            break;
        // 4. fleeing in a trail of ink
        case StageEnum::Ink:
            SetThreshold(100);
            _wasHurt = false;
            if (!_wasEvading) {
                SetFlag("Inking", true);
                StartRoutine(StopInking(1));
            }
            _wasEvading = true;
            Evade();
            break;
        // 6. hiding in its bubble to lay
        case StageEnum::Bubble:
            SetThreshold(100);
            ShowBubble(true);
            if (!_wasLaying) {
                SetFlag("Inking", false);
                StartRoutine(Lay());
            }
            _wasLaying = true;
            break;
        case StageEnum::Lay:
        case StageEnum::Dead: break;
    }
}

// 5. every fourth step of fleeing leaves an ink cloud
void BossSquid::Ink() {
    if (_stage != StageEnum::Ink) return;
    if (_inkTick++ != InkEvery - 1) return;
    _inkTick = 0;
    SpawnHere(inkTemplate);
}

Routine BossSquid::StopInking(float duration) {
    co_await Wait(duration);
    if (_wasDead) co_return;
    _stage = StageEnum::Bubble;
    _wasEvading = false;
}

// 7. a brood of three per cycle, half a second apart, 2 s into the bubble
Routine BossSquid::Lay() {
    co_await Wait(2);
    if (_wasDead) co_return;
    SetFlag("Laying", true);
    const int count = 3 * _stageCount;
    for (int i = 0; i < count; ++i) StartRoutine(LayEgg(0.5f * static_cast<float>(i), i == count - 1));
}

// 8.
Routine BossSquid::LayEgg(float duration, bool isLast) {
    co_await Wait(duration);
    if (_wasDead) co_return;
    if (Object* baby = SpawnHere(babyTemplate)) _brood.emplace_back(baby);
    if (isLast) StartRoutine(NextStage());
}

// 9. out of the bubble, chasing again
Routine BossSquid::NextStage() {
    co_await Wait(2);
    if (_wasDead) co_return;
    SetFlag("Laying", false);
    _wasLaying = false;
    _stage = StageEnum::Track;
    ++_stageCount;
    ShowBubble(false);
}

void BossSquid::ShowBubble(bool shown) {
    if (Object* bubble = Bubble.Get()) bubble->SetActive(shown);
}

std::vector<Object*> BossSquid::Brood() const {
    std::vector<Object*> alive;
    for (const Ref<Object>& baby : _brood)
        if (Object* o = baby.Get(); o && o->ActiveInHierarchy()) alive.push_back(o);
    return alive;
}

// The brood dies with its mother: a beaten arena holds nothing that still bites.
void BossSquid::KillBrood() {
    for (Object* baby : Brood()) {
        if (auto* health = baby->GetComponent<Health>()) {
            if (!health->IsDestroyed()) health->TakeDamage(health->CurrentHealth + 100, baby, false);
        } else {
            GetEngine().Destroy(*baby);
        }
    }
}

}  // namespace game
