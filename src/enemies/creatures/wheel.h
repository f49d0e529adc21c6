#pragma once
// A rider on a big wheel: it rolls at twice its speed towards a player it senses, spins its
// wheel as it goes, slams and revs (shaking the camera) each time it turns, flashes the
// wheel with itself when hurt and bursts the wheel into pixels when it dies.
#include "game/audio/sound_manager.h"
#include "platform/core/engine.h"

namespace platform {
class Animator;
class PixelBurst;
class SpriteRenderer;
}  // namespace platform

namespace game {

class AIReact;
class AISimpleWalk;
class CameraController;
class Flickers;
class Health;

class Wheel : public platform::Component {
public:
    static constexpr float ChargeFactor = 2;
    static constexpr platform::Vec3 TurnShake{0.35f, 0.5f, 1};

    platform::Ref<platform::Object> WheelObject;  // a child: sprite, Flickers, PixelBurst
    int WheelSpeed = 1;                           // degrees per second at normal speed
    SoundClip SlamSound, RevSound;
    float oldDir = 1;
    bool dead = false;
    platform::Ref<CameraController> sceneCamera;
    float OrgSpeed = 0;

    void Start() override;
    void Update() override;

private:
    platform::Ref<platform::SpriteRenderer> _wheel, _pilot;
    platform::Ref<platform::Animator> _animator;
    platform::Ref<AISimpleWalk> _aiWalk;
    platform::Ref<Health> _health;
    platform::Ref<Flickers> _flicker;
    platform::Ref<AIReact> _react;

    float SpeedFactor() const;
    void Turned(float direction);
};

}  // namespace game
