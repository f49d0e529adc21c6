/*
 * Emits, moves and draws short-lived particles. Update passes the frame time to Simulate, which
 * ages and moves the live ones, removes the expired and then emits new ones; Draw derives size and
 * colour from age alone.
 */
#include "platform/render/particle_system.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace platform {

void ParticleSystem::Awake() {
    Renderer::Awake();
    // Mixing in the creation index gives systems with different indices different seeds.
    _random.Seed(0x9E3779B97F4A7C15ull ^ CreationIndex());
    if (PlayOnAwake) Play();
}

void ParticleSystem::Play() {
    _emitting = true;
    _time = 0;
    _emitDebt = 0;
}

void ParticleSystem::Stop() {
    _emitting = false;
}

void ParticleSystem::Emit(int count) {
    Vec2 origin = GetTransform().Position().xy();
    // At MaxParticles the rest of the request is dropped, not postponed.
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < MaxParticles; ++i) {
        float angle = Direction + _random.Range(-Spread / 2, Spread / 2);
        Vec2 dir = mathf::Rotate({1, 0}, angle);
        _particles.push_back({origin, dir * StartSpeed, 0, StartLifetime});
    }
}

void ParticleSystem::Update() {
    Simulate(GetTime().DeltaTime());
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    for (auto& p : _particles) {
        p.age += dt;
        p.velocity.y -= Gravity * dt;
        p.position += p.velocity * dt;
    }
    // Removal comes before emission, so the expired make room under the cap.
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!_emitting) return;
    _time += dt;
    // The debt carries fractions between steps: at 20 per second and 0.02 s, each step adds 0.4,
    // so the third reaches 1.2, emits one and keeps 0.2.
    _emitDebt += EmissionRate * dt;
    int n = static_cast<int>(_emitDebt);
    _emitDebt -= float(n);
    Emit(n);
    if (_time >= Duration) {
        if (Loop)
            _time = std::fmod(_time, std::max(Duration, 1e-3f));
        else
            _emitting = false;
    }
}

Rect ParticleSystem::WorldBounds() const {
    return CloudBounds(_particles, StartSize);
}

void ParticleSystem::Draw(DrawList& list, const Rect&) {
    DrawOrder order = GetDrawOrder();
    for (auto& p : _particles) {
        float t = p.lifetime > 0 ? p.age / p.lifetime : 1;
        float size = StartSize * mathf::Lerp(1.0f, EndSizeFactor, t);
        QuadCommand q;
        if (ParticleSprite) {
            q.texture = ParticleSprite->SourceTexture;
            q.source = ParticleSprite->Rectangle;
        }
        q.position = p.position;
        q.size = {size, size};
        q.color = mathf::Lerp(StartColor, EndColor, t);
        list.Quad(DrawSpace::World, order, std::move(q));
    }
}

}  // namespace platform
