/*
 * Runs a playable character from creation through each frame and physics step. Awake collects
 * components, Start fills the parameters from the run's global values and equips a weapon, Update
 * turns stored input into movement and state flags, and FixedUpdate handles the melee charge,
 * gravity, waiting shots, landing and the animator. BehaviorState links the two loops: Update
 * decides CanShoot and may set WantsToShoot, and FixedUpdate acts on both. Both players run the
 * same code, parted by role tests, and draw on one gem count held by the GameManager.
 */
#include "player/character_behavior.h"

#include <algorithm>
#include <cmath>

#include "enemies/control/flickers.h"
#include "game/audio/fight_music.h"
#include "game/game_manager.h"
#include "game/hud/gui_manager.h"
#include "game/run/global_variables.h"
#include "platform/anim/animator.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_trail.h"
#include "player/camera_controller.h"
#include "player/character_shoot.h"
#include "player/controller/brisk_controller.h"

namespace game {

using platform::Vec2;
using platform::Vec3;
using JumpBehavior = CharacterBehaviorParameters::JumpBehavior;

// --- read-only properties -----------------------------------------------------------------

CharacterBehaviorParameters& CharacterBehavior::BehaviorParameters() {
    // The flag selects one whole set, with no merging of single values. Start writes the maxima
    // into the set selected at that moment, so a set selected later keeps its own.
    return _hasOverrideBehaviorParameters ? _overrideBehaviorParameters : DefaultBehaviorParameters;
}

const CharacterBehaviorParameters& CharacterBehavior::BehaviorParameters() const {
    return _hasOverrideBehaviorParameters ? _overrideBehaviorParameters : DefaultBehaviorParameters;
}

bool CharacterBehavior::HasFlyUpgrade() const {
    // Flying is derived rather than stored: it comes and goes with melee and the spores, and
    // player one does not get it.
    return PlayerNum == PlayerRole::PlayerTwo && BehaviorState.CanMelee && !BehaviorState.CoveredInSpores;
}

bool CharacterBehavior::JumpAuthorized() const {
    // Tested first, so swimming allows a jump even under CantJump. The number of jumps left plays
    // no part in this method.
    if (BehaviorState.Swimming) return true;
    switch (BehaviorParameters().JumpRestrictions) {
        case JumpBehavior::CanJumpAnywhere:
        case JumpBehavior::CanJumpAnywhereAnyNumberOfTimes: return true;
        case JumpBehavior::CanJumpOnGround: return Grounded();
        case JumpBehavior::CantJump: return false;
    }
    return false;
}

CharacterShoot* CharacterBehavior::shoot() const { return _shoot.Get(); }
platform::Animator* CharacterBehavior::animator() const { return _animator.Get(); }

void CharacterBehavior::SetSpinJumping(bool on) {
    // The field is kept beside the animator's parameter because SpinJumping() falls back on it
    // when the parameter is not declared.
    _spinJumping = on;
    SetAnimatorBool("SpinJumping", on);
}

bool CharacterBehavior::SpinJumping() const {
    platform::Animator* a = _animator.Get();
    // The animator's value wins where it exists, so a spin that ends there counts as ended here
    // too.
    if (a && a->HasParameterOfType("SpinJumping", platform::AnimatorParameterType::Bool)) return a->GetBool("SpinJumping");
    return _spinJumping;
}
BriskController* CharacterBehavior::Controller() const { return _controller.Get(); }
// Without a controller the speed is zero and Grounded() is false, so such a character is treated
// as being in the air.
Vec2 CharacterBehavior::Speed() const { return _controller ? _controller->Speed() : Vec2{}; }
bool CharacterBehavior::Grounded() const { return _controller && _controller->State.IsGrounded(); }

BriskCharacterReadout CharacterBehavior::ReadForController() const {
    BriskCharacterReadout r;
    r.LookingUp = BehaviorState.LookingUp;
    r.Jetpacking = BehaviorState.Jetpacking;
    r.MeleeEnergized = BehaviorState.MeleeEnergized;
    r.DoubleJumping = BehaviorState.DoubleJumping;
    r.NumberOfJumpsLeft = BehaviorState.NumberOfJumpsLeft;
    r.MoveX = _normalizedHorizontalSpeed;
    r.IntendedMoveX = _intendedHorizontalMove;
    GameManager* manager = GameManager::Current(GetEngine());
    // Without a manager the controller is told that movement is not allowed.
    r.CanMove = manager ? manager->CanMove : false;
    return r;
}

// --- creation and scene start -------------------------------------------------------------

void CharacterBehavior::Awake() {
    BehaviorState = CharacterBehaviorState{};
    if (platform::Object* camera = GetEngine().FindWithTag("MainCamera"))
        _camera = camera->GetComponent<CameraController>();
    _controller = GetComponent<BriskController>();
    _shoot = GetComponent<CharacterShoot>();
    // The three renderers are told apart only by their order among the children, so reordering the
    // children of the character's object would swap their roles. The two Flickers below depend on
    // order in the same way.
    _ava = GetObject().GetNthComponentInChildren<platform::SpriteRenderer>(0, true);
    _fx = GetObject().GetNthComponentInChildren<platform::SpriteRenderer>(1, true);
    _bubble = GetObject().GetNthComponentInChildren<platform::SpriteRenderer>(2, true);
    if (_bubble) _bubbleTrail = _bubble->GetComponent<platform::SpriteTrail>();
    _trail = GetComponentInChildren<platform::SpriteTrail>(true);
    _flickerPrimary = GetObject().GetNthComponentInChildren<Flickers>(0, true);
    _flickerSecondary = GetObject().GetNthComponentInChildren<Flickers>(1, true);
    _initialScale = GetTransform().LocalScale();
    _defaultAmbientColor = _targetAmbientColor = {0.75f, 0.75f, 0.75f, 1};
}

void CharacterBehavior::Start() {
    auto& engine = GetEngine();
    GameManager& manager = GameManager::Instance(engine);
    auto& parameters = BehaviorParameters();

    _animator = GetComponentInChildren<platform::Animator>();
    // The sign of the x scale tells the facing, so a character placed with a negative x scale
    // starts out facing left.
    _isFacingRight = GetTransform().LocalScale().x > 0;
    // Remembered before play starts, because gravity is switched off and on later.
    if (_controller) _originalGravity = _controller->Parameters().Gravity;

    BehaviorState.Initialize();
    BehaviorState.NumberOfJumpsLeft = parameters.NumberOfJumps;
    BehaviorState.CanJump = true;

    // These maxima are written before the weapon is chosen below, since that step reads MaxWeapon
    // back from the parameters. Player two's health comes from Tuning instead of the run's global
    // values.
    parameters.MaxHealth = IsPlayerOne() ? GlobalVariables::MaxHealth : Tuning.PlayerTwoMaxHealth;
    parameters.MaxGems = GlobalVariables::MaxGems;
    parameters.MaxWeapon = GlobalVariables::MaxWeapon;
    BehaviorState.CanMelee = GlobalVariables::CanMelee;
    BehaviorState.Running = true;
    parameters.MovementSpeed = parameters.RunSpeed;

    if (_shoot) {
        // The weapon level of the player the manager knows; a player spawned before the
        // manager knows it uses its own.
        CharacterBehavior* known = IsPlayerOne() ? manager.Player.Get() : manager.PlayerTwo.Get();
        _shoot->WeaponIndex = (known ? known : this)->BehaviorParameters().MaxWeapon;
    }
    if (IsPlayerOne()) {
        if (platform::Object* holder = engine.Find("GameManagers"))
            fightMusic = holder->GetComponentInChildren<FightMusic>();
        SoundManager::Instance(engine).FadeIn();
        manager.CanMove = false;  // the door spawn releases it
    }
    if (_shoot) {
        // A weapon level beyond the table takes the best weapon there is.
        if (!_shoot->Weapons.empty()) {
            _shoot->WeaponIndex = std::clamp(_shoot->WeaponIndex, 0, _shoot->LastWeaponIndex());
            _shoot->ChangeWeapon(_shoot->Weapons[static_cast<std::size_t>(_shoot->WeaponIndex)]);
        }
        // Read after the clamp, so it matches the equipped weapon. With an empty weapon table no
        // clamp takes place and the plain weapon level is kept.
        _shoot->MaxWeaponIndex = _shoot->WeaponIndex;
    }

    if (IsPlayerOne() && GlobalVariables::direction == DirectionEnum::Forwards) {
        GUIManager* hud = GUIManager::Instance(engine);
        if (hud && hud->ChatBar) {
            // The two chats belong to fixed places, world 1 level 0 and world 2 level 1, and play
            // only on the way forwards. The HUD runs the routine, not this character.
            if (GlobalVariables::WorldIndex == 1 && GlobalVariables::LevelIndex == 0)
                hud->StartRoutine(hud->ChatBar->ChatStart(1, ChatBox::SpeakMode::Intro));
            else if (GlobalVariables::WorldIndex == 2 && GlobalVariables::LevelIndex == 1)
                hud->StartRoutine(hud->ChatBar->ChatStart(1, ChatBox::SpeakMode::TeachMelee));
        }
    }
}

// --- each frame ---------------------------------------------------------------------------

void CharacterBehavior::Update() {
    auto& state = BehaviorState;
    // 1. The dead only watch the light change.
    if (state.IsDead) {
        if (auto* render = GetEngine().FindService<platform::RenderSystem>()) {
            // The frame time is the blend factor, so at 0.02 s the light covers 2% of the
            // remaining way each frame. The intensity is passed back unchanged.
            float t = GetTime().DeltaTime();
            platform::Color c = render->AmbientColor();
            c = {platform::mathf::Lerp(c.r, _targetAmbientColor.r, t), platform::mathf::Lerp(c.g, _targetAmbientColor.g, t),
                 platform::mathf::Lerp(c.b, _targetAmbientColor.b, t), 1};
            render->SetAmbientLight(c, render->AmbientIntensity());
        }
        return;
    }

    // 2. The spin of the double jump holds the third jump back while rising, then gives it.
    double now = GetTime().GameTime();
    // A time limit on the spin; UpdateAnimator can end it sooner, as soon as the character moves
    // downward.
    if (_spinJumping && now - _spinStartTime >= Tuning.SpinJumpDuration) SetSpinJumping(false);
    bool spinning = SpinJumping();
    // With NumberOfJumps at 2, the 0 set here keeps DoubleJumping true in the air, as 2 == 0 + 2.
    // The 1 given after the spin makes it false, as 2 != 1 + 2.
    if (spinning && Speed().y > 0) state.NumberOfJumpsLeft = 0;
    // Only the change from spinning to not spinning gives the jump. Giving it on each frame
    // without a spin would allow endless air jumps.
    if (_wasSpinning && !spinning) state.NumberOfJumpsLeft = 1;
    _wasSpinning = spinning;

    // 3. double jumping: in the air on the second of the jumps
    state.DoubleJumping = !Grounded() && BehaviorParameters().NumberOfJumps == state.NumberOfJumpsLeft + 2;

    // 4. the melee trail
    if (_trail) _trail->SetEmitting(state.MeleeEnergized);

    // 5. may shoot
    bool blocked = state.Hurting || (IsPlayerOne() && state.DoubleJumping && !state.Swimming);
    // Player two may shoot during a double jump, and player one only while swimming. A hit or a
    // pickup stops both.
    state.CanShoot = !state.Pickup && !blocked;

    // 6. bubbles under water
    if (_bubble) _bubble->SetEnabled(state.Swimming);
    if (_bubbleTrail) _bubbleTrail->SetEmitting(state.Swimming);

    // 7. move
    HorizontalMovement();
    LadderMovement();
    GameManager* manager = GameManager::Current(GetEngine());
    // Only this part waits for the manager's CanMove; HorizontalMovement goes by the character's
    // own CanMoveFreely.
    if (manager && manager->CanMove) VerticalMovement();

    // 8. A shot asked for while shooting is blocked resumes in a later step.
    if (!state.Firing) {
        state.FiringStop = false;
    } else if (!state.CanShoot) {
        // Firing stays set, so this repeats on each blocked frame, and WantsToShoot lets
        // FixedUpdate start the shooting again once it is possible.
        if (_shoot) _shoot->ShootStop();
        state.WantsToShoot = true;
    }
}

void CharacterBehavior::HorizontalMovement() {
    auto& state = BehaviorState;
    if (!state.CanMoveFreely) return;

    float h = _horizontalMove;
    // Input inside the threshold counts as none, which keeps a slightly off-centre stick from
    // moving or turning the character. Beyond it the analogue value is kept, so half input gives
    // half speed.
    if (h > Tuning.MoveThreshold || h < -Tuning.MoveThreshold) {
        state.LookingUp = false;
        if (IsPlayerOne() && _camera) _camera->ResetLookUpDown();
        _normalizedHorizontalSpeed = h;
        if ((h > 0) != _isFacingRight) Flip();
    } else {
        _normalizedHorizontalSpeed = 0;
    }

    // Input beyond the threshold has just cleared LookingUp, so this holds back only a character
    // without horizontal input, and walking with up held still works.
    if (state.LookingUp || !_controller) return;

    auto& parameters = BehaviorParameters();
    float target = _normalizedHorizontalSpeed * parameters.MovementSpeed;
    if (Grounded() || !parameters.SmoothMovement) {
        // On the ground the full speed applies at once, and in the air too when SmoothMovement is
        // off.
        _controller->SetHorizontalForce(target);
    } else {
        // With an air acceleration of 5 and a frame of 0.02 s, t is 0.1: from speed 0 toward 10
        // the first frame gives 1 and the second 1.9.
        float t = _controller->Parameters().SpeedAccelerationInAir * GetTime().DeltaTime();
        _controller->SetHorizontalForce(platform::mathf::Lerp(Speed().x, target, t));
    }
}

void CharacterBehavior::VerticalMovement() {
    auto& state = BehaviorState;
    // Looking up needs firm ground and none of these states. The early return also skips the
    // landing part at the end, so landing while charged or swimming raises no dust here.
    if (state.Swimming || state.MeleeEnergized || state.LadderClimbing || !Grounded()) {
        state.LookingUp = false;
        return;
    }

    float v = _verticalMove;
    // The camera shifts only for a character that stands still; LookingUp itself can also be set
    // while walking.
    bool still = std::fabs(_horizontalMove) < Tuning.MoveThreshold;
    if (v > Tuning.LookThreshold) {
        state.LookingUp = true;
        if (IsPlayerOne() && still && _camera) _camera->LookUp();
    } else {
        state.LookingUp = false;
        if (IsPlayerOne() && _camera) {
            if (v < -Tuning.LookThreshold) {
                if (still) _camera->LookDown();
            } else {
                _camera->ResetLookUpDown();
            }
        }
    }

    if (_controller && _controller->State.JustGotGrounded) {
        SpawnDust();
        // Landing ends a temporary CameraSpeed. The role is not tested here, so a landing of
        // player two does this as well.
        if (_camera) _camera->RestoreSpeed();
    }
}

// --- each physics step --------------------------------------------------------------------

void CharacterBehavior::FixedUpdate() {
    auto& state = BehaviorState;
    GameManager& manager = GameManager::Instance(GetEngine());

    // 1. (The HUD's melee button follows CanMelee where the HUD draws it.)

    // 2. The melee charge costs gems every step.
    if (state.MeleeEnergized) {
        // The charge costs nothing while the game holds the players still. The sound below plays
        // only on the first charged step, which wasMelee tells apart.
        if (manager.CanMove) DrainMelee();
        if (!wasMelee) PlayClip(PlayerMeleeSfx);
    }

    // 3. A hover costs nothing; otherwise the charge turns gravity off unless double jumping.
    // On a ladder the player hangs without gravity.
    bool hovering = HasFlyUpgrade() && state.NumberOfJumpsLeft <= 0 && Speed().y >= 0 && !state.Swimming;
    // The order of the branches is a priority: ladder, hover, charge, then normal gravity. The
    // hover branch does not touch gravity, which stays as an earlier step left it.
    if (state.LadderClimbing) GravityActive(false);
    else if (hovering) manager.AddPointsInstant(0);
    else if (state.MeleeEnergized) GravityActive(state.DoubleJumping);
    else GravityActive(true);

    // 4. Out of gems: the charge ends.
    if (state.MeleeEnergized && manager.Points() == 0) EndMeleeCharge();

    // 5. the melee collider
    if (MeleeColider) MeleeColider->SetActive(state.MeleeEnergized);

    // 6. A shot that waited for shooting to be possible.
    if (state.WantsToShoot && !state.DoubleJumping && state.CanShoot) {
        // Cleared before shooting, so one request is served once. The test above also makes player
        // two wait out a double jump, although CanShoot allows shots then.
        state.WantsToShoot = false;
        if (_shoot) {
            _shoot->ShootOnce();
            _shoot->ShootStart();
        }
    }

    // 7. Landing refills the jumps and starts a jump pressed just before.
    if (_controller) {
        const auto& controllerState = _controller->State;
        if (controllerState.JustGotGrounded) {
            // Refilled before the early press is looked at, so a jump started on landing begins
            // with the full count.
            state.NumberOfJumpsLeft = BehaviorParameters().NumberOfJumps;
            // If JumpBufferTime were 0.1, a press at 5.00 s and a landing at 5.08 s would start a
            // jump, while a landing at 5.15 s would not.
            if (GetTime().GameTime() - _jumpButtonPressTime < Tuning.JumpBufferTime) JumpStart();
        } else if (controllerState.IsFalling && state.NumberOfJumpsLeft >= 2) {
            // Off a ledge, or past the top of the first jump: one air jump remains.
            state.NumberOfJumpsLeft = 1;
        }
    }

    // 8. partial damage
    UpdatePartialDamage();

    // 9. animator
    UpdateAnimator();
    // Saved last, after the charge may have ended in this step, so that the next charge counts as
    // new and plays its sound.
    wasMelee = state.MeleeEnergized;
}

void CharacterBehavior::DrainMelee() {
    GameManager* manager = GameManager::Current(GetEngine());
    if (!manager) return;
    // The gem count is shared, so player two's drain is also measured against player one's
    // capacity. This character stands in while no player one is known.
    CharacterBehavior* playerOne = manager->Player ? manager->Player.Get() : this;
    int capacity = playerOne->BehaviorParameters().MaxGems;
    // The casts keep the fraction: 30 of 60 gems give 0.5, where integer division would give 0. A
    // capacity of 0 counts as empty and falls into the lowest band.
    float ratio = capacity > 0 ? static_cast<float>(manager->Points()) / static_cast<float>(capacity) : 0.0f;
    // Both comparisons are strict, so a ratio exactly on a limit takes the rate of the band below
    // it.
    if (ratio > Tuning.MeleeDrainHigh) manager->AddPointsInstant(-Tuning.MeleeDrainAboveHigh);
    else if (ratio > Tuning.MeleeDrainLow) manager->AddPointsInstant(-Tuning.MeleeDrainAboveLow);
    else manager->AddPointsInstant(-Tuning.MeleeDrainBelowLow);
}

void CharacterBehavior::EndMeleeCharge() {
    // FixedUpdate calls this before it sets the melee collider, so the collider goes off in the
    // same step in which the gems run out.
    BehaviorState.MeleeEnergized = false;
    if (GUIManager* hud = GUIManager::Instance(GetEngine())) {
        auto& bar = IsPlayerOne() ? hud->HealthBar : hud->HealthBarTwo;
        if (bar) bar->Flicker(platform::Color::Yellow());
    }
    PlayMeleeErrorSound();
    JumpStop();
}

void CharacterBehavior::UpdateAnimator() {
    auto& state = BehaviorState;
    // The animator keeps the values it had at death, so later movement does not change the pose.
    if (state.IsDead) return;
    // The own spin ends on the way down even without an animator.
    if (Speed().y < 0) _spinJumping = false;
    if (!_animator) return;
    Vec2 speed = Speed();
    bool grounded = Grounded();
    GameManager* manager = GameManager::Current(GetEngine());
    int points = manager ? manager->Points() : 0;

    SetAnimatorBool("Grounded", grounded);
    SetAnimatorBool("Jumping", !grounded && speed.y > 0);
    SetAnimatorBool("Running", state.Running);
    SetAnimatorBool("Dashing", state.Dashing);
    SetAnimatorBool("Crouching", state.Crouching);
    SetAnimatorBool("LookingUp", state.LookingUp);
    SetAnimatorBool("Diving", state.Diving);
    SetAnimatorBool("Pickup", state.Pickup);
    SetAnimatorBool("FiringStop", state.FiringStop);
    SetAnimatorBool("Firing", state.Firing);
    SetAnimatorBool("MeleeAttacking", state.MeleeEnergized);
    SetAnimatorBool("Hurting", state.Hurting);
    SetAnimatorBool("DoubleJumping", state.DoubleJumping);
    SetAnimatorBool("Underwater", state.Swimming);
    // Unlike the hover test in FixedUpdate, this needs gems and ignores vertical speed and water.
    SetAnimatorBool("Flying", HasFlyUpgrade() && state.NumberOfJumpsLeft <= 0 && points > 0);
    SetAnimatorFloat("Speed", std::fabs(speed.x));
    SetAnimatorFloat("vSpeed", speed.y);
    SetAnimatorInteger("FiringDirection", state.FiringDirection);
    // Ends the spin in the animator as the field was ended above; the next Update notices the
    // change and gives the remaining jump.
    if (speed.y < 0) SetAnimatorBool("SpinJumping", false);
}

// Guarded: a parameter the animator does not declare with that type is left alone.
void CharacterBehavior::SetAnimatorBool(const char* name, bool value) {
    platform::Animator* a = _animator.Get();
    // The type is checked as well as the name, so a parameter declared as another type is not
    // written.
    if (a && a->HasParameterOfType(name, platform::AnimatorParameterType::Bool)) a->SetBool(name, value);
}
void CharacterBehavior::SetAnimatorFloat(const char* name, float value) {
    platform::Animator* a = _animator.Get();
    if (a && a->HasParameterOfType(name, platform::AnimatorParameterType::Float)) a->SetFloat(name, value);
}
void CharacterBehavior::SetAnimatorInteger(const char* name, int value) {
    platform::Animator* a = _animator.Get();
    if (a && a->HasParameterOfType(name, platform::AnimatorParameterType::Int)) a->SetInteger(name, value);
}

// --- sounds -------------------------------------------------------------------------------

void CharacterBehavior::PlayClip(const SoundClip& clip) {
    // A clip slot left unset is simply silent, so callers need no test of their own.
    if (!clip) return;
    SoundManager::Instance(GetEngine()).PlaySound(clip, GetTransform().Position(), false, 1);
}

void CharacterBehavior::PlayBeamSound() {
    if (PlayerNum == PlayerRole::PlayerTwo) PlayClip(PlayerPowerupSfx);
}

void CharacterBehavior::PlayMeleeErrorSound() { PlayClip(PlayerMeleeErrorSfx); }

void CharacterBehavior::SpawnDust() {
    // An empty template name turns the dust off without a log entry, while a name that yields no
    // object is logged below.
    if (HitGround.empty() || !_controller) return;
    Vec3 at = _controller->BottomPosition() + Vec3{0, Tuning.DustHeight, 0};
    // The dust appears slightly above the feet, takes the character's rotation, and is handed over
    // for removal after DustLifetime, so repeated landings do not pile up objects.
    if (platform::Object* dust = GetEngine().Instantiate(HitGround, at, GetTransform().EulerZ()))
        GetEngine().Destroy(*dust, Tuning.DustLifetime);
    else
        GetLog().Info("No template " + HitGround);
}

}  // namespace game
