#pragma once
// What every ordinary enemy's health looks and sounds like: the hurt burst, the smoke of its
// death, a short flicker, a small shake, the common hurt and death sounds.
#include "content/sounds/sound_bank.h"
#include "enemies/control/health.h"
#include "platform/core/engine.h"

namespace game {

inline constexpr const char* EnemyHurtFx = "FX/EnemyHurt";
inline constexpr const char* EnemySmokeFx = "FX/EnemySmoke";

inline Health& AddEnemyHealth(platform::Object& root, int health, Health::PopEnum drop) {
    SoundBank& sounds = SoundBank::Of(root.GetEngine());
    auto& h = root.AddComponent<Health>();
    h.InitialHealth = health;
    h.popResult = drop;
    h.HurtEffect = EnemyHurtFx;
    h.HurtBurstAnimation = EnemyHurtFx;
    h.DestroySmokeAnimation = EnemySmokeFx;
    h.DestroyDelay = 0.5f;
    h.ShakeIntensity = 0.3f;
    h.flickerCount = 4;
    h.HurtSfx = sounds.Clip("enemy_hurt");
    h.ReallyHurtSfx = sounds.Clip("enemy_really_hurt");
    h.DestroySfx = sounds.Clip("enemy_destroy");
    h.DeflectSfx = sounds.Clip("enemy_deflect");
    return h;
}

}  // namespace game
