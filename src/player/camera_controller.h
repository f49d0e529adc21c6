#pragma once
// The main camera. Each physics step it follows player one with smoothing, looks ahead of
// fast horizontal moves, looks up or down on request, widens toward player two, shakes, keeps
// inside the level box and fades the background mask toward its target colour. It can be
// frozen at a point (death, bosses) and set following again after a delay.
#include "platform/core/engine.h"

namespace platform {
class Animator;
class Camera;
class SpriteRenderer;
}  // namespace platform

namespace game {

class BriskController;
class LevelLimits;

class CameraController : public platform::Component {
public:
    // Following the target; false = frozen at the freeze point.
    bool FollowsPlayer = false;
    float HorizontalLookDistance = 3;
    platform::Vec3 CameraOffset{};  // added to the goal (bosses move it)
    float LookAheadTrigger = 4;     // target movement per step beyond which the camera looks ahead
    platform::Ref<platform::Object> Background;               // kept at a height tied to the camera
    platform::Ref<platform::SpriteRenderer> BackgroundMask;  // full-screen mask fading to the target colour
    float ResetSpeed = 0.5f;   // how fast the look-ahead returns to zero
    float CameraSpeed = 0.3f;  // smoothing time of the follow; others change it for a while
    float MinimumZoom = 5;
    float MaximumZoom = 5;
    float ZoomSpeed = 0.4f;  // not read
    bool LockX = false;      // keep the current x while following (bosses, arena walls)
    platform::Ref<platform::Object> OverrideTarget;  // cleared at set-up, otherwise not read

    // Written by bosses as well.
    platform::Ref<platform::Object> _target;
    platform::Color _targetColor = platform::Color::Clear();

    void Start() override;
    virtual platform::Routine SpeedUp(float duration);
    void FixedUpdate() override;
    virtual void Zoom();
    virtual void GetLevelBounds();
    // intensity = v.x, duration = v.y, decay per second = v.z.
    virtual void Shake(platform::Vec3 v);
    virtual void LookUp();
    virtual void LookDown();
    virtual void ResetLookUpDown();

    // Binds the camera to player one and follows it.
    virtual void Setup();
    void SetTarget(platform::Object* target) { _target = target; }
    // Stops following; the goal is the point one unit above position's foot; with instant the
    // camera is placed at position at once.
    virtual void FreezeAt(platform::Vec3 position, bool instant);
    void RestoreSpeed() { CameraSpeed = _cameraSpeed; }
    void Dim() { _targetColor = platform::Color::Black(); }
    void SetSnap() { snap = true; }

    // The allowed range of the camera centre, from the level box and the view size.
    float XMin() const { return _xMin; }
    float XMax() const { return _xMax; }
    float YMin() const { return _yMin; }
    float YMax() const { return _yMax; }
    platform::Vec3 LookDirectionModifier() const { return _lookDirectionModifier; }
    platform::Vec3 TwoPlayerModifier() const { return _twoPlayerModifier; }
    bool Shaking() const { return _shakeDuration > 0; }

private:
    float _cameraSpeed = 0.3f;  // the normal CameraSpeed, kept at set-up
    platform::Ref<BriskController> _targetController;
    platform::Ref<platform::Animator> _targetAnimator;  // written only
    platform::Ref<LevelLimits> _levelBounds;
    float _xMin = -1e9f, _xMax = 1e9f, _yMin = -1e9f, _yMax = 1e9f;
    float _offsetZ = 0;
    platform::Vec3 _lastTargetPosition{};
    platform::Vec3 _currentVelocity{};
    platform::Vec3 _lookAheadPos{};
    platform::Vec3 _lookDirectionModifier{};
    platform::Vec3 _twoPlayerModifier{};
    float _shakeIntensity = 0;
    float _shakeDecay = 0;
    float _shakeDuration = 0;
    float _currentZoom = 0;
    platform::Ref<platform::Camera> _camera;
    platform::Vec3 _freezePosition{};
    float _manualUpDownLookDistance = 4;
    float zoomAdjust = 1.1f;
    bool snap = true;  // written, not read

    platform::Camera* TheCamera();
    platform::Vec3 SmoothTowards(platform::Vec3 from, platform::Vec3 goal, float smoothTime, float dt);
    platform::Vec3 ShakeOffset(float dt);
    float ClampAxis(float v, float lo, float hi) const;
    void FadeBackground(float dt);
};

}  // namespace game
