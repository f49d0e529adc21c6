/*
 * Runs a crusher as a cycle of flags and delayed routines. Update sees the sensor react and sets
 * booting; Collapse then sets closing, and Update moves the jaws until Slam. Slam sets holding and
 * starts Expand, which sets opening, and CheckOpen brings the jaws back and starts Hold, which
 * clears holding for the next cycle. The delayed routines only change flags, damage or static
 * state, while the jaws move in Update and CheckOpen. The power network's Open joins the same path
 * by forcing a retraction.
 */
#include "level_objects/machines/masher.h"

#include <string>

#include "enemies/control/ai_react.h"
#include "level_objects/traps/give_damage_to_player.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_sheet.h"
#include "player/camera_controller.h"

namespace game {

using namespace platform;

namespace {

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

}  // namespace

// Any rotation other than exactly 0 counts as horizontal.
bool Masher::Vertical() const { return GetTransform().EulerZ() == 0; }

void Masher::Start() {
    Switchable::Start();
    // 1. camera, the light sprites, the sensor
    if (SpriteSheetPtr sheet = SpriteSheets::Of(GetEngine()).Find("small_details"))
        details = sheet->Sprites;
    // RestLight, 86, is the highest light index, so the sheet needs at least 87 sprites. An
    // emptied list makes ShowLights do nothing.
    if (static_cast<int>(details.size()) <= RestLight) {
        GetLog().Info("Warning: sprite sheet small_details has " + std::to_string(details.size()) + " sprites; " +
                      GetObject().Name() + " keeps its lights as they are");
        details.clear();
    }
    _react = GetComponent<AIReact>();
    // 2. flipped upside down: the bottom jaw alone, now on top
    if (GetTransform().LocalScale().y == -1) {
        // The former top jaw, now under the floor, never moves: it neither shows nor hurts.
        if (Object* unused = top.Get(); unused && unused != bottom.Get()) unused->SetActive(false);
        // Has to happen before the rest places are read below, so that orgTopPos and maxTopPos
        // describe the jaw that really moves. Clearing bottom makes the rest of the code treat
        // this as a one-jaw masher.
        top = bottom;
        topDamage = bottomDamage;
        bottom.Reset();
        bottomDamage.Reset();
    }
    const bool vertical = Vertical();
    // 3. and 4. rest and closed places
    if (Object* t = top.Get()) {
        orgTopPos = t->GetTransform().Position();
        // A vertical top jaw resting at y 5 closes at 3.25 with the default distance of 1.75. On a
        // horizontal masher the top jaw is the right one and closes to the left.
        maxTopPos = orgTopPos + (vertical ? Vec3{0, -MoveDistance, 0} : Vec3{-MoveDistance, 0, 0});
        if (!vertical)
            if (auto* sprite = t->GetComponent<SpriteRenderer>()) sprite->FlipX = true;
    }
    if (Object* b = bottom.Get()) {
        orgBotPos = b->GetTransform().Position();
        maxBotPos = orgBotPos + (vertical ? Vec3{0, MoveDistance, 0} : Vec3{MoveDistance, 0, 0});
        if (!vertical)
            if (auto* sprite = b->GetComponent<SpriteRenderer>()) sprite->FlipX = true;
    }
    ShowLights(RestLight);
    // 5. harmless at rest
    if (!AlwaysDamages) {
        // EnableDamage raises this again during a closing. With AlwaysDamages the jaws keep the
        // amount they were set up with.
        if (auto* d = topDamage.Get()) d->DamageToGive = 0;
        if (auto* d = bottomDamage.Get()) d->DamageToGive = 0;
    }
}

void Masher::Update() {
    // 1. switched off: only a retraction still runs
    if (!switchedOn && !opening) return;
    // 2. a player near a masher at rest
    AIReact* react = _react.Get();
    // A cycle starts only when all four flags are clear. With the defaults it takes 0.5 s booting,
    // 1.75 s closing, 1 s held shut, 1.75 s opening and 2 s rest, about 7 s in which the sensor is
    // ignored.
    if (react && react->Reacting && !booting && !closing && !holding && !opening) {
        booting = true;
        ShowLights(BootingLight);
        GetLog().Info("Masher " + GetObject().Name() + " boots");
        StartRoutine(Collapse(0.5f));
    }
    // 3. closing, top jaw first; the last jaw to arrive slams
    if (closing) {
        ShowLights(ClosingLight);
        const bool vertical = Vertical();
        if (Object* t = top.Get()) {
            bool arrived = MoveJaw(*t, maxTopPos, vertical ? Vec2{0, -1} : Vec2{-1, 0}, MashSpeed);
            if (!arrived) {
                GiveDamageToPlayer* d = topDamage.Get();
                // The damage stays 0 until the delay has passed, so the flag is needed as well:
                // without it each frame of the wait would start another routine.
                if (d && d->DamageToGive == 0 && !topDamageEnabled) {
                    StartRoutine(EnableDamage(topDamage, DamageDelay));
                    topDamageEnabled = true;
                }
            } else if (!bottom) {
                // With a bottom jaw present the slam is left to that jaw, so one closing slams
                // once.
                Slam();
            }
        }
        if (Object* b = bottom.Get()) {
            bool arrived = MoveJaw(*b, maxBotPos, vertical ? Vec2{0, 1} : Vec2{1, 0}, MashSpeed);
            if (!arrived) {
                GiveDamageToPlayer* d = bottomDamage.Get();
                if (d && d->DamageToGive == 0 && !bottomDamageEnabled) {
                    StartRoutine(EnableDamage(bottomDamage, DamageDelay));
                    bottomDamageEnabled = true;
                }
            } else {
                Slam();
                if (opening) CheckOpen();
                return;
            }
        }
    }
    // 4. opening
    if (opening) CheckOpen();
}

// Arrival is judged by the sign of the distance left along the direction, so a step may overshoot.
// With 0.01 left and a step of 0.02 the jaw passes the target by 0.01; the next call sees a
// negative rest, snaps it to the exact place and returns true.
bool Masher::MoveJaw(Object& jaw, Vec3 to, Vec2 direction, float speed) {
    Transform& t = jaw.GetTransform();
    if (Dot((to - t.Position()).xy(), direction) > 0) {
        t.Translate(Vec3{direction * (speed * GetTime().DeltaTime()), 0});
        return false;
    }
    t.SetPosition(to);
    return true;
}

Routine Masher::Collapse(float duration) {
    co_await Wait(duration);
    // Switched off while booting: the jaws stay at rest.
    if (!switchedOn) co_return;
    closing = true;
    Play(MashSound);
}

// The reference is taken by value because the coroutine needs its own copy across the wait; it is
// looked up again afterwards in case the jaw is gone.
Routine Masher::EnableDamage(Ref<GiveDamageToPlayer> jaw, float duration) {
    co_await Wait(duration);
    if (auto* d = jaw.Get()) d->DamageToGive = DamageToGive;
}

void Masher::Slam() {
    // Closing ends in the same step as holding begins, so Update neither moves the jaws further
    // nor boots again before Expand runs.
    closing = false;
    booting = false;
    holding = true;
    if (CameraController* camera = FindCamera()) camera->Shake({0.5f, 0.75f, 1});
    Play(SlamSound);
    GetLog().Info("Masher " + GetObject().Name() + " slams");
    if (!CollisionEffect.empty()) {
        // One unit above the bottom jaw's closed place or, with a single jaw, one unit below the
        // top jaw's.
        Vec3 at = bottom ? maxBotPos + Vec3{0, 1, 0} : maxTopPos - Vec3{0, 1, 0};
        if (!GetEngine().Instantiate(CollisionEffect, at, GetTransform().EulerZ()))
            GetLog().Info("Warning: " + CollisionEffect + " not found!");
    }
    StartRoutine(Expand(1));
}

Routine Masher::Expand(float duration) {
    co_await Wait(duration);
    opening = true;
    Play(OpenSound);
    SetJawsStatic(false);
}

// Called on each frame a jaw is still on its way back. Clearing the flag along with the damage
// lets the next closing arm the jaw again.
void Masher::Disarm(Ref<GiveDamageToPlayer>& jaw, bool& enabled) {
    if (DamagesWhileOpening || AlwaysDamages) return;
    if (auto* d = jaw.Get()) d->DamageToGive = 0;
    enabled = false;
}

// Moves both jaws one step towards rest and finishes the opening when both are there. Open also
// calls it for a masher already at rest, where it finishes at once.
void Masher::CheckOpen() {
    // 1. lights at rest
    ShowLights(RestLight);
    const bool vertical = Vertical();
    // 2. top jaw back up (or right)
    bool topBack = true, bottomBack = true;
    if (Object* t = top.Get()) {
        topBack = MoveJaw(*t, orgTopPos, vertical ? Vec2{0, 1} : Vec2{1, 0}, OpenSpeed);
        if (!topBack) Disarm(topDamage, topDamageEnabled);
    }
    // 3. bottom jaw back down (or left)
    if (Object* b = bottom.Get()) {
        bottomBack = MoveJaw(*b, orgBotPos, vertical ? Vec2{0, -1} : Vec2{-1, 0}, OpenSpeed);
        if (!bottomBack) Disarm(bottomDamage, bottomDamageEnabled);
    }
    // The last jaw back ends the opening, once.
    if (!topBack || !bottomBack || (!top && !bottom)) return;
    // Logged only if an opening was under way, not when Open finds the jaws already at rest.
    if (opening) GetLog().Info("Masher " + GetObject().Name() + " is open");
    opening = false;
    StartRoutine(Hold(2));
    // The camera was sent here by a switch-off; a powered masher leaves it alone.
    if (IsSwitchable && !switchedOn) StartRoutine(Thaw(1.5f));
}

// Keeps holding set for a rest after the opening; until it is cleared, Update cannot boot again.
Routine Masher::Hold(float duration) {
    co_await Wait(duration);
    holding = false;
    SetJawsStatic(true);
}

// Disabling the sensor and clearing switchedOn work together: Update then runs only while opening
// is set.
void Masher::SwitchOff() {
    switchedOn = false;
    if (AIReact* react = _react.Get()) react->SetEnabled(false);
}

Routine Masher::Open(float duration) {
    co_await Wait(duration);
    if (!IsSwitchable) co_return;
    SwitchOff();
    GetLog().Info("Masher " + GetObject().Name() + " switched off");
    StartRoutine(Freeze(0.01f, GetTransform().Position()));
    // Jaws caught closing would stop where they are, and the camera with them: they retract.
    if (closing || booting) {
        // Swapping the flags turns the closing round in one step. A Collapse still waiting finds
        // switchedOn false and ends without setting closing.
        closing = booting = false;
        opening = true;
        holding = true;
    }
    // Needed even at rest: Update returns early for a switched-off masher that is not opening, so
    // this call is what gets Thaw started.
    CheckOpen();
}

// Cuts the power without the Freeze and the CheckOpen call that Open makes.
Routine Masher::InstantOpen(float duration) {
    co_await Wait(duration);
    if (!IsSwitchable) co_return;
    SwitchOff();
}

Routine Masher::Close(float duration) {
    co_await Wait(duration);
    if (!IsSwitchable) co_return;
    switchedOn = true;
    if (AIReact* react = _react.Get()) react->SetEnabled(true);
}

void Masher::ShowLights(int index) {
    // Also covers the emptied list, where every index is past the end.
    if (index >= static_cast<int>(details.size())) return;
    const SpritePtr& sprite = details[static_cast<std::size_t>(index)];
    if (auto* light = TopLight.Get()) light->SetSprite(sprite);
    if (auto* light = BottomLight.Get()) light->SetSprite(sprite);
}

void Masher::SetJawsStatic(bool isStatic) {
    if (Object* t = top.Get()) t->SetStatic(isStatic);
    if (Object* b = bottom.Get()) b->SetStatic(isStatic);
}

void Masher::Play(const SoundClip& clip) {
    if (clip) SoundManager::Instance(GetEngine()).PlaySound(clip, GetTransform().Position(), false, 1);
}

}  // namespace game
