/*
 * Runs the boss as a stage machine polled each frame. Update waits for the animator's Reacting
 * flag, then opens and closes wall blocks, probes for surfaces and lets the current stage act on
 * the result, while FixedUpdate only moves the body along _direction. Timed work such as bursts,
 * climbs and laser sweeps runs in routines that write the same _state, _direction and flags. Left
 * and Right in the stage names follow the shots: the Left stages fire toward -x, and the Right
 * ones come after a jump of 16 units toward -x. Once health falls below 1, StopEverything halts
 * the fight and the ending waits for the Dead flag.
 */
#include "enemies/bosses/boss_crawler.h"

#include <cmath>

#include "enemies/bosses/boss_wall.h"
#include "enemies/control/health.h"
#include "game/game_manager.h"
#include "game/hud/gui_manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "player/camera_controller.h"
#include "player/controller/brisk_tools.h"
#include "player/projectile.h"

namespace game {

using namespace platform;

namespace {

// Both reaches are measured from the crawler's position, so a descent ends while the floor is
// still up to 2 units below that point.
constexpr float ProbeUpDown = 2, ProbeSide = 3;
constexpr float WallRayStart = 2, WallRayLength = 8;
constexpr float WallOrderA = 0.25f, WallOrderB = 0.5f;
constexpr float ShotSpeed = 10;
constexpr Vec2 Up{0, 1}, Down{0, -1}, Left{-1, 0}, Right{1, 0};

// Halves go to the even neighbour, so -7.5 is -8 and -6.5 is -6.
int RoundedX(float x) { return static_cast<int>(std::nearbyint(x)); }

}  // namespace

// --- set-up -------------------------------------------------------------------------------------

void BossCrawler::Start() {
    // 1. an already beaten crawler stays away
    if (CheckDefeated()) return;

    // 2. its parts, the laser off, the first stage
    FindParts();
    ShowLasers(false);
    _state = StageEnum::LeftDescend;
    _direction = {};
    // The starting pose is stored before SetStagePosition runs, because its LeftDescend case
    // writes these three values back; in the other order the crawler would be moved to the zero
    // position.
    orgPosition = GetTransform().Position();
    orgScale = GetTransform().LocalScale();
    orgRotation = GetTransform().LocalEulerZ();
    SetStagePosition();
}

// Parts are picked by their index in the child lists, so the order of the children decides which
// sprite is the beam and which box is the left one. A group is taken only when its list is long
// enough: with three sprites neither beam nor splash is set, and ShowLasers skips whatever is
// missing.
void BossCrawler::FindParts() {
    if (Object* camera = GetEngine().FindWithTag("MainCamera")) sceneCamera = camera->GetComponent<CameraController>();
    _health = GetComponent<Health>();
    _sprite = GetComponent<SpriteRenderer>();
    std::vector<Animator*> animators = GetComponentsInChildren<Animator>(true);
    if (animators.size() >= 1) _animator = animators[0];
    if (animators.size() >= 2) _clawAnimator = animators[1];
    std::vector<SpriteRenderer*> sprites = GetComponentsInChildren<SpriteRenderer>(true);
    if (sprites.size() >= 4) {
        _laser = sprites[2];
        _splash = sprites[3];
    }
    std::vector<BoxCollider2D*> boxes = GetComponentsInChildren<BoxCollider2D>(true);
    if (boxes.size() >= 3) {
        _laserLeft = boxes[1];
        _laserRight = boxes[2];
    }
    if (!_laser || !_laserLeft || !_clawAnimator)
        GetLog().Info("BossCrawler " + GetObject().Name() + ": no laser (needs a claw, a beam with two boxes, a splash)");
}

// Places the body for the stage already stored in _state, so a caller must change _state first.
// The firing and climbing stages fall to the default case and keep the pose they have.
void BossCrawler::SetStagePosition() {
    SetThreshold(1);
    Transform& t = GetTransform();
    const Vec3 p = t.Position();
    switch (_state) {
        case StageEnum::LeftDescend:
            t.SetPosition(orgPosition);
            t.SetLocalScale(orgScale);
            t.SetLocalEulerZ(orgRotation);
            break;
        case StageEnum::RightDescend: {
            // This jump is relative to where the climb ended, while the ceiling point is absolute:
            // from (2, -12) the crawler lands at (-14, -16).
            t.SetPosition({p.x + WallJump.x, p.y + WallJump.y, p.z});
            const Vec3 s = t.LocalScale();
            t.SetLocalScale({s.x, -s.y, s.z});
            break;
        }
        case StageEnum::OnCeiling:
            t.SetPosition({CeilingPoint.x, CeilingPoint.y, p.z});
            t.SetLocalScale({1, 1, 1});
            // The added angle depends on the one it arrives with: 90 gains 90 and 0 gains 180, and
            // both end at 180.
            t.Rotate(t.EulerZ() == 90 ? 90 : 180);
            // StageStep has just cleared the direction, so the crawler hangs still for 3 s until
            // TurnAround gives it one.
            StartRoutine(TurnAround(3));
            break;
        default: break;
    }
}

// --- the frame and the step -----------------------------------------------------------------------

void BossCrawler::Update() {
    // 1. the fight begins when a player is sensed
    if (!_started) {
        // _direction is still zero here and StageStep has not run, so a waiting crawler stays in
        // place even though FixedUpdate is already active.
        if (!Flag("Reacting")) return;
        _started = true;
        CloseWalls();
        SoundManager::Instance(GetEngine()).PlayBossMusic();
        if (CameraController* camera = sceneCamera.Get()) camera->FreezeAt(CameraPoint, false);
        return;
    }

    // 2. the death has been handled
    if (wasDead) return;

    // 3. no health left: it flashes red until its animator says it is dead
    Health* health = _health.Get();
    // StopEverything runs once, on the first frame below 1. The colour is set again on each frame,
    // and the flicker is restarted whenever it has ended, until the Dead flag shows.
    if (health && health->CurrentHealth < 1) {
        if (!_dying) StopEverything();
        if (SpriteRenderer* sprite = _sprite.Get()) sprite->SetColor(Color::Red());
        if (!health->Flickering) health->StartRoutine(health->Flicker());
    }

    // 4. dead: quiet, the regular music, the arena opens and the gems come back
    if (Flag("Dead")) {
        // From the next frame on, the check in step 2 returns early, so the music and the walls
        // are switched only once.
        wasDead = true;
        StopSource(_loopSound);
        StopSource(_laserFX);
        Play(StopFx);
        SoundManager::Instance(GetEngine()).PlayRegularMusic();
        OpenWalls();
        return;
    }
    // Dying, it neither moves on nor toggles walls nor fires.
    if (_dying) return;

    // 5. the walls on its path, then what it touches
    ChangeWallCheck();
    // This has to come before StageStep: it works out _onWall afresh for the current stage and
    // position, so a contact from before a jump or a stage change is not acted on again.
    CheckForWalls();

    // 6. the stage
    StageStep();

    // 7. a hurt stops the cannon and, in a firing stage, sends it up the wall
    if (Flag("Hurt") && !_wasHurt) {
        // Keeps one hurt from starting a StopShoot on each frame for as long as the animator still
        // shows Hurt.
        _wasHurt = true;
        StartRoutine(StopShoot(0));
    }
}

// Moves between stages on contact: a descent ends in firing, the first climb leads to RightDescend
// and the second to the ceiling, which no stage follows. The step from firing to climbing is made
// by ChangeState after a hurt, not here.
void BossCrawler::StageStep() {
    switch (_state) {
        case StageEnum::LeftDescend:
        case StageEnum::RightDescend:
            if (_onWall) {
                // The loop that StartLoopSound begins in a climb plays on through the jump and the
                // next descent, and ends at this landing. At the first landing there is none to
                // stop.
                StopSource(_loopSound);
                Play(StopFx);
                SetThreshold(1);
                _direction = {};
                // Lets the firing stage start FireCannon again. That routine raises the flag
                // before it waits, so one landing gives one start.
                _firingCannon = false;
                _state = _state == StageEnum::LeftDescend ? StageEnum::LeftFire : StageEnum::RightFire;
            } else {
                _direction = Down;
            }
            break;
        case StageEnum::LeftFire:
        case StageEnum::RightFire:
            if (!_firingCannon) StartRoutine(FireCannon(0.25f));
            break;
        case StageEnum::LeftAscend:
        case StageEnum::RightAscend:
            // The threshold stays at 100 for the whole climb; SetStagePosition brings it back to 1
            // at the top.
            SetThreshold(100);
            if (_onWall) {
                const bool fromLeft = _state == StageEnum::LeftAscend;
                _state = fromLeft ? StageEnum::RightDescend : StageEnum::OnCeiling;
                _direction = fromLeft ? Down : Vec2{};
                SetStagePosition();
            } else {
                _direction = Up;
                // ChangeState lowers only _wasHurt, so a Hurt flag that is still up gets noted by
                // Update a second time. This branch then lowers both, together with Aiming.
                if (_wasHurt) {
                    SetFlag("Hurt", false);
                    SetFlag("Aiming", false);
                    _wasHurt = false;
                }
            }
            break;
        case StageEnum::OnCeiling: CeilingStep(); break;
    }
}

// Patrols between the side walls and sweeps in both directions. Moving left from x = 6, the
// crawler prepares the laser when its rounded x reaches -7 and shuts it off at -22; after the wall
// has turned it back, the same happens from -21 to -6.
void BossCrawler::CeilingStep() {
    SetThreshold(1);
    if (_onWall) {
        _direction = -_direction;
        return;
    }
    const int x = RoundedX(GetTransform().Position().x);
    const int from = static_cast<int>(LaserFrom), to = static_cast<int>(LaserTo);
    // During the preparation the direction is zero, so neither edge matches. When the heading
    // returns, the rounded x is still the same, and _laserFiring keeps the sweep from being
    // prepared twice.
    if ((x == from && _direction.x > 0) || (x == to && _direction.x < 0)) {
        if (!_laserFiring) StartRoutine(PrepLasers(LaserPrep));
    } else if (x < from || x > to) {
        BriskTools::UpdateAnimatorBool(_clawAnimator.Get(), "Shooting", false);
        if (_laserFiring) StartRoutine(StopLasers(0.01f));
    }
}

void BossCrawler::FixedUpdate() {
    if (_dying) return;
    // At the default speed of 3, a step of 0.02 s moves the body 0.06 units.
    const float step = Speed * GetTime().DeltaTime();
    GetTransform().Translate({_direction.x * step, _direction.y * step, 0});
}

// --- what it touches, and the walls on its path ------------------------------------------------------

void BossCrawler::CheckForWalls() {
    Engine& engine = GetEngine();
    const Vec2 at = GetTransform().Position().xy();
    const std::uint32_t platforms = Layers::Bit(Layers::Platforms);
    auto probe = [&](Vec2 dir, float length) {
        return static_cast<bool>(BriskTools::BriskRayCast(engine, at, dir, length, platforms, true, Color::Yellow()));
    };
    const bool up = probe(Up, ProbeUpDown), down = probe(Down, ProbeUpDown);
    const bool left = probe(Left, ProbeSide), right = probe(Right, ProbeSide);
    // Cleared ahead of the switch, so the firing stages, which fall to the default case, count as
    // touching nothing.
    _onWall = false;
    switch (_state) {
        case StageEnum::LeftDescend:
        case StageEnum::RightDescend: _onWall = down; break;
        case StageEnum::LeftAscend:
        case StageEnum::RightAscend: _onWall = up; break;
        // Only the side it is moving toward counts. After CeilingStep has reversed it, the same
        // wall is still within reach but no longer turns it round again.
        case StageEnum::OnCeiling: _onWall = (left && _direction.x < 0) || (right && _direction.x > 0); break;
        default: break;
    }
}

// Closes the way behind and opens the way ahead: in a descent the blocks above are activated and
// those below deactivated, and in a climb the reverse. On the ceiling both sides are opened,
// because the patrol goes to and fro. While firing, nothing changes.
void BossCrawler::ChangeWallCheck() {
    const Vec3 up{0, 1, 0}, down{0, -1, 0}, left{-1, 0, 0}, right{1, 0, 0};
    switch (_state) {
        case StageEnum::LeftDescend:
        case StageEnum::RightDescend:
            ChangeWalls(true, up, left, Color::Red());
            ChangeWalls(false, down, left, Color::Red());
            break;
        case StageEnum::LeftAscend:
        case StageEnum::RightAscend:
            ChangeWalls(false, up, left, Color::Green());
            ChangeWalls(true, down, left, Color::Green());
            break;
        case StageEnum::OnCeiling:
            ChangeWalls(false, left, up, Color::Blue());
            ChangeWalls(false, right, up, Color::Blue());
            break;
        default: break;
    }
}

// Casts two parallel rays, 2 units apart, that start 2 units out along dir and reach 8 further.
// Looking down from (0, 10) with perp to the left, they run from y = 8 to y = 0, at x = 1 with
// order 0.25 and at x = -1 with order 0.5. A block met by both is given 0.5 last.
void BossCrawler::ChangeWalls(bool activate, Vec3 dir, Vec3 perp, Color color) {
    const Vec3 p = GetTransform().Position();
    const std::uint32_t mask = Layers::Bit(Layers::Platforms) | Layers::Bit(Layers::Foreground);
    const std::pair<Vec3, float> rays[] = {{p + dir * WallRayStart - perp, WallOrderA},
                                           {p + dir * WallRayStart + perp, WallOrderB}};
    for (const auto& [from, order] : rays)
        for (const RaycastHit2D& hit :
             BriskTools::BriskRaycastAll(GetEngine(), from.xy(), dir.xy(), WallRayLength, mask, true, color)) {
            if (hit.distance <= 0 || !hit.collider) continue;
            auto* wall = hit.collider->GetObject().GetComponent<BossWall>();
            if (!wall) continue;
            // The order is stored before the switch, so the block already holds it when Activate
            // or Deactivate runs.
            wall->Order = order;
            if (activate) wall->Activate(true);
            else wall->Deactivate(true);
        }
}

// --- the cannon ---------------------------------------------------------------------------------------

Routine BossCrawler::FireCannon(float duration) {
    _firingCannon = true;
    co_await Wait(duration);
    // The stage is read after the wait. Aiming leads the shot by 0.3 s in both branches: 0 and 0.3
    // s here, 1.5 and 1.8 s in the other.
    if (_state == StageEnum::RightFire) {
        if (_dying) co_return;
        firing = true;
        StartRoutine(Aim(0));
        fireRoutine = StartRoutine(Shoot(0.3f));
    } else if (_state == StageEnum::LeftFire && !alreadyThawed) {
        alreadyThawed = true;
        // ThawCharacter takes 0.1 s plus 1 s, so the players are released about 0.7 s before the
        // first shot.
        StartRoutine(ThawCharacter());
        if (_dying) co_return;
        firing = true;
        StartRoutine(Aim(1.5f));
        fireRoutine = StartRoutine(Shoot(1.8f));
    }
}

Routine BossCrawler::Aim(float delay) {
    co_await Wait(delay);
    if (_dying) co_return;
    Play(AimFx);
    SetFlag("Aiming", true);
}

// Fires one shot and starts the routine for the next, whose handle goes into fireRoutine so that
// StopShoot and StopEverything can cancel the pending one. The cycle has no end of its own.
Routine BossCrawler::Shoot(float delay) {
    co_await Wait(delay);
    if (_dying) co_return;
    Play(ShootFx);
    const Vec2 direction = _state == StageEnum::LeftFire ? Left : Right;
    const Vec3 p = GetTransform().Position();
    if (Object* shot = GetEngine().Instantiate(Projectile, {p.x, p.y, 0}, GetTransform().EulerZ())) {
        if (auto* projectile = shot->GetComponent<game::Projectile>())
            projectile->Initialize(&GetObject(), direction, direction * ShotSpeed, false);
    } else {
        GetLog().Info("Warning: " + Projectile + " not found!");
    }
    float next = 2;
    // Three shots make a burst: with fireCount at 0 and 1 the next follows after CannonFireRate,
    // while the third finds 2, resets the count and waits 2 s. Aim starts 1.7 s into that pause,
    // 0.3 s ahead of the next burst.
    if (firing && fireCount < 2) {
        ++fireCount;
        SetFlag("Aiming", false);
        SetFlag("Firing", true);
        next = CannonFireRate;
    } else {
        fireCount = 0;
        SetFlag("Firing", false);
        StartRoutine(Aim(1.7f));
    }
    fireRoutine = StartRoutine(Shoot(next));
}

Routine BossCrawler::StopShoot(float delay) {
    co_await Wait(delay);
    if (_dying) co_return;
    firing = false;
    SetFlag("Firing", false);
    SetFlag("Aiming", false);
    StopRoutine(fireRoutine);
    StartRoutine(ChangeState(2));
}

// --- from one wall to the next --------------------------------------------------------------------------

Routine BossCrawler::ChangeState(float delay) {
    co_await Wait(delay);
    if (_dying) co_return;
    _wasHurt = false;
    SetThreshold(100);
    // A hurt taken on the ceiling, in a climb or in a descent also arrives here, but only the
    // firing stages have a climb to go to.
    if (_state != StageEnum::RightFire && _state != StageEnum::LeftFire) co_return;
    Play(StartFx);
    StartRoutine(StartLoopSound(1.25f));
    _state = _state == StageEnum::RightFire ? StageEnum::RightAscend : StageEnum::LeftAscend;
    StartRoutine(TurnAround(1));
}

Routine BossCrawler::StartLoopSound(float duration) {
    co_await Wait(duration);
    if (_dying || !MoveFx) co_return;
    // An earlier loop is ended before its reference is overwritten; otherwise it would play on
    // with nothing left to stop it.
    StopSource(_loopSound);
    _loopSound = SoundManager::Instance(GetEngine()).PlaySound(MoveFx, GetTransform().Position(), true, 1);
}

// Reverses the heading and mirrors the body. In a climb StageStep sets Up again on the next frame,
// so only the mirroring lasts. On the ceiling the zero heading first becomes Right and is then
// negated, so the patrol sets off to the left.
Routine BossCrawler::TurnAround(float delay) {
    co_await Wait(delay);
    if (_dying) co_return;
    if (_direction.x == 0 && _direction.y == 0) _direction = Right;
    _direction = -_direction;
    const Vec3 s = GetTransform().LocalScale();
    GetTransform().SetLocalScale({-s.x, s.y, s.z});
}

// --- the ceiling laser ------------------------------------------------------------------------------------

Routine BossCrawler::PrepLasers(float duration) {
    _laserFiring = true;
    // The halt clears _direction, so the heading is kept here and handed to FireLasers, which
    // restores it as the beam comes on.
    const Vec2 dir = _direction;
    _direction = {};
    co_await Wait(duration);
    if (_dying) co_return;
    BriskTools::UpdateAnimatorBool(_clawAnimator.Get(), "Shooting", true);
    StartRoutine(FireLasers(LaserWarmUp, dir));
}

Routine BossCrawler::FireLasers(float duration, Vec2 dir) {
    co_await Wait(duration);
    // A crawler that died during the warm-up must not get back the heading and the beam that
    // StopEverything took away.
    if (_dying) co_return;
    _direction = dir;
    if (LaserFx) {
        StopSource(_laserFX);
        _laserFX = SoundManager::Instance(GetEngine()).PlaySound(LaserFx, GetTransform().Position(), true, 1);
    }
    ShowLasers(true);
}

// Lowers _laserFiring before the wait, so CeilingStep does not start it again on the following
// frames. It needs no test of _dying, since a dying crawler's beam has to be off as well.
Routine BossCrawler::StopLasers(float delay) {
    _laserFiring = false;
    co_await Wait(delay);
    StopSource(_laserFX);
    ShowLasers(false);
}

// --- the gems and the players' release -----------------------------------------------------------------------

Routine BossCrawler::ThawCharacter() {
    co_await Wait(0.1f);
    // A crawler already dying takes nothing; the players are released all the same.
    if (!_dying) SuckUpGems();
    if (GUIManager* hud = GUIManager::Instance(GetEngine())) StartRoutine(hud->SlideBarsOut(0.75f));
    co_await Wait(1);
    GameManager::Instance(GetEngine()).ThawCharacter();
}

// --- its death -------------------------------------------------------------------------------------------------

void BossCrawler::StopEverything() {
    // Only the pending shot is cancelled by its handle. The routines that would move, aim or fire
    // find _dying set when they resume, and leave.
    _dying = true;
    _direction = {};
    firing = false;
    _laserFiring = false;
    StopRoutine(fireRoutine);
    ShowLasers(false);
    BriskTools::UpdateAnimatorBool(_clawAnimator.Get(), "Shooting", false);
    StopSource(_loopSound);
    StopSource(_laserFX);
    // Killed before its first landing: the players, frozen since the walls closed, go free.
    if (!alreadyThawed) {
        alreadyThawed = true;
        if (GUIManager* hud = GUIManager::Instance(GetEngine())) hud->StartRoutine(hud->SlideBarsOut(0.75f));
    }
}

// --- helpers -----------------------------------------------------------------------------------------------------

bool BossCrawler::LaserOn() const {
    const SpriteRenderer* beam = _laser.Get();
    return beam && beam->Enabled();
}

// Beam, boxes and splash are switched together, which lets LaserOn judge by the beam sprite alone.
void BossCrawler::ShowLasers(bool on) {
    if (SpriteRenderer* beam = _laser.Get()) beam->SetEnabled(on);
    if (BoxCollider2D* box = _laserLeft.Get()) box->SetEnabled(on);
    if (BoxCollider2D* box = _laserRight.Get()) box->SetEnabled(on);
    if (SpriteRenderer* splash = _splash.Get()) splash->SetEnabled(on);
}

void BossCrawler::SetThreshold(int threshold) {
    if (Health* health = _health.Get()) health->MinDamageThreshold = threshold;
}

// A missing animator reads as false. A crawler whose Start returned early has none, so Update
// never sees it react and the fight does not begin.
bool BossCrawler::Flag(const char* name) const {
    Animator* animator = _animator.Get();
    return animator && animator->GetBool(name);
}

void BossCrawler::SetFlag(const char* name, bool value) { BriskTools::UpdateAnimatorBool(_animator.Get(), name, value); }

void BossCrawler::Play(const SoundClip& clip) {
    if (clip) SoundManager::Instance(GetEngine()).PlaySound(clip, GetTransform().Position(), false, 1);
}

// Destroys the source's object as well as stopping it, then empties the caller's reference, so a
// second call, or one for a sound that never started, does no more than reset it.
void BossCrawler::StopSource(Ref<AudioSource>& source) {
    if (AudioSource* playing = source.Get()) {
        playing->Stop();
        GetEngine().Destroy(playing->GetObject());
    }
    source.Reset();
}

}  // namespace game
