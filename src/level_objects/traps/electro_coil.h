#pragma once
// One of a pair of coils facing each other across a gap. The emitter (turned 90 degrees:
// to the right; 180: upwards) finds its partner along its line and lays a hidden arc every
// 2 units between them; while a player is near either coil the pair charges and fires.
#include <array>

#include "game/audio/sound_manager.h"
#include "platform/core/engine.h"

namespace platform {
class AudioSource;
class SpriteRenderer;
}  // namespace platform

namespace game {

class AIReact;

class ElectroCoil : public platform::Component {
public:
    static constexpr const char* ArcTemplate = "Obstacles/ElectricArc";
    static constexpr int MaxArcs = 5;
    static constexpr float ArcSpacing = 2;
    static constexpr float ScanLength = 20;
    static constexpr float ChargeTime = 0.667f;

    float FireRate = 3;
    float FireDuration = 2;
    SoundClip SoundEffect, ChargeSoundEffect, OffSoundEffect;
    bool Reacting = false;
    int failsafe = 0;  // arcs laid out

    void Start() override;
    void Update() override;
    platform::Routine Bootup(float duration);
    platform::Routine ScanForPartner(float duration, platform::Vec2 direction, float rotation);
    platform::Routine Fire(float rate);
    void Scan(float duration, platform::Vec2 direction, float rotation);
    void TipOn(bool on);

    bool IsEmitter() const { return _isEmitter; }
    bool Active() const { return _active; }
    ElectroCoil* Partner() const { return _partner.Get(); }
    platform::Object* Arc(int i) const { return i >= 0 && i < MaxArcs ? _arcs[static_cast<std::size_t>(i)].Get() : nullptr; }
    bool TipShown() const;

private:
    platform::Ref<AIReact> _react;
    platform::Ref<platform::SpriteRenderer> _tipSpark;
    platform::Ref<ElectroCoil> _partner;
    std::array<platform::Ref<platform::Object>, MaxArcs> _arcs;
    platform::Ref<platform::AudioSource> _hum;
    bool _active = false;
    bool _isEmitter = false;

    void ShowArcs(bool on);
    void Play(const SoundClip& clip);
};

}  // namespace game
