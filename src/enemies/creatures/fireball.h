#pragma once
// A fireball that leaps out of lava and falls back in: fast near the lava, slowest at the top,
// with a trail on the way up and one splash each time it drops back in.
#include <string>

#include "game/audio/sound_manager.h"
#include "platform/core/engine.h"

namespace platform {
class Animator;
class SpriteRenderer;
class SpriteTrail;
}  // namespace platform

namespace game {

class Fireball : public platform::Component {
public:
    static constexpr float LavaDepth = 4;     // the leap starts this far below the placed position
    static constexpr float TrailHeight = 3;   // above the bottom: trail on rising, splash falling
    static constexpr float SplashTime = 0.583f;
    static constexpr const char* SplashTemplate = "FX/LavaSplash";

    float height = 9;
    float zPos = 1;
    SoundClip LaunchSfx;

    void Awake() override;
    void Start() override;
    void Update() override;

    bool Rising() const { return _up; }
    platform::Vec3 Bottom() const { return _orgPosition; }
    platform::Vec3 Top() const { return _topPosition; }

private:
    platform::Vec3 _orgPosition{}, _topPosition{};
    platform::Ref<platform::SpriteRenderer> _renderer;
    platform::Ref<platform::Animator> _animator;
    platform::Ref<platform::SpriteTrail> _trail;
    bool _up = true;
    platform::Ref<platform::Object> _splash;

    void Splash();
    void Trail(bool on);
};

}  // namespace game
