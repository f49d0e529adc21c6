#pragma once
// The player character, one per player. It turns the moves and presses handed to it into
// forces on its BriskController: running, three jumps with a spinning double jump, a jump
// pressed just before landing, player two's hover, player one's gem-powered melee charge,
// swimming, looking up and down, pulling plugs, the power-up pose, and freezing the enemies
// nearby on cue.
//
// Rules run each frame (state flags, horizontal and vertical movement), each physics step
// (melee drain, gravity, landing, partial damage, the animator), and in the entry points
// that the input, hazards, pickups and managers call.
#include <string>

#include "game/audio/sound_manager.h"
#include "game/can_take_damage.h"
#include "platform/core/engine.h"
#include "player/character_behavior_parameters.h"
#include "player/character_behavior_permissions.h"
#include "player/character_behavior_state.h"
#include "player/controller/brisk_controller_character.h"
#include "player/movement_tuning.h"

namespace platform {
class Animator;
class Collider2D;
class SpriteRenderer;
class SpriteTrail;
}  // namespace platform

namespace game {

class BriskController;
class CameraController;
class CharacterShoot;
class FightMusic;
class Flickers;
class GameManager;
class Plug;

// The player character. Its implementation reads by topic: character_behavior.cpp (start,
// frame and physics step, animator, sounds), _move, _jump, _water, _poses (plugs, timed poses,
// freezes) and _damage (damage, contacts, leaving and respawn).
class CharacterBehavior : public platform::Component, public CanTakeDamage, public BriskControllerCharacter {
public:
    enum class PlayerRole { PlayerOne = 0, PlayerTwo = 1 };

    PlayerRole PlayerNum = PlayerRole::PlayerOne;
    platform::Ref<platform::Object> HeadCollider;  // not read
    platform::Ref<platform::Object> MeleeColider;  // active exactly while the melee charge is
    int Health = 0;
    float PartialDamage = 0;
    CharacterBehaviorState BehaviorState;
    CharacterBehaviorParameters DefaultBehaviorParameters;
    CharacterBehaviorPermissions Permissions;
    int MaxSpecialIndex = 1;  // not read
    bool TakesDamage = true;
    std::string HitGround;  // template of the dust on jumping off and landing on the ground
    SoundClip PlayerJumpSfx, PlayerHitSfx, PlayerDeadSfx, PlayerDrainSfx, PlayerPickupSfx, PlayerPowerupSfx,
        PlayerMeleeSfx, PlayerMeleeErrorSfx;
    platform::Ref<FightMusic> fightMusic;
    MovementTuning Tuning;

