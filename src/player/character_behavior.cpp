#include "player/character_behavior.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "enemies/control/health.h"
#include "enemies/control/optimize.h"
#include "game/chat/ai_say_things.h"
#include "game/audio/fight_music.h"
#include "game/game_manager.h"
#include "game/run/global_variables.h"
#include "game/hud/gui_manager.h"
#include "level_objects/power/plug.h"
#include "platform/anim/animator.h"
#include "platform/physics/physics.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_trail.h"
#include "player/controller/brisk_controller.h"
#include "player/camera_controller.h"
#include "player/character_shoot.h"

namespace game {

using platform::Vec2;
using platform::Vec3;
using JumpBehavior = CharacterBehaviorParameters::JumpBehavior;

// --- read-only properties -----------------------------------------------------------------

CharacterBehaviorParameters& CharacterBehavior::BehaviorParameters() {
    return _hasOverrideBehaviorParameters ? _overrideBehaviorParameters : DefaultBehaviorParameters;
}

const CharacterBehaviorParameters& CharacterBehavior::BehaviorParameters() const {
    return _hasOverrideBehaviorParameters ? _overrideBehaviorParameters : DefaultBehaviorParameters;
}

bool CharacterBehavior::HasFlyUpgrade() const {
    return PlayerNum == PlayerRole::PlayerTwo && BehaviorState.CanMelee && !BehaviorState.CoveredInSpores;
}

bool CharacterBehavior::JumpAuthorized() const {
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

bool CharacterBehavior::SpinJumping() const {
    platform::Animator* a = _animator.Get();
    if (a && a->HasParameterOfType("SpinJumping", platform::AnimatorParameterType::Bool)) return a->GetBool("SpinJumping");
    return _spinJumping;
}
BriskController* CharacterBehavior::Controller() const { return _controller.Get(); }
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
    _ava = GetObject().GetNthComponentInChildren<platform::SpriteRenderer>(0, true);
    _fx = GetObject().GetNthComponentInChildren<platform::SpriteRenderer>(1, true);
    _bubble = GetObject().GetNthComponentInChildren<platform::SpriteRenderer>(2, true);
    if (_bubble) _bubbleTrail = _bubble->GetComponent<platform::SpriteTrail>();
    _trail = GetComponentInChildren<platform::SpriteTrail>(true);
    _initialScale = GetTransform().LocalScale();
    _defaultAmbientColor = _targetAmbientColor = {0.75f, 0.75f, 0.75f, 1};
}

void CharacterBehavior::Start() {
    auto& engine = GetEngine();
    GameManager& manager = GameManager::Instance(engine);
    auto& parameters = BehaviorParameters();

    _animator = GetComponentInChildren<platform::Animator>();
    _isFacingRight = GetTransform().LocalScale().x > 0;
    if (_controller) _originalGravity = _controller->Parameters().Gravity;

    BehaviorState.Initialize();
    BehaviorState.NumberOfJumpsLeft = parameters.NumberOfJumps;
    BehaviorState.CanJump = true;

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
        _shoot->MaxWeaponIndex = _shoot->WeaponIndex;
        int index = _shoot->WeaponIndex;
        if (index >= 0 && index < static_cast<int>(_shoot->Weapons.size())) _shoot->ChangeWeapon(_shoot->Weapons[index]);
    }

