#pragma once
// The flying, damaging shot: moves along its direction for its time to live, hurts what it
// hits, and bursts into its effect, pebbles and a shake when it ends.
#include <string>

#include "game/audio/sound_manager.h"
#include "game/can_take_damage.h"
#include "player/projectile.h"

namespace game {

class SimpleProjectile : public Projectile, public CanTakeDamage {
public:
    static constexpr const char* PebbleTemplate = "FX/Pebble";
    static constexpr int Pebbles = 4;

    int Damage = 1;
    SoundClip FireSfx;
    std::string DestroyedEffect;  // template
    SoundClip DestroyedSfx;
    int PointsToGiveToPlayer = 0;  // not read
    float TimeToLive = 1;
    float ShakeIntensity = 0;

    void Start() override;
    void FixedUpdate() override;
    // Shots are not hurt.
    void TakeDamage(int, platform::Object*, bool) override {}
    void OnCollideTakeDamage(platform::Collider2D& collider, CanTakeDamage& target) override;
    void OnCollideOther(platform::Collider2D& collider) override;
    virtual void DestroyProjectile(platform::Collider2D* collider);
    bool Destroyed() const { return _destroyed; }

private:
    float _pitch = 0;
    bool _destroyed = false;
};

}  // namespace game
