/*
 * Cycles a drop through hanging, falling and splashing by a chain of routines. A contact hides the
 * drop and starts StopFalling, which lifts it back and starts Reset, which starts StopWaiting,
 * which lets it fall until the next contact. The flag resetting shuts contacts out for the whole
 * chain, so two chains don't overlap, while waiting tells FixedUpdate to fade the sprite in.
 */
#include "level_objects/traps/drip.h"

#include "game/run/global_variables.h"
#include "platform/core/layers.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "platform/core/random.h"

namespace game {

using namespace platform;

namespace {

constexpr int ToxicWorld = 9;  // its drops and splashes are green
constexpr Color Toxic{0, 1, 0, 1};

}  // namespace

void Drip::Start() {
    GetObject().SetName("Drip");
    const Vec3 at = GetTransform().Position();
    orgPosition = {at.x, at.y + 0.5f};
    drenderer = GetComponentInChildren<SpriteRenderer>();
    rigid = GetComponent<Rigidbody2D>();
    if (GlobalVariables::WorldIndex == ToxicWorld)
        if (auto* sprite = drenderer.Get()) sprite->SetColor(Toxic);
    Stop();
    // Nothing it touches while it hangs before its first fall starts a second cycle.
    resetting = true;
    // The empty reference means no splash to destroy, so the first hang takes the same path as the
    // later ones.
    StartRoutine(StopFalling({}));
}

void Drip::Stop() {
    if (Rigidbody2D* body = rigid.Get()) {
        body->SetVelocity({0, 0});
        body->SetConstraints({false, true, false});
    }
}

Routine Drip::StopFalling(Ref<Object> toDelete) {
    // Gives the splash time to play before it is destroyed below; the hidden drop stays where it
    // landed until then.
    co_await Wait(SplashTime);
    waiting = true;
    GetTransform().SetPosition2D(orgPosition);
    if (Object* splash = toDelete.Get()) GetEngine().Destroy(*splash);
    StartRoutine(Reset());
}

Routine Drip::Reset() {
    // This wait and the one in StopWaiting add up: draws of 1.5 and 2.5 hang the drop for 4
    // seconds.
    co_await Wait(GetEngine().GetRandom().Range(1.0f, 3.0f));
    StartRoutine(StopWaiting());
}

Routine Drip::StopWaiting() {
    co_await Wait(GetEngine().GetRandom().Range(1.0f, 3.0f));
    waiting = false;
    resetting = false;
    if (Rigidbody2D* body = rigid.Get()) {
        body->SetConstraints({});
        body->SetVelocity({0, -1});
    }
}

void Drip::FixedUpdate() {
    if (!waiting) return;
    SpriteRenderer* sprite = drenderer.Get();
    if (!sprite) return;
    const float a = sprite->GetMaterialColor().a;
    // Closes a share of the gap to full alpha: with a step of 0.02 s, 0 becomes 0.02, then 0.0396.
    // After the shortest hang of 2 seconds it is at about 0.87, and it stays there during the
    // fall.
    sprite->SetMaterialColor({1, 1, 1, a + (1 - a) * GetTime().DeltaTime()});
}

void Drip::OnTriggerEnter2D(Collider2D&) {
    if (resetting) return;
    // a. gone from sight where it landed
    resetting = true;
    Stop();
    if (auto* sprite = drenderer.Get()) sprite->SetMaterialColor({1, 1, 1, 0});
    // b. and c. the splash plays while the drop goes back up
    StartRoutine(StopFalling(&MakeSplash()));
}

Object& Drip::MakeSplash() {
    const Vec3 at = GetTransform().Position();
    const char* animation = Hot ? LavaSplash : WaterSplash;
    // The splash goes under the drop's parent, not the drop, so moving the drop back up doesn't
    // carry the splash along.
    Object* splash = GetEngine().Instantiate(animation, {at.x, at.y + 0.75f, 0}, 0, GetObject().Parent());
    if (!splash) {
        GetLog().Info(std::string("Warning: ") + animation + " not found!");
        // A bare object stands in for the missing animation, so there is still something to return
        // and the cycle goes on.
        splash = &GetEngine().CreateObject("", GetObject().Parent());
        splash->GetTransform().SetPosition({at.x, at.y + 0.75f, 0});
    }
    splash->SetName(Hot ? "lavaSplash" : "waterSplash");
    splash->SetLayer(Layers::Splash);
    splash->GetTransform().SetLocalScale({1, 1, 1});
    SpriteRenderer* sprite = splash->GetComponent<SpriteRenderer>();
    if (!sprite) sprite = &splash->AddComponent<SpriteRenderer>();
    sprite->SetSortingLayerName("Between");
    if (GlobalVariables::WorldIndex == ToxicWorld) sprite->SetColor(Toxic);
    return *splash;
}

}  // namespace game