    if (IsPlayerOne() && GlobalVariables::direction == DirectionEnum::Forwards) {
        GUIManager* hud = GUIManager::Instance(engine);
        if (hud && hud->ChatBar) {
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
    if (_spinJumping && now - _spinStartTime >= Tuning.SpinJumpDuration) _spinJumping = false;
    bool spinning = SpinJumping();
    if (spinning && Speed().y > 0) state.NumberOfJumpsLeft = 0;
    if (_wasSpinning && !spinning) state.NumberOfJumpsLeft = 1;
    _wasSpinning = spinning;

    // 3.
    state.DoubleJumping = !Grounded() && BehaviorParameters().NumberOfJumps == state.NumberOfJumpsLeft + 2;

    // 4.
    if (_trail) _trail->SetEmitting(state.MeleeEnergized);

    // 5.
    bool blocked = state.Hurting || (IsPlayerOne() && state.DoubleJumping && !state.Swimming);
    state.CanShoot = !state.Pickup && !blocked;

    // 6.
    if (_bubble) _bubble->SetEnabled(state.Swimming);
    if (_bubbleTrail) _bubbleTrail->SetEmitting(state.Swimming);

    // 7.
    HorizontalMovement();
    GameManager* manager = GameManager::Current(GetEngine());
    if (manager && manager->CanMove) VerticalMovement();

    // 8. A shot asked for while shooting is blocked resumes in a later step.
    if (!state.Firing) {
        state.FiringStop = false;
    } else if (!state.CanShoot) {
        if (_shoot) _shoot->ShootStop();
        state.WantsToShoot = true;
    }
}

void CharacterBehavior::HorizontalMovement() {
    auto& state = BehaviorState;
    if (!state.CanMoveFreely) return;

    float h = _horizontalMove;
    if (h > Tuning.MoveThreshold || h < -Tuning.MoveThreshold) {
        state.LookingUp = false;
        if (IsPlayerOne() && _camera) _camera->ResetLookUpDown();
        _normalizedHorizontalSpeed = h;
        if ((h > 0) != _isFacingRight) Flip();
    } else {
        _normalizedHorizontalSpeed = 0;
    }

    if (state.LookingUp || !_controller) return;

    auto& parameters = BehaviorParameters();
    float target = _normalizedHorizontalSpeed * parameters.MovementSpeed;
    if (Grounded() || !parameters.SmoothMovement) {
        _controller->SetHorizontalForce(target);
    } else {
        float t = _controller->Parameters().SpeedAccelerationInAir * GetTime().DeltaTime();
        _controller->SetHorizontalForce(platform::mathf::Lerp(Speed().x, target, t));
    }
}

void CharacterBehavior::VerticalMovement() {
    auto& state = BehaviorState;
    if (state.Swimming || state.MeleeEnergized || !Grounded()) {
        state.LookingUp = false;
        return;
    }

    float v = _verticalMove;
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
        if (_camera) _camera->RestoreSpeed();
    }
}

// --- moves handed in ----------------------------------------------------------------------

void CharacterBehavior::SetHorizontalMove(float value) {
    auto& state = BehaviorState;
    _intendedHorizontalMove = value;

    bool blockedRight = false, blockedLeft = false;
    if (_controller) {
        // The controller's movement direction: its speed or force this step, else the facing.
        Vec2 speed = _controller->Speed(), force = _controller->ExternalForce();
        float direction = GetTransform().LocalScale().x < 0 ? -1.0f : 1.0f;
        if (speed.x < 0 || force.x < 0) direction = -1;
        else if (speed.x > 0 || force.x > 0) direction = 1;
        blockedRight = _controller->State.IsCollidingRight && value > 0 && direction >= 0;
        blockedLeft = _controller->State.IsCollidingLeft && value < 0 && direction <= 0;
    }
    if (blockedRight || blockedLeft || state.LookingUp) {
        _horizontalMove = 0;
        return;
    }
    _horizontalMove = state.MeleeEnergized ? Tuning.MeleeMoveFactor * value : value;
    if (std::fabs(value) > Tuning.MoveThreshold) state.LookingUp = false;
}

void CharacterBehavior::SetVerticalMove(float value) {
    auto& state = BehaviorState;
    _verticalMove = value;
    BriskController* controller = _controller.Get();

    if (state.MeleeEnergized) {
        if (value >= Tuning.MoveThreshold || value <= -Tuning.MoveThreshold) {
            if (controller) {
                controller->SetHorizontalForce(0);
                controller->SetVerticalForce(value > 0 ? Tuning.MeleeDashUpForce * value
                                                       : Tuning.MeleeDashDownForce * value);
            }
        } else if (state.DoubleJumping) {
            JumpStop();
        } else if (controller) {
            controller->SetVerticalForce(0);
        }
        state.LookingUp = false;
    } else if (state.Swimming) {
        if (controller) controller->SetVerticalForce(Tuning.SwimStrokeForce * value);
        if (value > Tuning.SwimRiseThreshold) {
            if (controller) controller->NoFall();
        } else {
            JumpStop();
        }
    } else if (!Grounded()) {
        if (_shoot) _shoot->SetVerticalMove(0);
    } else {
        if (_shoot) _shoot->SetVerticalMove(value);
        if (std::fabs(value) >= Tuning.MoveThreshold && controller) controller->SetHorizontalForce(0);
    }
}

// --- jumps --------------------------------------------------------------------------------

void CharacterBehavior::JumpStart() {
    auto& state = BehaviorState;
    auto& parameters = BehaviorParameters();
    BriskController* controller = _controller.Get();

    // 1.
    if (!Permissions.JumpEnabled || !JumpAuthorized() || state.IsDead || state.MeleeEnergized) return;
    if (controller && controller->State.IsCollidingAbove) return;

    // 2. In water a jump is a stroke.
    if (state.Swimming) {
        if (controller) {
            controller->SetVerticalForce(Tuning.SwimStrokeForce);
            controller->NoFall();
        }
        return;
    }

    // 3. Player two's hover always has one more jump.
    if (HasFlyUpgrade() && state.NumberOfJumpsLeft <= 0) state.NumberOfJumpsLeft = 1;

    // 4. Noted even when refused below: it may start the jump on landing.
    _jumpButtonPressTime = GetTime().GameTime();

    // 5.
    bool grounded = Grounded();
    state.CanJump = grounded || state.LadderClimbing || state.NumberOfJumpsLeft > 0;
    if (!state.CanJump && parameters.JumpRestrictions != JumpBehavior::CanJumpAnywhereAnyNumberOfTimes) return;

    // 6.
    if (grounded) SpawnDust();

    // 7.
    state.NumberOfJumpsLeft -= 1;
    state.LadderClimbing = false;
    state.CanMoveFreely = true;
    GravityActive(true);
    PlayClip(PlayerJumpSfx);
    _jumpButtonPressed = true;
    _jumpButtonReleased = false;

    // 8.
    GameManager* manager = GameManager::Current(GetEngine());
    int points = manager ? manager->Points() : 0;
    bool noJumpsLeft = state.NumberOfJumpsLeft <= 0;
    float k = Tuning.JumpForceFactor;
    if (HasFlyUpgrade() && noJumpsLeft && points >= 1) k = Tuning.HoverForceFactor;
    float gravity = controller ? std::fabs(controller->Parameters().Gravity) : 0.0f;
    float force = std::sqrt(k * parameters.JumpHeight * gravity);
    if (controller) {
        if (!noJumpsLeft) controller->SetVerticalForce(force);
        else controller->SetForce({0, force});  // the last jump stops the run for that step
    }

    // The second jump spins; the spin holds the third back while it plays.
    if (!grounded && state.NumberOfJumpsLeft == parameters.NumberOfJumps - 2 && parameters.NumberOfJumps >= 3) {
        _spinJumping = true;
        _spinStartTime = GetTime().GameTime();
    }

    // 9. Hover start.
    if (HasFlyUpgrade() && noJumpsLeft && points >= 1 && !state.Swimming) {
        PlayClip(PlayerMeleeSfx);
        GravityActive(false);
    }
}

void CharacterBehavior::JumpStop() {
    if (HasFlyUpgrade() && BehaviorState.NumberOfJumpsLeft <= 0) GravityActive(true);
    _jumpButtonPressed = false;
    _jumpButtonReleased = true;
    if (_controller) _controller->ResetGravity();
}

void CharacterBehavior::GravityActive(bool on) {
    BriskController* controller = _controller.Get();
    if (!controller) return;
    auto& parameters = controller->Parameters();
    if (on) {
        if (parameters.Gravity != 0) return;
        parameters.Gravity = _originalGravity;
        controller->ResetGravity();
        controller->SetVerticalForce(-0.1f);
        return;
    }
    if (parameters.Gravity != 0) _originalGravity = parameters.Gravity;
    parameters.Gravity = 0;
}

// --- each physics step --------------------------------------------------------------------

void CharacterBehavior::FixedUpdate() {
    auto& state = BehaviorState;
    GameManager& manager = GameManager::Instance(GetEngine());

    // 1. (The HUD's melee button follows CanMelee where the HUD draws it.)

    // 2. The melee charge costs gems every step.
    if (state.MeleeEnergized) {
        if (manager.CanMove) DrainMelee();
        if (!wasMelee) PlayClip(PlayerMeleeSfx);
    }

    // 3. A hover costs nothing; otherwise the charge turns gravity off unless double jumping.
    bool hovering = HasFlyUpgrade() && state.NumberOfJumpsLeft <= 0 && Speed().y >= 0 && !state.Swimming;
    if (hovering) manager.AddPointsInstant(0);
    else if (state.MeleeEnergized) GravityActive(state.DoubleJumping);
    else GravityActive(true);

    // 4. Out of gems: the charge ends.
    if (state.MeleeEnergized && manager.Points() == 0) EndMeleeCharge();

    // 5.
    if (MeleeColider) MeleeColider->SetActive(state.MeleeEnergized);

    // 6. A shot that waited for shooting to be possible.
    if (state.WantsToShoot && !state.DoubleJumping && state.CanShoot) {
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
            state.NumberOfJumpsLeft = BehaviorParameters().NumberOfJumps;
            if (GetTime().GameTime() - _jumpButtonPressTime < Tuning.JumpBufferTime) JumpStart();
        } else if (controllerState.IsFalling && state.NumberOfJumpsLeft >= 2) {
            // Off a ledge, or past the top of the first jump: one air jump remains.
            state.NumberOfJumpsLeft = 1;
        }
    }

