#pragma once
// A small particle system: particles leave the object with a speed in a cone, fall with
// gravity, shrink and fade from the start colour to the end colour over their lifetime.
// Its own seeded generator keeps runs repeatable without touching the game's random numbers.
#include <vector>

#include "platform/core/random.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"

namespace platform {

class ParticleSystem : public Renderer {
public:
    SpritePtr ParticleSprite;  // none: solid squares
    float Duration = 1;        // seconds of emission per cycle
    bool Loop = false;
    bool PlayOnAwake = true;
    float EmissionRate = 20;  // particles per second while playing
    float StartLifetime = 1;
    float StartSpeed = 3;
    float StartSize = 0.25f;  // world units
    float EndSizeFactor = 0.5f;
    Color StartColor = Color::White();
    Color EndColor = {1, 1, 1, 0};
    float Gravity = 0;     // world units / s², downwards
    float Direction = 90;  // degrees, the cone's axis
    float Spread = 360;    // degrees, the cone's full width
    int MaxParticles = 256;

    void Awake() override;
    void Update() override;

    void Play();
    // Stops emitting; live particles finish.
    void Stop();
    void Clear() { _particles.clear(); }
    void Emit(int count);
    // Emitting, or particles still alive.
    bool IsPlaying() const { return _emitting || !_particles.empty(); }
    bool IsEmitting() const { return _emitting; }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    void Simulate(float seconds);

    Rect WorldBounds() const override;
    void Draw(DrawList& list, const Rect& view) override;

private:
    struct Particle {
        Vec2 position, velocity;
        float age, lifetime;
    };
    std::vector<Particle> _particles;
    Random _random{1};
    float _time = 0;
    float _emitDebt = 0;
    bool _emitting = false;
};

}  // namespace platform
