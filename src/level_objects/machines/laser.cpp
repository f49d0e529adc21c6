/*
 * Shapes a laser's beam and times its firing. Awake sorts the child animators into emitter, beam,
 * splash and smoke; Start has the beam measured and may begin the fire chain. Fire runs pause,
 * charge, beam and switch-off as one coroutine, and its handle _fireChain keeps a second one from
 * starting. Update polls the animator's Reacting flag and starts a chain for a sensor laser when
 * the flag comes on. EndBeam serves both the chain's own end and TurnOff, which the switching
 * routines use to stop the chain from outside.
 */
#include "level_objects/machines/laser.h"

#include <vector>

#include "enemies/control/ai_react.h"
#include "game/audio/pitch_changer.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "player/controller/brisk_tools.h"

namespace game {

using namespace platform;

namespace {

SpriteRenderer* RendererOn(const Ref<Animator>& animator) {
    Animator* a = animator.Get();
    return a ? a->GetObject().GetComponent<SpriteRenderer>() : nullptr;
}

}  // namespace

void Laser::Awake() {
    Switchable::Awake();
    // The order of the animators in the hierarchy decides their roles: first the emitter, then
    // beam, splash and smoke. A shorter list leaves the later parts null, and the code below
    // checks for that.
    std::vector<Animator*> animators = GetComponentsInChildren<Animator>(true);
    if (animators.size() > 0) _animator = animators[0];
    if (animators.size() > 1) _beam = animators[1];
    if (animators.size() > 2) _splash = animators[2];
    if (animators.size() > 3) _smoke = animators[3];
    _beamSprite = RendererOn(_beam);
    _splashSprite = RendererOn(_splash);
    _smokeSprite = RendererOn(_smoke);
    if (Animator* beam = _beam.Get()) _damage = beam->GetObject().GetComponent<BoxCollider2D>();
    // Comes after the renderers and the damage box are looked up, since ShowBeam can only hide
    // what is already cached.
    ShowBeam(false);
    // Without an AIReact nothing senses a player, so the laser counts as a switch laser and Start
    // fires it unconditionally.
    _hasSwitch = GetComponent<AIReact>() == nullptr;
    if (!_hasSwitch) laserScale = 0.5f;
    if (auto* pitch = GetComponent<PitchChanger>()) _pitch = pitch->Pitch();
}

void Laser::Start() {
    Switchable::Start();
    // The measuring at 0.025 s comes well before the first beam, which shows after 0.5 s of pause
    // and 0.667 s of charge.
    StartRoutine(Init(0.025f));
    if (ReadReacting() || _hasSwitch) StartFire(0.5f);
}

Routine Laser::Init(float duration) {
    co_await Wait(duration);
    UpdateLaser();
}

bool Laser::ReadReacting() const {
    Animator* a = _animator.Get();
    return a && a->GetBool("Reacting");
}

// Compares the angle exactly, so a laser at 45 degrees gets a zero direction and UpdateLaser
// leaves its beam unshaped. Rotation 0 fires down, 90 right, 180 up and 270 left.
Vec2 Laser::FiringDirection() const {
    const float angle = GetTransform().EulerZ();
    if (angle == 0) return {0, -1};
    if (angle == 90) return {1, 0};
    if (angle == 180) return {0, 1};
    if (angle == 270) return {-1, 0};
    return {};
}

Object* Laser::Beam() const { return _beam ? &_beam->GetObject() : nullptr; }
Object* Laser::Splash() const { return _splash ? &_splash->GetObject() : nullptr; }
Object* Laser::Smoke() const { return _smoke ? &_smoke->GetObject() : nullptr; }

// Casts a ray to the first wall, then fits beam, splash and smoke to the hit. Example for a laser
// at y 10 firing down at a wall at y 4, with laserScale 1: the length is 6, the beam is centred at
// y 7, the splash sits at 4.5 and the smoke at 5.
void Laser::UpdateLaser() {
    // Set before the early returns, so Update starts polling even when there is no beam, axis or
    // wall to measure.
    _canUpdate = true;
    const Vec2 direction = FiringDirection();
    Object* beam = Beam();
    if ((direction.x == 0 && direction.y == 0) || !beam) return;
    const Vec3 at = GetTransform().Position();
    RaycastHit2D hit = BriskTools::BriskRayCast(GetEngine(), at.xy(), direction, _maxLaserRange, WallMask, false,
                                                Color::Red());
    // With no wall in range the beam keeps its last size and place.
    if (!hit) return;
    const bool vertical = direction.x == 0;
    float length = 0;
    if (direction.y < 0) length = at.y - hit.point.y;
    else if (direction.y > 0) length = hit.point.y - at.y;
    else if (direction.x > 0) length = at.x - hit.point.x;
    else length = hit.point.x - at.x;
    // Horizontal beams get a negative length: the sprite is mirrored along its length.
    beam->GetTransform().SetLocalScale({laserScale, length * laserScale, laserScale});

    // The beam's middle is taken between the emitter sprite and the wall, while the ray and the
    // length start from the laser's own position.
    const Vec3 emitter = _animator ? _animator->GetTransform().Position() : at;
    Transform& b = beam->GetTransform();
    Vec3 beamAt = b.Position();
    if (vertical) beamAt.y = (emitter.y + hit.point.y) / 2;
    else beamAt.x = (emitter.x + hit.point.x) / 2;
    b.SetPosition(beamAt);

    if (Object* splash = Splash()) {
        Vec3 s = beamAt;
        // Half a unit back from the wall, against the firing direction.
        if (vertical) s.y = hit.point.y - direction.y * 0.5f;
        else s.x = hit.point.x - direction.x * 0.5f;
        splash->GetTransform().SetPosition(s);
    }
    if (Object* smoke = Smoke()) {
        Transform& s = smoke->GetTransform();
        const float z = s.Position().z;
        if (direction.y < 0) {
            s.SetPosition({hit.point.x, hit.point.y + 1, z});
        } else if (direction.y > 0) {
            s.SetPosition({hit.point.x, hit.point.y + 1.5f, z});
            if (auto* sprite = _smokeSprite.Get()) sprite->FlipY = true;
        } else {
            s.SetPosition({hit.point.x, beamAt.y + 1, z});
            s.SetEulerZ(direction.x > 0 ? 270.0f : 90.0f);
        }
    }
}

// Polls the sensor once per frame. _on holds the previous frame's reading until it is refreshed,
// so a chain is started only on a frame where the flag has just come on.
void Laser::Update() {
    if (!_canUpdate) return;
    if (_on) {
        // Without AlwaysUpdate the beam keeps the length measured by Init, even if a wall moves
        // later.
        if (AlwaysUpdate) UpdateLaser();
        _on = ReadReacting();
        return;
    }
    _on = ReadReacting();
    // _active also blocks a restart when OnTimer is false: that chain has ended, but its beam is
    // still showing.
    if (_on && !_active && !_hasSwitch) StartFire(0.1f);
}

void Laser::StartFire(float rate) {
    if (IsRoutineRunning(_fireChain)) return;
    _fireChain = StartRoutine(Fire(rate));
}

// One pass of the loop is one cycle. The caller's rate sets only the first pause; later passes
// reset it to 0, which selects FireRate. With the defaults a repeated cycle takes 4 + 0.667 + 2 =
// 6.667 seconds.
Routine Laser::Fire(float rate) {
    for (;;) {
        // 1. the pause before the charge
        if (rate == 0) rate = FireRate;
        if (!_deactivated) Play(OffSoundEffect, 1 + _pitch);
        co_await Wait(rate);
        // 2. the charge
        if (_deactivated) co_return;
        _active = true;
        BriskTools::UpdateAnimatorBool(_animator.Get(), "On", true);
        Play(ChargeSoundEffect, 1);
        GetLog().Info("Laser " + GetObject().Name() + " charges");
        co_await Wait(ChargeTime);
        // 3. the beam and its hum
        ShowBeam(_active);
        // Drops an earlier hum first, because _hum can hold only one source and the old one would
        // play on unreachable.
        StopHum();
        if (SoundEffect && _active)
            _hum = SoundManager::Instance(GetEngine()).PlaySound(SoundEffect, GetTransform().Position(), true,
                                                                 1 + _pitch);
        GetLog().Info("Laser " + GetObject().Name() + " fires");
        // An untimed laser leaves its beam showing and ends the chain here; TurnOff then has to
        // hide it.
        if (!OnTimer) co_return;
        // 4. off after the beam's time; the next cycle runs in this same chain
        co_await Wait(FireDuration);
        // False when the sensor no longer reacts or the laser has a switch. For a sensor laser,
        // Update starts a new chain once the flag comes on again.
        if (!EndBeam()) co_return;
        rate = 0;
    }
}

bool Laser::EndBeam() {
    _active = false;
    BriskTools::UpdateAnimatorBool(_animator.Get(), "On", false);
    // Read before ShowBeam hides the sprite, or the log line below could never appear.
    const bool wasShown = BeamShown();
    ShowBeam(false);
    StopHum();
    if (wasShown) GetLog().Info("Laser " + GetObject().Name() + " is off");
    if (!FadeEffect.empty()) {
        Object* beam = Beam();
        // Without a beam object the effect appears at the laser itself.
        Transform& at = beam ? beam->GetTransform() : GetTransform();
        if (Object* fade = GetEngine().Instantiate(FadeEffect, at.Position(), at.EulerZ()))
            GetEngine().Destroy(*fade, 0.333f);
        else
            GetLog().Info("Warning: " + FadeEffect + " not found!");
    }
    return OnTimer && _on && !_hasSwitch;
}

void Laser::TurnOff() {
    // From outside the chain (a switch-off): the chain ends here and, for a sensor laser that
    // still sees the player, a fresh one takes over.
    StopRoutine(_fireChain);
    if (EndBeam()) StartFire(0);
}

Routine Laser::DoTurnOff(float duration) {
    co_await Wait(duration);
    TurnOff();
}

// The three routines are started side by side, not awaited in turn, so the beam goes off half a
// second after Freeze is started.
Routine Laser::Open(float duration) {
    co_await Wait(duration);
    GetLog().Info("Laser " + GetObject().Name() + " switched off");
    StartRoutine(Freeze(0.01f, GetTransform().Position()));
    StartRoutine(DoTurnOff(0.5f));
    StartRoutine(Thaw(1.5f));
}

Routine Laser::InstantOpen(float duration) {
    co_await Wait(duration);
    // Sensor lasers ignore the instant switch-off.
    if (!_hasSwitch) co_return;
    _deactivated = true;
    TurnOff();
}

Routine Laser::Close(float duration) {
    co_await Wait(duration);
    // Zero makes the first pause a full FireRate. Nothing happens if a chain is still running.
    StartFire(0);
}

// The damage box is switched together with the sprites, so the beam hurts exactly while it is
// shown.
void Laser::ShowBeam(bool shown) {
    if (auto* s = _beamSprite.Get()) s->SetEnabled(shown);
    if (auto* s = _splashSprite.Get()) s->SetEnabled(shown);
    if (auto* s = _smokeSprite.Get()) s->SetEnabled(shown);
    if (auto* box = _damage.Get()) box->SetEnabled(shown);
}

bool Laser::BeamShown() const {
    auto* s = _beamSprite.Get();
    return s && s->Enabled();
}

bool Laser::Humming() const {
    AudioSource* hum = _hum.Get();
    return hum && hum->IsPlaying();
}

void Laser::StopHum() {
    if (AudioSource* hum = _hum.Get()) {
        hum->Stop();
        GetEngine().Destroy(hum->GetObject());
    }
    _hum.Reset();
}

void Laser::Play(const SoundClip& clip, float pitch) {
    if (clip) SoundManager::Instance(GetEngine()).PlaySound(clip, GetTransform().Position(), false, pitch);
}

}  // namespace game