    // 8.
    UpdatePartialDamage();

    // 9.
    UpdateAnimator();
    wasMelee = state.MeleeEnergized;
}

void CharacterBehavior::DrainMelee() {
    GameManager* manager = GameManager::Current(GetEngine());
    if (!manager) return;
    CharacterBehavior* playerOne = manager->Player ? manager->Player.Get() : this;
    int capacity = playerOne->BehaviorParameters().MaxGems;
    float ratio = capacity > 0 ? static_cast<float>(manager->Points()) / static_cast<float>(capacity) : 0.0f;
    if (ratio > Tuning.MeleeDrainHigh) manager->AddPointsInstant(-Tuning.MeleeDrainAboveHigh);
    else if (ratio > Tuning.MeleeDrainLow) manager->AddPointsInstant(-Tuning.MeleeDrainAboveLow);
    else manager->AddPointsInstant(-Tuning.MeleeDrainBelowLow);
}

void CharacterBehavior::EndMeleeCharge() {
    BehaviorState.MeleeEnergized = false;
    if (GUIManager* hud = GUIManager::Instance(GetEngine())) {
        auto& bar = IsPlayerOne() ? hud->HealthBar : hud->HealthBarTwo;
        if (bar) bar->Flicker(platform::Color::Yellow());
    }
    PlayMeleeErrorSound();
    JumpStop();
}

