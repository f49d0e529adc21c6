/*
 * Drops a hanging object once a downward ray beside it meets the player. Init measures the height
 * above the floor and then opens FixedUpdate through canUpdate. From there the stage moves from
 * Waiting to Shaking on a sighting, and SetStage turns it to Falling after a short delay.
 * OnTriggerEnter2D acts only in that last stage and ends the fall once.
 */
#include "level_objects/traps/fall_on_sight.h"

#include "enemies/ai/ai_omni_walk.h"
#include "game/audio/pitch_changer.h"
#include "game/game_manager.h"
#include "platform/anim/animator.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "player/character_behavior.h"
#include "player/controller/brisk_tools.h"

namespace game {

using namespace platform;

void FallOnSight::Start() {
    ox = GetTransform().Position().x;
    rigid = GetComponent<Rigidbody2D>();
    sprite = GetComponent<SpriteRenderer>();
    animator = GetComponent<Animator>();
    pc = GetComponent<PitchChanger>();
    if (Rigidbody2D* body = rigid.Get()) body->SetVelocity({0, 0});
    Hang();
    StartRoutine(Init(0.125f));
}

void FallOnSight::Hang() {
    // The second flag holds the object up and the third keeps it from turning; SetStage later
    // clears just the second.
    if (Rigidbody2D* body = rigid.Get()) body->SetConstraints({false, true, true});
}

float FallOnSight::Pitch() const {
    PitchChanger* changer = pc.Get();
    return 1 + (changer ? changer->Pitch() : 0);
}

Routine FallOnSight::Init(float duration) {
    co_await Wait(duration);
    const Vec3 at = GetTransform().Position();
    // The ray starts two units down, so a floor nearer than that is not measured.
    RaycastHit2D hit = BriskTools::BriskRayCast(GetEngine(), {at.x, at.y - 2}, {0, -1}, 20, FloorMask);
    // Measured from the object, not from the ray's start: at y 10 above a floor at 3 this gives 7.
    // Without a hit, distance keeps the value it had, and updates begin all the same.
    if (hit) distance = at.y - hit.point.y;
    canUpdate = true;
}

void FallOnSight::FixedUpdate() {
    GameManager* manager = GameManager::Current(GetEngine());
    CharacterBehavior* player = manager ? manager->Player.Get() : nullptr;
    if (!player || !canUpdate) return;
    Transform& t = GetTransform();
    const Vec3 at = t.Position();
    if (stage == Stage::Waiting) {
        // The sight ray runs down one unit beside the object, on the player's side.
        const float side = player->GetTransform().Position().x > at.x ? 1.0f : -1.0f;
        RaycastHit2D hit = BriskTools::BriskRayCast(GetEngine(), {at.x + side, at.y}, {0, -1}, distance, PlayerMask,
                                                    false, Color::Red());
        if (!hit) return;
        stage = Stage::Shaking;
        if (ShakeSound) SoundManager::Instance(GetEngine()).PlaySound(ShakeSound, at, false, Pitch());
        GetLog().Info("Falling trap " + GetObject().Name() + " shakes");
        // The stage has already left Waiting, so later steps neither repeat the sound nor start a
        // second countdown.
        StartRoutine(SetStage(ShakeBeforeFall ? 0.35f : 0.1f, Stage::Falling));
    } else if (stage == Stage::Shaking && ShakeBeforeFall) {
        // Each step sets x from ox, so the swings don't add up, while the sinking does: 10 steps
        // lower it by 0.125.
        t.SetPosition({shakeLeft ? ox - ShakeStep : ox + ShakeStep, at.y - ShakeSink, at.z});
        shakeLeft = !shakeLeft;
    }
}

Routine FallOnSight::SetStage(float duration, Stage s) {
    co_await Wait(duration);
    stage = s;
    if (s != Stage::Falling) co_return;
    if (Rigidbody2D* body = rigid.Get()) body->SetConstraints({false, false, true});
    Transform& t = GetTransform();
    t.SetEulerZ(0);
    if (auto* walker = GetComponent<AIOmniWalk>()) walker->Speed *= 3;
    if (ResetXOnFall) {
        Vec3 at = t.Position();
        // The shake leaves x up to ShakeStep off ox; this puts it back over its start but keeps
        // the height it has sunk to.
        t.SetPosition({ox, at.y, at.z});
    }
    BriskTools::UpdateAnimatorBool(animator.Get(), "Landed", true);
    GetLog().Info("Falling trap " + GetObject().Name() + " falls");
}

void FallOnSight::OnTriggerEnter2D(Collider2D& other) {
    // Contacts while it hangs or shakes, such as with the ceiling, don't count as a landing.
    if (stage != Stage::Falling || _landed) return;
    GameManager* manager = GameManager::Current(GetEngine());
    CharacterBehavior* one = manager ? manager->Player.Get() : nullptr;
    // Returning before _landed is set lets the object fall on through player one and still land on
    // what comes next.
    if (one && &other.GetObject() == &one->GetObject() && !StopFallOnPlayer) return;
    // One impact: whatever it touches later makes no second effect or sound.
    _landed = true;
    // 1. stop
    if (Rigidbody2D* body = rigid.Get()) {
        body->SetVelocity({0, 0});
        // Holds y again, or gravity would pull the object on from the spot where it stopped.
        Hang();
    }
    // 2.
    if (DieOnImpact) GetEngine().Destroy(GetObject());
    // 3. and 4.
    const Vec3 at = GetTransform().Position();
    if (!ImpactFX.empty() && !GetEngine().Instantiate(ImpactFX, at + Vec3{0, 1, 0}, 0, GetObject().Parent()))
        GetLog().Info("Warning: " + ImpactFX + " not found!");
    if (ImpactSound) SoundManager::Instance(GetEngine()).PlaySound(ImpactSound, at, false, Pitch());
    GetLog().Info("Falling trap " + GetObject().Name() + " lands");
}

}  // namespace game
