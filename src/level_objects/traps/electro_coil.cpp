/*
 * Pairs two coils and fires electric arcs between them in a timed cycle. Start leads through
 * Bootup and ScanForPartner to Scan, which marks the emitter, keeps the partner and lays the arcs
 * hidden. From then on the emitter's Update starts Fire whenever either coil is reacting and no
 * firing is under way. The partner runs no cycle of its own; the emitter switches its tip on and
 * off.
 */
#include "level_objects/traps/electro_coil.h"

#include <vector>

#include "enemies/control/ai_react.h"
#include "platform/audio/audio_source.h"
#include "platform/core/layers.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "player/controller/brisk_tools.h"

namespace game {

using namespace platform;

void ElectroCoil::Start() {
    _react = GetComponent<AIReact>();
    std::vector<SpriteRenderer*> renderers = GetComponentsInChildren<SpriteRenderer>(true);
    // The order of the renderers matters: the second one found is taken as the tip. With fewer
    // than two, TipOn does nothing and TipShown is false.
    if (renderers.size() > 1) _tipSpark = renderers[1];
    TipOn(false);
    StartRoutine(Bootup(0.5f));
}

Routine ElectroCoil::Bootup(float duration) {
    co_await Wait(duration);
    const float angle = GetTransform().EulerZ();
    // Only these two turns emit; any other coil is only ever a partner.
    if (angle == 90) StartRoutine(ScanForPartner(0.5f, {1, 0}, 90));
    else if (angle == 180) StartRoutine(ScanForPartner(0.5f, {0, 1}, 180));
}

Routine ElectroCoil::ScanForPartner(float duration, Vec2 direction, float rotation) {
    co_await Wait(duration);
    Scan(duration, direction, rotation);
}

void ElectroCoil::Scan(float, Vec2 direction, float rotation) {
    // 1.
    _isEmitter = true;
    // 2. the line to the partner
    const Vec3 at = GetTransform().Position();
    std::vector<RaycastHit2D> hits = BriskTools::BriskRaycastAll(GetEngine(), at.xy(), direction, ScanLength,
                                                                 Layers::Bit(Layers::Platforms), false,
                                                                 Color::Yellow());
    // 3. an arc every 2 units from past the emitter to short of each coil hit
    for (const RaycastHit2D& hit : hits) {
        Object* o = hit.GetObject();
        ElectroCoil* coil = o ? o->GetComponent<ElectroCoil>() : nullptr;
        if (!coil) continue;
        // The ray may also hit the emitter itself. It is not kept as partner, and the loop below
        // adds nothing for it, since its end lies behind its first point.
        if (coil != this) _partner = coil;
        const Vec2 end = coil->GetTransform().Position().xy() - direction * ArcSpacing;
        Vec2 point = at.xy() + direction * ArcSpacing;
        // With the emitter at x 0 and the partner at 10, end is 8 and arcs go to 2, 4, 6 and 8.
        // The >= tests suit only directions that grow, as right and up do. The count failsafe runs
        // on across all hits, because it is also the index into _arcs.
        while (failsafe < MaxArcs && end.x >= point.x && end.y >= point.y) {
            Object* arc = GetEngine().Instantiate(ArcTemplate, {point, at.z}, rotation + 90, GetObject().Parent());
            if (!arc) {
                GetLog().Info(std::string("Warning: ") + ArcTemplate + " not found!");
                return;
            }
            arc->SetActive(false);
            _arcs[static_cast<std::size_t>(failsafe)] = arc;
            point = point + direction * ArcSpacing;
            ++failsafe;
        }
    }
    GetLog().Info("Electro-coil " + GetObject().Name() + (_partner ? " found its partner, " : " found no partner, ") +
                  std::to_string(failsafe) + " arcs");
}

void ElectroCoil::Update() {
    AIReact* react = _react.Get();
    Reacting = react && react->Reacting;
    ElectroCoil* partner = _partner.Get();
    if (!_isEmitter || !partner) return;
    // The partner's flag comes from its own AIReact alone, since its Update returns before this
    // line unless it is an emitter too.
    Reacting = Reacting || partner->Reacting;
    if (!Reacting) return;
    // Fire keeps _active set until the arcs go out, which holds back a second start. While a coil
    // keeps reacting, the defaults give a cycle of 3 + 0.667 + 2 = 5.667 seconds.
    if (!_active) StartRoutine(Fire(FireRate));
}

Routine ElectroCoil::Fire(float rate) {
    // 1. the pause
    if (rate == 0) rate = FireRate;
    Play(OffSoundEffect);
    _active = true;
    co_await Wait(rate);
    // 2. the charge
    TipOn(true);
    // The partner is looked up again after each wait, as it may have gone in the meantime.
    if (ElectroCoil* partner = _partner.Get()) partner->TipOn(true);
    Play(ChargeSoundEffect);
    co_await Wait(ChargeTime);
    // 3. the arcs and their hum
    ShowArcs(true);
    if (SoundEffect)
        _hum = SoundManager::Instance(GetEngine()).PlaySound(SoundEffect, GetTransform().Position(), true, 1);
    GetLog().Info("Electro-coil " + GetObject().Name() + " fires");
    co_await Wait(FireDuration);
    // 4. off
    ShowArcs(false);
    _active = false;
    TipOn(false);
    if (ElectroCoil* partner = _partner.Get()) partner->TipOn(false);
    if (AudioSource* hum = _hum.Get()) {
        hum->Stop();
        // Each firing starts a new hum, so its object is removed here or they would pile up.
        GetEngine().Destroy(hum->GetObject());
    }
    _hum.Reset();
    GetLog().Info("Electro-coil " + GetObject().Name() + " is off");
}

void ElectroCoil::TipOn(bool on) {
    if (auto* tip = _tipSpark.Get()) tip->SetEnabled(on);
}

bool ElectroCoil::TipShown() const {
    auto* tip = _tipSpark.Get();
    return tip && tip->Enabled();
}

void ElectroCoil::ShowArcs(bool on) {
    // Slots that Scan left unfilled hold empty references and are skipped.
    for (auto& arc : _arcs)
        if (Object* a = arc.Get()) a->SetActive(on);
}

void ElectroCoil::Play(const SoundClip& clip) {
    if (clip) SoundManager::Instance(GetEngine()).PlaySound(clip, GetTransform().Position(), false, 1);
}

}  // namespace game