void CharacterBehavior::UpdatePartialDamage() {
    PartialDamage += _partialDamageRate;
    if (PartialDamage > 1) {
        PartialDamage -= 1;
        TakeDamage(1, nullptr, false);
    } else if (PartialDamage <= 0) {
        PartialDamage = 0;
    }
}

void CharacterBehavior::UpdateAnimator() {
    auto& state = BehaviorState;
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
    SetAnimatorBool("Flying", HasFlyUpgrade() && state.NumberOfJumpsLeft <= 0 && points > 0);
    SetAnimatorFloat("Speed", std::fabs(speed.x));
    SetAnimatorFloat("vSpeed", speed.y);
    SetAnimatorInteger("FiringDirection", state.FiringDirection);
    if (speed.y < 0) SetAnimatorBool("SpinJumping", false);
}

// Guarded: a parameter the animator does not declare with that type is left alone.
void CharacterBehavior::SetAnimatorBool(const char* name, bool value) {
    platform::Animator* a = _animator.Get();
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

// --- running, rays, facing ----------------------------------------------------------------

void CharacterBehavior::RecalculateRays() {
    if (_controller) _controller->SetRaysParameters();
}

void CharacterBehavior::RunStart() {
    if (!Permissions.RunEnabled || !BehaviorState.CanMoveFreely) return;
    auto& parameters = BehaviorParameters();
    if (BehaviorState.Swimming) parameters.MovementSpeed = parameters.SwimmingSpeed;
    else BehaviorState.Running = true;
}

void CharacterBehavior::RunStop() {
    BehaviorParameters().MovementSpeed = BehaviorParameters().WalkSpeed;
    BehaviorState.Running = false;
}

void CharacterBehavior::Flip() {
    auto& transform = GetTransform();
    Vec3 scale = transform.LocalScale();
    scale.x = -scale.x;
    transform.SetLocalScale(scale);
    _isFacingRight = scale.x > 0;
    if (_shoot) _shoot->Flip();
}

void CharacterBehavior::ResetParameters() { _hasOverrideBehaviorParameters = false; }

// --- water --------------------------------------------------------------------------------

void CharacterBehavior::EnterWater(float damage, platform::Color color) {
    auto& state = BehaviorState;
    SetAnimatorBool("Flying", false);
    state.Swimming = true;
    auto& parameters = BehaviorParameters();
    if (_controller) {
        _controller->SlowFall(parameters.SwimmingSlowFallFactor);
        _controller->SlowJump(parameters.SwimmingSlowJumpFactor);
    }
    if (damage != 0) TakePartialDamage(damage, color);
    parameters.JumpRestrictions = JumpBehavior::CanJumpAnywhereAnyNumberOfTimes;
    if (_controller) _controller->Parameters().MaxVelocity = _controller->OriginalParameters().MaxVelocity;
    Permissions.MeleeAttackEnabled = true;
    state.CoveredInSpores = false;  // water washes the spores off
    if (IsPlayerOne() && _camera) _camera->ResetLookUpDown();
}

void CharacterBehavior::ExitWater(float exitForce) {
    GetLog().Info(GetObject().Tag() + " exiting water");
    if (_controller) _controller->Parameters().MaxVelocity = _controller->OriginalParameters().MaxVelocity;
    BehaviorState.Swimming = false;
    if (_controller) {
        _controller->SlowFall(0);
        _controller->SlowJump(0);
        _controller->ResetGravity();
    }
    auto& parameters = BehaviorParameters();
    parameters.JumpRestrictions = JumpBehavior::CanJumpAnywhere;
    _partialDamageRate = Tuning.ExitWaterDamageRate;
    BehaviorState.NumberOfJumpsLeft = parameters.NumberOfJumps;
    if (exitForce != 0 && _controller) _controller->SetVerticalForce(std::fabs(exitForce));
}

// --- plugs --------------------------------------------------------------------------------

void CharacterBehavior::OnPlug(Plug& plug) {
    _plug = &plug;
    BehaviorState.CanPickup = true;
}

void CharacterBehavior::OffPlug(Plug& plug) {
    if (_plug == &plug) _plug.Reset();
    BehaviorState.CanPickup = false;
}

void CharacterBehavior::Pickup() {
    auto& state = BehaviorState;
    if (!Grounded() || !state.CanPickup || state.Pickup) return;
    if (_shoot) _shoot->ShootStop();
    PlayClip(PlayerPickupSfx);
    Plug* plug = _plug.Get();
    if (!plug) return;
    plug->Pull();
    _plug.Reset();
    state.CanPickup = false;
    GameManager::Instance(GetEngine()).CanMove = false;
    state.Pickup = true;
    SetHorizontalMove(0);
    StartRoutine(PickupRoutine(BehaviorParameters().PickupDuration));
}

platform::Routine CharacterBehavior::PickupRoutine(float duration) {
    co_await platform::Wait(duration);
    StopPickup();
}

void CharacterBehavior::StopPickup() {
    BehaviorState.Pickup = false;
    GameManager::Instance(GetEngine()).CanMove = true;
    SetHorizontalMove(0);
}

// --- timed poses and freezes --------------------------------------------------------------

void CharacterBehavior::Powerup() { StartRoutine(PowerupRoutine()); }

platform::Routine CharacterBehavior::PowerupRoutine() {
    PlayClip(PlayerPowerupSfx);
    GameManager::Instance(GetEngine()).FreezeCharacter();
    SetAnimatorBool("Powerup", true);
    co_await platform::Wait(Tuning.PowerupPoseDuration);
    GameManager::Instance(GetEngine()).ThawCharacter();
    SetAnimatorBool("Powerup", false);
}

void CharacterBehavior::FreezeThawEnemies(bool freeze, bool affectSelf, float duration) {
    StartRoutine(FreezeThawRoutine(freeze, affectSelf, duration));
}

platform::Routine CharacterBehavior::FreezeThawRoutine(bool freeze, bool affectSelf, float duration) {
    co_await platform::Wait(duration);
    if (affectSelf) {
        GameManager& manager = GameManager::Instance(GetEngine());
        if (freeze) manager.FreezeCharacter();
        else manager.ThawCharacter();
    }
    auto& physics = platform::PhysicsWorld::Of(GetEngine());
    Vec2 center = GetTransform().Position().xy();
    std::set<const platform::Object*> switched;
    for (platform::Collider2D* hit :
         physics.OverlapCircleAll(center, Tuning.FreezeRadius, platform::Layers::Bit(platform::Layers::Enemies))) {
        platform::Object& enemy = hit->GetObject();
        if (!switched.insert(&enemy).second) continue;
        if (auto* optimize = enemy.GetComponent<Optimize>()) optimize->SetState(!freeze);
    }
}

void CharacterBehavior::Drain() { StartRoutine(DrainRoutine()); }

platform::Routine CharacterBehavior::DrainRoutine() {
    SetAnimatorBool("Draining", true);
    PlayClip(PlayerDrainSfx);
    if (auto* say = GetComponent<AISayThings>()) say->SaySomething(0, static_cast<int>(Tuning.DrainSpeechSeconds));
    co_await platform::Wait(Tuning.DrainPoseDuration);
    StopDraining();
}

void CharacterBehavior::StopDraining() { SetAnimatorBool("Draining", false); }

void CharacterBehavior::Hiccup(float time) {
    if (_hiccupping) return;
    StopRoutine(_hiccupRoutine);
    _hiccupping = true;
    _hiccupRoutine = StartRoutine(HiccupRoutine(time));
}

platform::Routine CharacterBehavior::HiccupRoutine(float time) {
    co_await platform::Wait(time);
    _hiccupping = false;
}

// --- sounds -------------------------------------------------------------------------------

void CharacterBehavior::PlayClip(const SoundClip& clip) {
    if (!clip) return;
    SoundManager::Instance(GetEngine()).PlaySound(clip, GetTransform().Position(), false, 1);
}

void CharacterBehavior::PlayBeamSound() {
    if (PlayerNum == PlayerRole::PlayerTwo) PlayClip(PlayerPowerupSfx);
}

void CharacterBehavior::PlayMeleeErrorSound() { PlayClip(PlayerMeleeErrorSfx); }

void CharacterBehavior::SpawnDust() {
    if (HitGround.empty() || !_controller) return;
    Vec3 at = _controller->BottomPosition() + Vec3{0, Tuning.DustHeight, 0};
    if (platform::Object* dust = GetEngine().Instantiate(HitGround, at, GetTransform().EulerZ()))
        GetEngine().Destroy(*dust, Tuning.DustLifetime);
    else
        GetLog().Info("No template " + HitGround);
}

// --- damage, contacts, leaving ------------------------------------------------------------

void CharacterBehavior::TakePartialDamage(float rate, platform::Color color) {
    _partialDamageRate = rate;
    _targetColor = color;
}

// Hits, knock-back and death are handled with the player's damage rules.
void CharacterBehavior::TakeDamage(int, platform::Object*, bool) {}

void CharacterBehavior::OnTriggerEnter2D(platform::Collider2D& other) {
    if (!BehaviorState.MeleeEnergized) return;
    if (auto* health = other.GetObject().GetComponent<game::Health>())
        health->TakeDamage(Tuning.MeleeDamage, &GetObject(), true);
}

void CharacterBehavior::OnVisible() {
    if (!_offscreenReturnRoutine) return;
    if (GameManager* manager = GameManager::Current(GetEngine())) manager->StopRoutine(_offscreenReturnRoutine);
    _offscreenReturnRoutine = {};
}

void CharacterBehavior::OnInvisible(bool useTimer) {
    if (PlayerNum != PlayerRole::PlayerTwo || !IsActiveAndEnabled()) return;
    GameManager* manager = GameManager::Current(GetEngine());
    if (_offscreenReturnRoutine && manager && manager->IsRoutineRunning(_offscreenReturnRoutine)) return;
    if (_shoot) _shoot->ShootStop();
    if (!useTimer || !manager) return;
    _offscreenStartTime = GetTime().GameTime();
    _offscreenReturnRoutine = manager->StartRoutine(manager->BeamOut(5, true));
}

void CharacterBehavior::OnDestroy() {
    if (PlayerNum != PlayerRole::PlayerTwo) return;
    GetLog().Info("Player two removed");
    // An unloading scene takes the run state with it as it is.
    if (IsUnloading()) return;
    auto& engine = GetEngine();
    GameManager* manager = GameManager::Current(engine);
    if (!manager) manager = engine.FindObjectOfType<GameManager>();
    // A player two that beamed in meanwhile stays the one the run knows.
    if (manager && manager->PlayerTwo && manager->PlayerTwo.Get() != this) return;
    GlobalVariables::TwoPlayer = false;
    if (manager) manager->PlayerTwo.Reset();
    if (GUIManager* hud = GUIManager::Instance(engine)) hud->SetHealthTwoActive(false);
}

void CharacterBehavior::Kill() {
    if (BehaviorState.IsDead) return;
    BehaviorState.IsDead = true;
    Health = 0;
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

void CharacterBehavior::Enter() {
    FreezeThawEnemies(true, false, 0.125f);
    FreezeThawEnemies(false, false, 0.75f);
}

void CharacterBehavior::Exit() { StartRoutine(DisableAfter(0.5f)); }

platform::Routine CharacterBehavior::DisableAfter(float delay) {
    co_await platform::Wait(delay);
    Disable();
}

}  // namespace game
