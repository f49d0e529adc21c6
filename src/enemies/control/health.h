#pragma once
// The damage and death of enemies, bosses, boss parts and breakable objects. A hit below
// MinDamageThreshold is deflected; others hurt, and MinHurtDamage of them adds up to one lost
// point (every hit costs its damage when it is 0). Each hurting hit shakes the camera, raises
// the fight music and flickers the sprite white. At 0 the death switches the enemy's parts
// off, drops gems, shards or a health bubble, and after DestroyDelay leaves its remains,
// damages what is near and deactivates the object.
#include <cstdint>
#include <string>

#include "game/audio/sound_manager.h"
#include "game/can_take_damage.h"
#include "platform/core/engine.h"

namespace platform {
class Animator;
class BoxCollider2D;
class SpriteRenderer;
}  // namespace platform

namespace game {

class CharacterBehavior;
class FightMusic;

class Health : public platform::Component, public CanTakeDamage {
public:
    enum class PopEnum { None = 0, MiniGems = 1, Gems = 2, Shards = 3, IceShards = 4, PinkShards = 5, PurpleShards = 6, Health = 7 };

    int InitialHealth = 0;
    int CurrentHealth = 0;
    int MinDamageThreshold = 0;  // hits below it are deflected
    int MinHurtDamage = 0;       // damage that adds up to one lost point; 0: each hit costs its damage
    bool MinTimeBetweenHurt = true;  // ignore hits for a moment after a hurting one
    std::string HurtEffect;          // template spawned at the hitting object
    float DestroyDelay = 0;
    float ShakeIntensity = 1;
    float flickerSpeed = 0.02f;
    int flickerCount = 10;
    PopEnum popResult = PopEnum::MiniGems;
    std::string HurtBurstAnimation;
    std::string DestroyBurstAnimation;
    std::string DestroySmokeAnimation;
    std::string Remains;
    bool RemainsBehind = false;
    bool AlignDestroyToFloor = false;
    int DamageNearby = 0;
    std::uint32_t DamageMask = 0;
    float yOffset = 0;
    float WalkDelay = 0;
    bool Flickering = false;
    bool StopsWalkOnHit = false;
    bool ClearsParentColliders = true;
    SoundClip HurtSfx, ReallyHurtSfx, DestroySfx, AltDestroySfx, DeflectSfx;
    bool TakesDamage = true;
    bool PlayFightMusic = true;
    int DeflectionCount = 0;

    static constexpr float HurtLockSeconds = 0.05f;
    static constexpr float NearbyRadius = 3;

    void Start() override;
    void OnEnable() override;

    // A hit whose instigator is this object itself (a scripted kill) passes the short hurt
    // lock that follows a hurting hit.
    void TakeDamage(int damage, platform::Object* instigator, bool melee) override;
    virtual platform::Routine StopDeflect(float delay);
    virtual platform::Routine ResetLayerCollision(float delay);
    virtual void DestroyObject();
    virtual platform::Routine Deactivate(float duration);
    platform::Routine Flicker();
    platform::Routine Walk();
    void PlayReallyHurt();

    // The death has run; later hits are ignored.
    bool IsDestroyed() const { return _destroyed; }

private:
    bool _destroyed = false;
    int _hurtDamage = 0;
    bool _hurtEnable = false;
    bool _hurtLocked = false;
    platform::Ref<FightMusic> _fightMusic;
    platform::Ref<CharacterBehavior> _character;
    platform::Ref<platform::SpriteRenderer> _renderer;
    platform::Ref<platform::BoxCollider2D> _box;
    platform::Ref<platform::Animator> _animator;
    float _pitch = 0;
    bool _found = false;

    void FindParts();
    void Deflect();
    void Hurt(int damage, platform::Object* instigator, bool melee);
    void StartFlicker();
    void Drop();
    void HurtNearby();
    void ShakeCamera(platform::Vec3 shake);
    void Play(const SoundClip& clip, float pitch);
    platform::Object* SpawnAtSelf(const std::string& path, float up);
};

}  // namespace game
