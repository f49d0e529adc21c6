/*
 * Turns shoot presses into projectiles and manages the equipped weapon. A press goes through
 * ShootOnce for the immediate shot and ShootStart for held fire, then FixedUpdate repeats shots
 * through TryShoot while Firing is set. Holding on with gems left warms up to rapid fire, which
 * costs gems and ends with ShootStop or an empty purse. FireProjectile does the actual spawning
 * and briefly changes the controller's gravity, so that value is shared with the restore routine.
 */
#include "player/character_shoot.h"

#include <algorithm>
#include <cmath>

#include "game/game_manager.h"
#include "game/hud/gui_manager.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_trail.h"
#include "player/character_behavior.h"
#include "player/controller/brisk_controller.h"
#include "player/simple_projectile.h"
#include "player/weapon.h"

namespace game {

using namespace platform;

namespace {

constexpr float RapidSpeedUp = 1.5f;
constexpr float RapidInterval = 0.75f;
constexpr float Recoil = 5;
constexpr Color RapidTint{1, 0.75f, 0.75f, 1};

// The spread of each case: the angle table, the base angle and the gun's angle.
struct Aim {
    // Each entry is a turn from the previous shot's direction, not from a common base.
    float a[CharacterShoot::MaxSpread];
    float b;
    float g;
};
constexpr Aim ForwardRight{{0, 45, 180, 0, 0}, -90, 0};
constexpr Aim ForwardLeft{{0, 225, 0, 0, 0}, 90, 0};
constexpr Aim UpRight{{0, 45, 270, 0, 0}, 0, 90};
constexpr Aim UpLeft{{0, 315, 90, 0, 0}, 0, 90};

}  // namespace

void CharacterShoot::Start() {
    _character = GetComponent<CharacterBehavior>();
    _controller = GetComponent<BriskController>();
    if (BriskController* controller = _controller.Get()) _orgGrav = controller->DefaultParameters.Gravity;
    if (!WeaponAttachment) WeaponAttachment = &GetObject();
    // An empty table has no index to clamp to or load.
    if (Weapons.empty()) {
        GetLog().Info("No weapons for " + GetObject().Name());
        return;
    }
    // A saved weapon level beyond the table takes the best weapon there is.
    WeaponIndex = std::clamp(WeaponIndex, 0, LastWeaponIndex());
    ChangeWeapon(Weapons[static_cast<std::size_t>(WeaponIndex)]);
}

void CharacterShoot::ChangeWeapon(const std::string& weaponTemplate) {
    if (_weapon) {
        // Ends held and rapid fire first, so neither carries over to the new weapon.
        ShootStop();
        GetEngine().Destroy(_weapon->GetObject());
        _weapon.Reset();
    }
    Transform& at = WeaponAttachment ? WeaponAttachment->GetTransform() : GetTransform();
    Object* made = GetEngine().Instantiate(weaponTemplate, at.Position(), at.EulerZ(), &GetObject());
    // The old weapon is already gone here, so a missing template leaves the character unarmed and
    // FireProjectile returns early.
    if (!made) {
        GetLog().Info("Warning: " + weaponTemplate + " not found!");
        return;
    }
    _weapon = made->GetComponent<Weapon>();
    Weapon* weapon = _weapon.Get();
    if (!weapon) return;
    weapon->SetGunFlamesEmission(false);
    weapon->SetGunShellsEmission(false);
    if (Object* location = weapon->ProjectileFireLocation.Get()) {
        Vec3 p = location->GetTransform().LocalPosition();
        // Kept as magnitudes, whichever side the fire point sits on.
        gunXMagnitude = std::fabs(p.x);
        gunYMagnitude = std::fabs(p.y);
    }
}

// --- aiming ------------------------------------------------------------------------------------

void CharacterShoot::SetHorizontalMove(float value) { _horizontalMove = value; }

void CharacterShoot::SetVerticalMove(float value) {
    _verticalMove = value;
    CharacterBehavior* character = _character.Get();
    BriskController* controller = _controller.Get();
    // Aiming up needs the ground under the character and at least 0.75 on the stick: 0.75 counts,
    // 0.7 does not.
    _shootingUp = value >= 0.75f && controller && controller->State.IsCollidingBelow && character &&
                  !character->BehaviorState.Swimming && !character->BehaviorState.MeleeEnergized;
}

// Nothing to turn here: each shot reads the facing from the character's scale.
void CharacterShoot::Flip() {}

// --- pressing and holding ------------------------------------------------------------------------

float CharacterShoot::FireInterval() const {
    float rate = _weapon ? _weapon->FireRate : 0;
    // Rapid fire shortens the wait: a rate of 0.2 becomes 0.15.
    return _rapidFire ? rate * RapidInterval : rate;
}

bool CharacterShoot::CanFire() const {
    CharacterBehavior* character = _character.Get();
    // A true result also proves that the character exists, which callers rely on when they use
    // _character without a check.
    return character && character->Permissions.ShootEnabled && !character->BehaviorState.IsDead;
}

void CharacterShoot::ShootOnce() {
    if (!CanFire()) return;
    auto& state = _character->BehaviorState;
    if (!state.CanShoot) {
        state.FiringDirection = 3;
        return;
    }
    if (!state.CanMoveFreely) return;
    if (GetTime().GameTime() < nextFire) return;
    FireProjectile();
    // Starts the repeat timer afresh, so the ShootStart that follows on the same press does not
    // normally add a second shot.
    _fireTimer = 0;
}

void CharacterShoot::ShootStart() {
    if (!CanFire()) return;
    auto& state = _character->BehaviorState;
    if (!state.CanShoot) {
        state.FiringDirection = 3;
        // Pressed while the gun is blocked (falling from the double jump, with a jump still
        // left), the shot waits and fires once it can; letting go (ShootStop) drops it.
        state.WantsToShoot = true;
        return;
    }
    if (!state.CanMoveFreely) return;
    state.FiringStop = false;
    state.Firing = true;
    // Set per press; repeated shots while holding are timed by _fireTimer instead.
    nextFire = GetTime().GameTime() + FireInterval();
    TryShoot(GetTime().DeltaTime());
}

void CharacterShoot::FixedUpdate() {
    CharacterBehavior* character = _character.Get();
    if (character && character->BehaviorState.Firing) TryShoot(GetTime().DeltaTime());
}

void CharacterShoot::TryShoot(float dt) {
    // 1. time for the next repeated shot?
    _fireTimer += dt;
    // The timer must pass the interval; being equal waits for another step.
    if (!(_fireTimer > FireInterval())) return;
    // 2.
    FireProjectile();
    // Overshoot is dropped: firing at 0.21 with an interval of 0.2 does not carry the 0.01 over.
    _fireTimer = 0;
    GameManager& manager = GameManager::Instance(GetEngine());
    // 3. rapid shots cost a gem each; without gems rapid fire ends
    if (_rapidFire) {
        // The shot is already out when gems are checked, so the one that finds none is free and is
        // the last rapid one.
        if (manager.Points() > 0) {
            manager.AddPointsInstant(-1);
        } else {
            if (GUIManager* hud = GUIManager::Instance(GetEngine()))
                if (HealthBar* bar = hud->HealthBar.Get()) bar->Flicker(Color::Yellow());
            // Clears the warm-up flag too, so if gems come in during the same hold, a new warm-up
            // can start.
            StopRapidFire();
        }
        return;
    }
    // 4. held fire warms up to rapid fire while gems remain
    if (!_warmingUpRapidFire && manager.Points() > 0) {
        // Stays set through the rapid fire itself, until StopRapidFire, so one hold does not start
        // a second routine.
        _warmingUpRapidFire = true;
        StartRapidFire = StartRoutine(BeginRapidFire());
    }
}

Routine CharacterShoot::BeginRapidFire() {
    // Nothing is checked again after the wait; a release in the meantime has to cancel this
    // routine through StopRapidFire.
    co_await Wait(RapidFireDelay);
    if (RapidStartSound)
        SoundManager::Instance(GetEngine()).PlaySound(RapidStartSound, GetTransform().Position(), false, 1);
    _rapidFire = true;
}

void CharacterShoot::StopRapidFire() {
    // A warm-up left running would turn _rapidFire back on after the release.
    StopRoutine(StartRapidFire);
    _rapidFire = false;
    _warmingUpRapidFire = false;
}

// A stop always cancels a rapid-fire start that is still warming up, whether or not the
// player may shoot just now.
void CharacterShoot::ShootStop() {
    CharacterBehavior* character = _character.Get();
    if (!character) return;
    auto& state = character->BehaviorState;
    // Comes before the permission check, so a waiting shot is dropped even when ShootEnabled is
    // off.
    state.WantsToShoot = false;
    if (!character->Permissions.ShootEnabled) return;
    state.FiringStop = true;
    state.Firing = false;
    state.FiringDirection = 3;
    StopRapidFire();
}

// --- a shot ---------------------------------------------------------------------------------------

void CharacterShoot::FireProjectile() {
    if (!CanFire()) return;
    Weapon* weapon = _weapon.Get();
    if (!weapon || !weapon->ProjectileFireLocation) return;
    CharacterBehavior& character = *_character;
    BriskController* controller = _controller.Get();

    // 1. half gravity for a moment; what was there before comes back
    if (controller) {
        // Saved only when no dip is running. With gravity -30 the first shot leaves -15; saving
        // that on a second shot would make -15 permanent.
        if (!IsRoutineRunning(_gravityRestore)) _gravityBeforeShot = controller->Parameters().Gravity;
        StopRoutine(_gravityRestore);
        _gravityRestore = StartRoutine(RestoreGravity());
    }

    // 2. where from, and which way
    auto& state = character.BehaviorState;
    // Looking up comes before swimming, and a missing attachment falls through to the next choice.
    Object* start = state.LookingUp && WeaponAttachmentUp ? WeaponAttachmentUp.Get()
                    : state.Swimming && WeaponAttachmentSwim ? WeaponAttachmentSwim.Get()
                                                              : WeaponAttachment.Get();
    Vec3 from = start ? start->GetTransform().Position() : GetTransform().Position();
    state.FiringDirection = _shootingUp ? 1 : 3;
    float f = GetTransform().LocalScale().x > 0 ? 1.0f : -1.0f;

    // 3. the spread
    const Aim& aim = _shootingUp ? (f > 0 ? UpRight : UpLeft) : (f > 0 ? ForwardRight : ForwardLeft);
    int count = weapon->ProjectileCount;
    if (count > MaxSpread) {
        GetLog().Info("Weapon " + weapon->GetObject().Name() + " fires " + std::to_string(count) +
                      " shots; the spread has " + std::to_string(MaxSpread));
        count = MaxSpread;
    }

    // 4. the shots
    Vec2 d = Vec2::Up();
    float rotation = weapon->ProjectileFireLocation->GetTransform().EulerZ();
    Vec2 speed = controller ? controller->Speed() : Vec2{};
    for (int i = 0; i < count; ++i) {
        // The direction carries over from shot to shot. For ForwardRight the turns from up are
        // -90, -45 and +90 degrees, which gives straight ahead, then 45 degrees to one side, then
        // 45 to the other.
        d = mathf::Rotate(d, aim.b + aim.a[i]);
        if (Object* center = weapon->GunRotationCenter.Get()) center->GetTransform().SetEulerZ(aim.g + aim.a[i]);
        if (i >= static_cast<int>(weapon->Projectile.size())) {
            GetLog().Info("Weapon " + weapon->GetObject().Name() + " has no shot " + std::to_string(i));
            // The direction has already turned for this shot, so skipping it does not shift the
            // later ones.
            continue;
        }
        const std::string& path = weapon->Projectile[static_cast<std::size_t>(i)];
        Object* shot = GetEngine().Instantiate(path, from, rotation);
        if (!shot) {
            GetLog().Info("Warning: " + path + " not found!");
            continue;
        }
        Projectile* projectile = shot->GetComponent<Projectile>();
        if (!projectile) continue;
        projectile->Initialize(&GetObject(), d, speed, _rapidFire);
        if (!_rapidFire) continue;
        // Applied after Initialize, on whatever speed the projectile then has: 20 becomes 30.
        projectile->Speed *= RapidSpeedUp;
        if (auto* sprite = shot->GetComponentInChildren<SpriteRenderer>()) sprite->SetColor(RapidTint);
        // Rapid shots swap trails: the first stops emitting and the second starts.
        if (auto* trail = shot->GetNthComponentInChildren<SpriteTrail>(0)) trail->SetEmitting(false);
        if (auto* trail = shot->GetNthComponentInChildren<SpriteTrail>(1)) trail->SetEmitting(true);
    }

    // 5.
    if (controller) controller->Parameters().Gravity = _gravityBeforeShot * 0.5f;
    // 6. recoil
    if (!_shootingUp && controller) controller->AddHorizontalForce(-Recoil * f);
}

Routine CharacterShoot::RestoreGravity() {
    co_await Wait(GravityDip);
    // The controller is fetched again after the wait, as it may be gone by then.
    if (BriskController* controller = _controller.Get()) controller->Parameters().Gravity = _gravityBeforeShot;
}

Routine CharacterShoot::HideFlash() {
    co_await Wait(0.1f);
    if (SpriteRenderer* flash = muzzleFlash.Get()) flash->SetEnabled(false);
}

Vec3 CharacterShoot::RotatePointAroundPivot(Vec3 point, Vec3 pivot, float angle) {
    // Turns the offset from the pivot and adds it back: point (2, 0) around (1, 0) by 180 degrees
    // gives (0, 0). The result's z is 0 whatever came in.
    Vec2 r = mathf::Rotate((point - pivot).xy(), angle);
    return {pivot.x + r.x, pivot.y + r.y, 0};
}

}  // namespace game
