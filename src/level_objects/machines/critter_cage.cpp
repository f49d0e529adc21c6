/*
 * Runs the cage from capture to rescue. Start fetches the parts and shows or hides the captive
 * according to LevelVariables::critterFound. Update makes the call for help when the sensor reacts
 * and moves the rocket while TakeOff is set; Open is the timed rescue that sets that flag. The
 * rescue is recorded before the celebration begins, so stopping the sequence midway does not lose
 * it.
 */
#include "level_objects/machines/critter_cage.h"

#include <algorithm>

#include "enemies/control/ai_react.h"
#include "enemies/control/flickers.h"
#include "game/chat/ai_say_things.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "platform/anim/animator.h"
#include "platform/core/layers.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/analytics.h"
#include "player/controller/brisk_tools.h"

namespace game {

using namespace platform;

void CritterCage::Start() {
    Switchable::Start();
    critter = GetComponent<SpriteRenderer>();
    critterAnimator = GetComponent<Animator>();
    sayThings = GetComponent<AISayThings>();
    react = GetComponent<AIReact>();
    if (Object* cage = Cage.Get()) {
        cageAnimator = cage->GetComponent<Animator>();
        flicker = cage->GetComponent<Flickers>();
    }
    // A creature freed on an earlier visit is gone: no cage, no call for help.
    SetCaught(!LevelVariables::critterFound);
}

// Switches the captive's sensor, sprite, cage and collider together. The reward is not among them,
// so a visit after the rescue does not bring it out here.
void CritterCage::SetCaught(bool caught) {
    if (AIReact* sensor = react.Get()) sensor->SetEnabled(caught);
    if (SpriteRenderer* sprite = critter.Get()) sprite->SetEnabled(caught);
    if (Object* cage = Cage.Get()) cage->SetActive(caught);
    if (auto* box = GetComponent<BoxCollider2D>()) box->SetEnabled(caught);
}

void CritterCage::Update() {
    if (TakeOff)
        if (Object* flying = rocket.Get()) {
            Transform& t = flying->GetTransform();
            const float dt = GetTime().DeltaTime();
            t.SetPosition2D(t.Position().xy() + t.Up() * (rocketSpeed * dt));
            // The move above uses the speed from before this gain. Starting at 1 with the default
            // 3 units per second squared, the rocket reaches the limit of 15 after about 4.7 s.
            rocketSpeed = std::min(rocketSpeed + RocketSpeed * dt, MaxRocketSpeed);
        }
    AIReact* sensor = react.Get();
    // The reacted flag stays set, so the call for help is made once even if the player comes and
    // goes.
    if (!reacted && sensor && sensor->Enabled() && sensor->Reacting) {
        reacted = true;
        Say(0);
    }
}

void CritterCage::Flicker() {
    if (Flickers* f = flicker.Get()) f->Flicker();
}

// The duration counts twice, as the delay before the rescue and, plus 1 s, as the celebration.
// With 2, the creature is freed at 2 s, the rocket leaves at 5 s, the reward appears at 5.5 s and
// the rocket goes at 15.5 s.
Routine CritterCage::Open(float duration) {
    co_await Wait(duration);
    // Tested after the wait, so of two overlapping calls only the first to wake goes on.
    if (opened) co_return;

    // 1. freed: the celebration
    opened = true;
    LevelVariables::critterFound = true;
    Analytics::Of(GetEngine())
        .CustomEvent("critter_found", {{"level", GlobalVariables::LevelIndex},
                                       {"world", GlobalVariables::WorldIndex},
                                       {"time_elapsed", static_cast<float>(GetTime().TimeSinceSceneLoad())}});
    BriskTools::UpdateAnimatorBool(critterAnimator.Get(), "Celebrate", true);
    BriskTools::UpdateAnimatorBool(cageAnimator.Get(), "Disable", true);
    if (AIReact* sensor = react.Get()) sensor->SetEnabled(false);
    PlayClip(CheerSound);
    Say(1);
    co_await Wait(duration + 1);

    // 2. the take-off
    Flicker();
    if (SpriteRenderer* sprite = critter.Get()) sprite->SetEnabled(false);
    BriskTools::UpdateAnimatorBool(cageAnimator.Get(), "Detach", true);
    PlayClip(TakeOffSound);
    Transform& t = GetTransform();
    Object* spawned = CritterRocket.empty() ? nullptr : GetEngine().Instantiate(CritterRocket, t.Position(), t.EulerZ());
    // A missing rocket skips only the flight; the later steps still run, so the reward does not
    // depend on it.
    if (spawned) {
        BriskTools::UpdateAnimatorBool(spawned->GetComponent<Animator>(), "Celebrate", true);
        rocket = spawned;
        TakeOff = true;
    } else if (!CritterRocket.empty()) {
        GetLog().Info("Warning: " + CritterRocket + " not found!");
    }
    co_await Wait(0.5f);

    // 3. the reward
    const int enemies = Layers::NameToLayer("Enemies");
    GetObject().SetLayer(enemies);
    if (Object* cage = Cage.Get()) cage->SetLayer(enemies);
    if (Object* reward = Reward.Get()) reward->SetActive(true);
    if (auto* box = GetComponent<BoxCollider2D>()) box->SetEnabled(false);
    co_await Wait(10);

    // 4. the rocket stops where its flight ended, and goes
    TakeOff = false;
    if (Object* flown = rocket.Get()) flown->SetActive(false);
}

void CritterCage::Say(int line) {
    if (AISayThings* say = sayThings.Get()) say->SaySomething(line, SpeechSeconds);
}

void CritterCage::PlayClip(const SoundClip& clip) {
    if (clip) SoundManager::Instance(GetEngine()).PlaySound(clip, GetTransform().Position(), false, 1);
}

}  // namespace game
