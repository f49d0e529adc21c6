#pragma once
// The player's gun. It holds the weapon table (weapon templates by weapon level), fires one
// shot per press and repeated shots while the button is held, turns held fire into
// gem-powered rapid fire after 1.25 s, spreads multi-shot weapons at 45° steps, aims up when
// the player pushes up on the ground, and gives a small recoil and a brief half gravity.
#include <string>
#include <vector>

#include "game/audio/sound_manager.h"
#include "platform/core/engine.h"

namespace platform {
class SpriteRenderer;
}

namespace game {

class BriskController;
class CharacterBehavior;
class Weapon;

class CharacterShoot : public platform::Component {
public:
    static constexpr float RapidFireDelay = 1.25f;  // of held fire before rapid fire starts
    static constexpr float GravityDip = 0.1f;       // seconds of half gravity after a shot
    static constexpr int MaxSpread = 5;             // entries of the angle table

    std::vector<std::string> Weapons;  // weapon templates; entry i is weapon level i
    SoundClip RapidStartSound;
    int WeaponIndex = 0;
    int MaxWeaponIndex = 0;
    platform::Ref<platform::Object> WeaponAttachment, WeaponAttachmentUp, WeaponAttachmentSwim;
    platform::Ref<platform::SpriteRenderer> muzzleFlash;
    float OffsetY = 0;  // not read
    float gunXMagnitude = 0, gunYMagnitude = 0;  // written only

    int LastWeaponIndex() const { return static_cast<int>(Weapons.size()) - 1; }
    Weapon* CurrentWeapon() const { return _weapon.Get(); }
    bool RapidFire() const { return _rapidFire; }
    bool WarmingUpRapidFire() const { return _warmingUpRapidFire; }
    bool ShootingUp() const { return _shootingUp; }

    void Start() override;
    void FixedUpdate() override;
    virtual void ShootOnce();
    virtual void ShootStart();
    virtual void ShootStop();
    virtual void ChangeWeapon(const std::string& weaponTemplate);
    virtual void FireProjectile();
    virtual platform::Vec3 RotatePointAroundPivot(platform::Vec3 point, platform::Vec3 pivot, float angle);
    virtual void SetHorizontalMove(float value);
    virtual void SetVerticalMove(float value);
    virtual void Flip();
    platform::Routine HideFlash();

private:
    platform::Ref<Weapon> _weapon;
    float _fireTimer = 0;
    float _horizontalMove = 0, _verticalMove = 0;
    platform::Ref<CharacterBehavior> _character;
    platform::Ref<BriskController> _controller;
    float _orgGrav = 0;
    double nextFire = 0;
    bool _shootingUp = false;
    bool _rapidFire = false;
    bool _warmingUpRapidFire = false;
    platform::RoutineHandle StartRapidFire;
    platform::RoutineHandle _gravityRestore;
    float _gravityBeforeShot = 0;

    bool CanFire() const;
    float FireInterval() const;
    void TryShoot(float dt);
    void StopRapidFire();
    platform::Routine BeginRapidFire();
    platform::Routine RestoreGravity();
};

}  // namespace game
