/*
 * Drives the main camera from a target, the level's limits and the screen shape. Setup binds it to
 * player one, and Zoom derives the view size and from that the allowed range of the centre; until
 * then the range is practically unbounded. Each FixedUpdate builds one goal from the target and
 * several offsets, smooths toward it, adds the shake and clamps the result. FollowsPlayer chooses
 * between this path and the glide to a freeze point, and both paths share the smoothing velocity,
 * the shake and the range.
 */
#include "player/camera_controller.h"

#include <algorithm>

#include "game/game_manager.h"
#include "game/level/level_limits.h"
#include "game/run/global_variables.h"
#include "platform/anim/animator.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "player/character_behavior.h"
#include "player/character_input.h"
#include "player/controller/brisk_controller.h"

namespace game {

using namespace platform;

namespace {

constexpr float WideAspect = 16.0f / 9.0f;
constexpr float NarrowestAspect = 1.25f;  // narrower screens zoom out no further than this
constexpr float TwoPlayerPull = 0.25f;    // of the distance to player two
constexpr float TwoPlayerReach = 12;      // the furthest player two pulls the camera
constexpr float FrozenSlowdown = 4;       // a frozen camera glides four times slower
constexpr float FrozenShake = 0.75f;

// A point in the unit ball, uniformly.
Vec3 InsideUnitSphere(Random& random) {
    // Draws from the enclosing cube and rejects points outside the ball, which keeps the spread
    // even. The ball fills about 52% of the cube, so two draws are enough on average.
    for (;;) {
        Vec3 p{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1) return p;
    }
}

}  // namespace

void CameraController::Start() { _targetColor = Color::Clear(); }

Camera* CameraController::TheCamera() {
    if (!_camera) _camera = GetComponent<Camera>();
    return _camera.Get();
}

void CameraController::Setup() {
    GetLog().Info("Setting up camera");
    OverrideTarget.Reset();
    _camera = GetComponent<Camera>();
    FollowsPlayer = true;
    // Whatever CameraSpeed holds now becomes the normal speed that RestoreSpeed and SpeedUp return
    // to, so calling this during a temporary change would make that change permanent.
    _cameraSpeed = CameraSpeed;
    _currentZoom = zoomAdjust * MinimumZoom;

    CharacterBehavior* player = GameManager::Instance(GetEngine()).Player.Get();
    if (!player) {
        GetLog().Info("ERROR: No player for camera to look at!");
        return;
    }
    _target = &player->GetObject();
    _targetController = player->GetComponent<BriskController>();
    if (!_targetController) GetLog().Info("ERROR: Target has no controller!");
    _targetAnimator = player->GetComponentInChildren<Animator>();
    if (Object* bounds = GetEngine().FindWithTag("LevelBounds")) _levelBounds = bounds->GetComponent<LevelLimits>();
    _lastTargetPosition = _target->GetTransform().Position();
    // The depth gap is measured once here and added to each following goal.
    _offsetZ = GetTransform().Position().z - _lastTargetPosition.z;
    GetObject().SetParent(nullptr);
    _lookDirectionModifier = {};
    _twoPlayerModifier = {};
    Zoom();
}

void CameraController::Zoom() {
    if (!_targetController) {
        GetLog().Info("No target controller!");
        return;
    }
    Camera* camera = TheCamera();
    if (!camera) return;
    float aspect = camera->Aspect();
    // Screens narrower than 16:9 get a taller view so that the width still fits. With both zooms
    // at 5 and zoomAdjust 1.1, 16:9 gives 5.5 and 4:3 gives 1.1 * 6.67 = 7.33; below an aspect of
    // 1.25 the factor stays at 1.42.
    float widen = std::max(WideAspect / std::max(aspect, NarrowestAspect), 1.0f);
    camera->OrthographicSize = zoomAdjust * std::max(widen * MaximumZoom, MinimumZoom);
    // The range depends on the view size, so it has to be worked out again after each change of
    // OrthographicSize.
    GetLevelBounds();
}

void CameraController::GetLevelBounds() {
    Camera* camera = TheCamera();
    LevelLimits* limits = _levelBounds.Get();
    if (!camera || !limits) return;
    // The size is half the view height, so the centre must stay that far inside the limits. With
    // size 5, aspect 2 and a level from x = 0 to 100, the centre may go from 10 to 90.
    float h = camera->OrthographicSize;
    float w = h * camera->Aspect();
    _xMin = limits->LeftLimit + w;
    _xMax = limits->RightLimit - w;
    _yMin = limits->BottomLimit + h;
    _yMax = limits->TopLimit - h;
}

// A level narrower (or lower) than the view has no room to move on that axis: the camera
// sits at its middle instead of jumping between the two bounds.
float CameraController::ClampAxis(float v, float lo, float hi) const {
    // For a level from 0 to 20 and a half width of 12, lo is 12 and hi is 8, which gives 10.
    if (lo > hi) return (lo + hi) / 2;
    return mathf::Clamp(v, lo, hi);
}

// A smoothing time of 0 or less snaps to the goal.
Vec3 CameraController::SmoothTowards(Vec3 from, Vec3 goal, float smoothTime, float dt) {
    if (smoothTime <= 0) {
        // Cleared so that old motion does not carry over into the next smoothed step.
        _currentVelocity = {};
        return goal;
    }
    return mathf::SmoothDamp(from, goal, _currentVelocity, smoothTime, dt);
}

Vec3 CameraController::ShakeOffset(float dt) {
    if (_shakeDuration <= 0) return {};
    // The remaining duration scales the shake too, so it fades as it runs out. Shake({0.2, 2, 1})
    // starts within a radius of 0.4, is down to 0.2 after one second and ends after two.
    Vec3 s = InsideUnitSphere(GetEngine().GetRandom()) * (_shakeIntensity * _shakeDuration);
    _shakeDuration -= _shakeDecay * dt;
    return s;
}

void CameraController::FadeBackground(float dt) {
    if (SpriteRenderer* mask = BackgroundMask.Get()) {
        Color c = mask->GetColor();
        // With dt as the blend factor, a step of 0.02 s covers 2% of the remaining difference, so
        // the fade slows as it nears the target colour.
        mask->SetColor({mathf::Lerp(c.r, _targetColor.r, dt), mathf::Lerp(c.g, _targetColor.g, dt),
                        mathf::Lerp(c.b, _targetColor.b, dt), mathf::Lerp(c.a, _targetColor.a, dt)});
    }
    if (Object* background = Background.Get()) {
        Vec3 b = background->GetTransform().Position();
        // The background takes three quarters of the camera's height: camera y 0 puts it at -16, y
        // 8 at -10. The camera has not moved yet in this step, so its previous position is used.
        background->GetTransform().SetPosition({b.x, 0.75f * GetTransform().Position().y - 16, b.z});
    }
}

void CameraController::FixedUpdate() {
    float dt = GetTime().DeltaTime();
    Transform& self = GetTransform();

    // 1. the background mask and the background's height
    FadeBackground(dt);

    // 2. frozen: glide to the freeze point; the shake is vertical only, and doubled
    if (!FollowsPlayer) {
        Vec3 goal = SmoothTowards(self.Position(), _freezePosition, FrozenSlowdown * CameraSpeed, dt);
        goal.x = ClampAxis(goal.x, _xMin, _xMax);
        goal.y = ClampAxis(goal.y, _yMin, _yMax);
        Vec3 s = ShakeOffset(dt) * FrozenShake;
        self.SetPosition({goal.x, goal.y + 2 * s.y, 0});
        return;
    }
    Object* target = _target.Get();
    if (!target) return;
    Vec3 targetPosition = target->GetTransform().Position();

    // 3. look ahead of fast horizontal moves
    float dx = targetPosition.x - _lastTargetPosition.x;
    // The trigger is a distance per step: at 50 steps a second, 4 means 200 units a second. The
    // offset appears at full length and then shrinks by ResetSpeed per second, so 3 units take 6
    // seconds at 0.5.
    if (std::fabs(dx) > LookAheadTrigger) _lookAheadPos = {HorizontalLookDistance * mathf::Sign(dx), 0, 0};
    else _lookAheadPos = mathf::MoveTowards(_lookAheadPos, Vec3{}, ResetSpeed * dt);

    // 4. widen toward player two
    GameManager& manager = GameManager::Instance(GetEngine());
    CharacterBehavior* two = manager.PlayerTwo.Get();
    if (GlobalVariables::TwoPlayer && two) {
        CharacterBehavior* one = manager.Player.Get();
        Vec3 from = one ? one->GetTransform().Position() : targetPosition;
        // Player two 40 units away pulls the camera by 10; at 80 units the pull of 20 is cut to 12
        // with its direction kept.
        Vec2 pull = (two->GetTransform().Position() - from).xy() * TwoPlayerPull;
        float length = pull.Length();
        if (length > TwoPlayerReach) pull = pull * (TwoPlayerReach / length);
        _twoPlayerModifier = {pull.x, pull.y, 0};
    } else {
        _twoPlayerModifier = {};
    }

    // 5. the goal
    Vec3 goal = targetPosition + _lookAheadPos + Vec3{0, 0, _offsetZ} + _lookDirectionModifier + CameraOffset +
                _twoPlayerModifier;

    // 6. smooth follow and shake
    Vec3 p = SmoothTowards(self.Position(), goal, CameraSpeed, dt) + ShakeOffset(dt);

    // 7. inside the level box
    float x = LockX ? self.Position().x : ClampAxis(p.x, _xMin, _xMax);
    float y = ClampAxis(p.y, _yMin, _yMax);
    self.SetPosition({x, y, p.z});

    // 8. remember the target for the next look-ahead
    _lastTargetPosition = targetPosition;
}

void CameraController::FreezeAt(Vec3 position, bool instant) {
    FollowsPlayer = false;
    _freezePosition = position + Vec3{0, -1, 0};
    // This is one unit above the freeze point, so even an instant freeze is followed by a short
    // glide down, as far as the range allows.
    if (instant) GetTransform().SetPosition(position);
}

Routine CameraController::SpeedUp(float duration) {
    co_await Wait(duration);
    // _lastTargetPosition stood still during the freeze, so the first following step compares
    // against the position from before it and can trigger the look-ahead.
    FollowsPlayer = true;
    if (CharacterBehavior* player = GameManager::Instance(GetEngine()).Player.Get()) _target = &player->GetObject();
    else GetLog().Info("No player one for the camera to follow; keeping its target");
    CameraSpeed = _cameraSpeed;
}

void CameraController::Shake(Vec3 v) {
    // A new shake replaces a running one; the two do not add up.
    _shakeIntensity = v.x;
    _shakeDuration = v.y;
    _shakeDecay = v.z;
}

void CameraController::LookUp() {
    if (FollowsPlayer) _lookDirectionModifier = {0, _manualUpDownLookDistance, 0};
}

void CameraController::LookDown() {
    if (!FollowsPlayer) return;
    CharacterBehavior* one = CharacterInput::_player1.Get();
    if (!one) one = GameManager::Instance(GetEngine()).Player.Get();
    // While a pickup is possible or under way the request is dropped, and the current look offset
    // stays as it is.
    if (one && (one->BehaviorState.CanPickup || one->BehaviorState.Pickup)) return;
    _lookDirectionModifier = {0, -_manualUpDownLookDistance, 0};
}

void CameraController::ResetLookUpDown() { _lookDirectionModifier = {}; }

}  // namespace game
