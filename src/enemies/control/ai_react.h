#pragma once
// The player sensor that enemies, bosses and machines poll. Each physics step it searches a
// circle around the object, a line at an angle from it, or both, for a player, and publishes
// Reacting, the Target found and the point of the hit; the animator's "Reacting" follows.
// The first detection plays a reaction sound, and only the first (Reset re-arms it).
#include <cstdint>

#include "game/audio/sound_manager.h"
#include "platform/core/engine.h"

namespace platform {
class Animator;
}

namespace game {

class AIReact : public platform::Component {
public:
    enum class ModeEnum { Radial = 0, Linear = 1, Both = 2 };

    bool updated = false;  // the first detection happened: no more reaction sounds
    platform::Vec2 point{};
    bool Reacting = false;
    float radius = 0;  // the circle's radius and the line's length
    std::uint32_t maskLayer = 0;  // always the layer "Player" once the scene starts
    float SFXDelay = 1;
    ModeEnum mode = ModeEnum::Radial;
    bool JustPlayerOne = false;  // ignore player two in two-player mode
    SoundClip ReactSfx, AltReactSfx, TertiaryReactSfx;
    float ShootAngle = 0;  // degrees below the facing direction of the line
    double nextSFX = 0;
    platform::Ref<platform::Object> Target;

    void Start() override;
    void FixedUpdate() override;
    platform::Routine Reset(float duration);

    // The line search's direction: the way the sprite faces (left at scale x = +1), turned
    // down by ShootAngle.
    platform::Vec2 LineDirection() const;

private:
    platform::Ref<platform::Animator> _animator;
    float _pitch = 0;

    bool IsPlayer(const platform::Object& o) const;
    void SearchCircle();
    void SearchLine();
    void React(platform::Vec2 at);
};

}  // namespace game