    // The override record if one is set, else the default.
    CharacterBehaviorParameters& BehaviorParameters();
    const CharacterBehaviorParameters& BehaviorParameters() const;
    bool HasFlyUpgrade() const;
    bool JumpAuthorized() const;
    float moveX() const { return _normalizedHorizontalSpeed; }
    float IntendedMoveX() const { return _intendedHorizontalMove; }
    float HorizontalMove() const { return _horizontalMove; }
    float VerticalMove() const { return _verticalMove; }
    CharacterShoot* shoot() const;
    platform::Animator* animator() const;
    BriskController* Controller() const;
    platform::Vec2 Speed() const;
    bool Grounded() const;
    // The fastest it runs (x) and the speed its jump leaves the ground with (y).
    platform::Vec2 TopSpeed() const;
    // The limits that really hold it back: a limit above its top speed holds nothing back, so
    // hazards that lower limits start from these.
    platform::Vec2 TopSpeedWithin(platform::Vec2 limits) const;
    bool IsFacingRight() const { return _isFacingRight; }
    // True while the spin of the double jump plays: the animator's "SpinJumping" when it
    // declares one, else the character's own spin timer. The timer also writes that bool, as
    // a spin animation would, so the animator shows the spin while it lasts.
    bool SpinJumping() const;
    bool Hiccupping() const { return _hiccupping; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnDestroy() override;
    BriskCharacterReadout ReadForController() const override;

    virtual void UpdateAnimator();
    virtual void SetHorizontalMove(float value);
    virtual void SetVerticalMove(float value);
    virtual void HorizontalMovement();
    virtual void VerticalMovement();
    virtual void RecalculateRays();
    virtual void RunStart();
    virtual void RunStop();
    virtual void JumpStart();
    virtual void JumpStop();
    virtual void OnPlug(Plug& plug);
    virtual void OffPlug(Plug& plug);
    virtual void StopPickup();
    virtual void Powerup();
    virtual void GravityActive(bool on);
    virtual void TakePartialDamage(float rate, platform::Color color);
    void TakeDamage(int damage, platform::Object* instigator, bool melee) override;
    virtual void Flip();
    virtual void ResetParameters();
    virtual void StopDraining();

    void Pickup();
    // Called by a ladder each step while the player is inside it with its feet below the
    // ladder's top: a push up, or down while off the ground, takes hold of it.
    void AtLadder(float top);
    void EnterWater(float damage, platform::Color color);
    void ExitWater(float exitForce);
    // After duration seconds: freezes or thaws the players (affectSelf) and switches every
    // enemy within FreezeRadius off (freeze) or on.
    void FreezeThawEnemies(bool freeze, bool affectSelf, float duration);

    // Health back up to MaxHealth; the slow water damage is forgiven.
    void GiveHealth(int health, platform::Object* instigator);
    virtual void Kill();
    virtual void Disable();
    virtual void RespawnAt(platform::Transform& spawnPoint, bool flip);
    void Enter();
    void Exit();
    void Drain();
    void Hiccup(float time);
    void PlayBeamSound();
    void PlayMeleeErrorSound();
    // Player two leaving and re-entering the screen.
    void OnVisible();
    void OnInvisible(bool useTimer);

private:
    platform::Ref<CameraController> _camera;
    platform::Ref<BriskController> _controller;
    platform::Ref<CharacterShoot> _shoot;
    platform::Ref<platform::Animator> _animator;
    platform::Ref<platform::SpriteRenderer> _ava, _fx, _bubble;  // body, effect, air bubble
    platform::Ref<platform::SpriteTrail> _bubbleTrail, _trail;  // the bubble's, the melee trail
    platform::Ref<Flickers> _flickerPrimary, _flickerSecondary;  // the first two of the children
    platform::Ref<Plug> _plug;
    bool _hasOverrideBehaviorParameters = false;
    CharacterBehaviorParameters _overrideBehaviorParameters;
    float _originalGravity = 0;
    float CurrentGravity() const;  // |gravity| of the controller now; 0 without one
    float JumpForce(float factor, float gravity) const;
    float _normalizedHorizontalSpeed = 0;
    float _horizontalMove = 0;
    float _verticalMove = 0;
    float _intendedHorizontalMove = 0;
    double _jumpButtonPressTime = -1e9;  // long ago: a fresh player does not jump on its first landing
    bool _jumpButtonPressed = false;
    bool _jumpButtonReleased = false;
    bool _isFacingRight = true;
    double _offscreenStartTime = 0;
    platform::RoutineHandle _offscreenReturnRoutine;
    float _partialDamageRate = 0;
    platform::Color _targetColor = platform::Color::White();
    platform::Color _defaultAmbientColor{0.75f, 0.75f, 0.75f, 1};
    platform::Color _targetAmbientColor{0.75f, 0.75f, 0.75f, 1};
    platform::Vec3 _initialScale{1, 1, 1};
    bool _spinJumping = false;
    bool _wasSpinning = false;
    double _spinStartTime = 0;
    bool wasMelee = false;
    bool _hiccupping = false;
    platform::RoutineHandle _hiccupRoutine;

    bool IsPlayerOne() const { return PlayerNum == PlayerRole::PlayerOne; }
    void PlayClip(const SoundClip& clip);
    void SpawnDust();
    void LadderMovement();
    void LetGoOfLadder();
    void SetSpinJumping(bool on);
    void DrainMelee();
    void EndMeleeCharge();
    void UpdatePartialDamage();
    void SetAnimatorBool(const char* name, bool value);
    void SetAnimatorFloat(const char* name, float value);
    void SetAnimatorInteger(const char* name, int value);
    platform::Routine PickupRoutine(float duration);
    platform::Routine PowerupRoutine();
    platform::Routine FreezeThawRoutine(bool freeze, bool affectSelf, float duration);
    platform::Routine DrainRoutine();
    platform::Routine HiccupRoutine(float time);
    platform::Routine EnableMove(bool flip);
    platform::Routine DisableAfter(float delay);
    void DiePlayerOne(GameManager& manager);
    void DiePlayerTwo(GameManager& manager);
    void CancelOffscreenReturn();
    platform::Routine ResetLayerCollision(float delay);
    platform::Routine RestoreTakesDamage(float delay);
    platform::Routine KillMe(float delay);
    platform::Routine HideBody(float delay);
    platform::Routine ReallyKill(float delay);
};

}  // namespace game
