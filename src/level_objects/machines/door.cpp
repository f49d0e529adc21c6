/*
 * Slides a door along its own up axis, away from its rest position and back. Open and Close wait,
 * then set one of two flags, and Update moves the door until it reaches the end. Setting one flag
 * clears the other, so a later call turns a moving door round. Awake has to run before any
 * movement, as it records the rest position that both ends are measured from.
 */
#include "level_objects/machines/door.h"

#include <cmath>
#include <string>

#include "game/run/global_variables.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_sheet.h"

namespace game {

using namespace platform;

namespace {

// The looks a world 2 door takes from the sheet "doors": off, on, cap.
constexpr int WorldTwoOff = 0, WorldTwoOn = 1, WorldTwoCap = 4;

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

}  // namespace

void Door::Awake() {
    Switchable::Awake();
    orgPos = GetTransform().Position().xy();
    std::vector<SpriteRenderer*> renderers = GetComponentsInChildren<SpriteRenderer>(true);
    _onSprite = GetComponent<SpriteRenderer>();
    // The order in which the renderers are found decides their roles: the second is the off look,
    // the third the cap.
    if (renderers.size() > 1) _offSprite = renderers[1];
    if (renderers.size() > 2) _capSprite = renderers[2];
    if (GlobalVariables::WorldIndex == 2) TakeWorldLooks();
}

void Door::TakeWorldLooks() {
    SpriteSheetPtr sheet = SpriteSheets::Of(GetEngine()).Find("doors");
    // Index 4 is the highest one used, so the sheet needs at least 5 sprites; with fewer, none of
    // the three looks is changed.
    if (!sheet || sheet->Count() <= WorldTwoCap) {
        GetLog().Info("Warning: sprite sheet doors has " + std::to_string(sheet ? sheet->Count() : 0) +
                      " sprites; the door keeps its own looks");
        return;
    }
    if (auto* off = _offSprite.Get()) off->SetSprite(sheet->Sprites[WorldTwoOff]);
    if (auto* on = _onSprite.Get()) on->SetSprite(sheet->Sprites[WorldTwoOn]);
    if (auto* cap = _capSprite.Get()) cap->SetSprite(sheet->Sprites[WorldTwoCap]);
}

void Door::Start() {
    Switchable::Start();
    if (AutoOpenTime > 0) StartRoutine(Open(AutoOpenTime));
    if (AutoCloseTime > 0) StartRoutine(Close(AutoCloseTime));
}

Vec2 Door::SlideStep() const {
    Transform& t = GetTransform();
    return t.Up() * (speed * t.LocalScale().y);
}

void Door::Update() {
    // A paused game (time scale 0) still runs frame calls: the door waits with it.
    if (GetTime().DeltaTime() <= 0 || (!opening && !closing)) return;
    Transform& t = GetTransform();
    Vec2 step = SlideStep();
    if (opening) {
        t.SetPosition2D(t.Position().xy() + step);
        Vec2 offset = t.Position().xy() - orgPos;
        // A straight distance from rest works at any rotation of the door. The door is not pulled
        // back to the exact distance, so it can stop slightly beyond it.
        if (std::sqrt(Dot(offset, offset)) >= OpenDistance) {
            opening = false;
            GetLog().Info("Sliding door " + GetObject().Name() + " is open");
            StartRoutine(Thaw(0.5f));
        }
    } else {
        t.SetPosition2D(t.Position().xy() - step);
        // Back at rest, or past it (an instant opening is no whole number of steps away).
        if (Dot(t.Position().xy() - orgPos, step) <= 0) {
            t.SetPosition2D(orgPos);
            closing = false;
        }
    }
}

Routine Door::Open(float duration) {
    co_await Wait(duration);
    PlayClip(OpenSoundEffect);
    if (auto* on = _onSprite.Get()) on->SetEnabled(false);
    opening = true;
    closing = false;
    GetLog().Info("Sliding door " + GetObject().Name() + " opens");
    StartRoutine(Freeze(0.01f, GetTransform().Position()));
}

Routine Door::Close(float duration) {
    co_await Wait(duration);
    PlayClip(CloseSoundEffect);
    if (auto* on = _onSprite.Get()) on->SetEnabled(true);
    opening = false;
    closing = true;
}

// The three routines start together, so their delays all count from this call: off at 0.332 s, on
// at 0.415 s and off again at 0.498 s.
void Door::Flicker() {
    DetachCap();
    StartRoutine(Off(0.332f));
    StartRoutine(On(0.415f));
    StartRoutine(Off(0.498f));
}

// Moves the door in one jump without touching the flags or orgPos, so this starts no slide in
// Update, and a later Close walks the door back from there.
Routine Door::InstantOpen(float duration) {
    co_await Wait(duration);
    DetachCap();
    Transform& t = GetTransform();
    t.SetPosition2D(t.Position().xy() + t.Up() * (InstantDistance * t.LocalScale().y));
}

Routine Door::On(float duration) {
    co_await Wait(duration);
    if (auto* on = _onSprite.Get()) on->SetEnabled(true);
}

Routine Door::Off(float duration) {
    co_await Wait(duration);
    if (auto* on = _onSprite.Get()) on->SetEnabled(false);
}

// Hands the cap to the door's parent, so it stays behind when the door slides. A cap on the door's
// own object cannot be parted from it and is skipped.
void Door::DetachCap() {
    SpriteRenderer* cap = _capSprite.Get();
    if (!cap || &cap->GetObject() == &GetObject()) return;
    cap->GetObject().SetParent(GetObject().Parent(), true);
}

void Door::PlayClip(const SoundClip& clip) {
    if (clip) SoundManager::Instance(GetEngine()).PlaySound(clip, GetTransform().Position(), false, 1);
}

}  // namespace game
