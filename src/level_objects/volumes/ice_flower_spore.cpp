/*
 * Makes a spore cling to a player, slow them and block their melee attack until it bursts. Start
 * delays sticking by a random moment, then a contact leads to Cling, which parents the spore to
 * the player. FixedUpdate bobs it there and bursts it when player one dies, and touching water
 * bursts it too. Burst gives back the speed limits and the attack.
 */
#include "level_objects/volumes/ice_flower_spore.h"

#include <algorithm>

#include "game/audio/pitch_changer.h"
#include "game/game_manager.h"
#include "game/hud/gui_manager.h"
#include "game/hud/health_bar.h"
#include "level_objects/volumes/underwater.h"
#include "platform/physics/physics.h"
#include "platform/render/pixel_burst.h"
#include "player/character_behavior.h"
#include "player/controller/brisk_controller.h"

namespace game {

using namespace platform;

namespace {
const Color Cyan{0, 1, 1, 1};
}

void IceFlowerSpore::Start() {
    pc = GetComponent<PitchChanger>();
    const float delays[] = {0, 0.1f, 0.2f};
    StartRoutine(AllowSticking(delays[GetEngine().GetRandom().Range(0, 2)]));
}

Routine IceFlowerSpore::AllowSticking(float delay) {
    co_await Wait(delay);
    canStick = true;
}

void IceFlowerSpore::OnTriggerEnter2D(Collider2D& other) {
    Object& o = other.GetObject();
    // Water is checked before canStick, because a spore that already clings has canStick off and
    // must still burst.
    if (o.GetComponent<Underwater>()) Burst();
    if (!canStick) return;
    auto* player = o.GetComponent<CharacterBehavior>();
    if (!player || !player->Controller() || controller.Get() == player->Controller()) return;
    Cling(*player);
}

void IceFlowerSpore::Cling(CharacterBehavior& player) {
    if (auto* body = GetComponent<Rigidbody2D>()) {
        // Without this the spore's own fall would work against the position it gets from its new
        // parent.
        body->SetGravityScale(0);
        body->SetVelocity({0, 0});
    }
    std::vector<CircleCollider2D*> circles = GetComponents<CircleCollider2D>();
    if (circles.size() > 1) circles[1]->SetEnabled(false);
    controller = player.Controller();
    // The unit comes off the speeds the player really reaches: the controller's own limits lie
    // far above its run, and a unit off those would slow nothing.
    Vec2& limit = controller->Parameters().MaxVelocity;
    const Vec2 binding = player.TopSpeedWithin(limit);
    // A top speed of 6 becomes 5, and max keeps the limit from dropping below the minimum however
    // many spores cling.
    limit.x = std::max(binding.x - 1, MinVelocityX);
    limit.y = std::max(binding.y - 1, MinVelocityY);
    GetObject().SetParent(&player.GetObject());
    player.Permissions.MeleeAttackEnabled = false;
    player.BehaviorState.CoveredInSpores = true;
    if (GUIManager* hud = GUIManager::Instance(GetEngine()))
        if (HealthBar* bar = hud->HealthBar.Get()) bar->Flicker(Cyan);
    ResetBob();
    const float pitch = 1 + (pc ? pc->Pitch() : 0);
    if (LatchSound) SoundManager::Instance(GetEngine()).PlaySound(LatchSound, GetTransform().Position(), false, pitch);
    // AllowSticking runs only once, from Start, so a spore clings to one player at most.
    canStick = false;
}

void IceFlowerSpore::ResetBob() {
    Random& random = GetEngine().GetRandom();
    // Zero means not drawn yet: once set, the offsets stay, and later calls return the spore to
    // the same spot on the player.
    if (rx == 0) rx = static_cast<float>(random.Range(-5, 4)) / 10;
    if (ry == 0) ry = static_cast<float>(random.Range(-8, -6)) / 10;
    GetTransform().SetLocalPosition({rx, ry, GetTransform().LocalPosition().z});
    _bob.CentreOn(ry, BobHeight);
}

void IceFlowerSpore::FixedUpdate() {
    CharacterBehavior* one = GameManager::Instance(GetEngine()).Player.Get();
    // playerWasDead limits this to one burst, as the player stays dead for more than one step.
    if (one && one->BehaviorState.IsDead && !playerWasDead) {
        Burst();
        playerWasDead = true;
        return;
    }
    BriskController* carrier = controller.Get();
    if (!carrier || GetObject().Parent() != &carrier->GetObject()) return;
    const Vec3 at = carrier->GetTransform().Position();
    // While the carrier rises or falls, the spore is put back to its starting offset in each step;
    // it bobs only at a steady height.
    if (at.y != _oldPosition.y) ResetBob();
    _oldPosition = at;
    _bob.Step(GetTransform(), FallSpeed, GetTime().DeltaTime());
}

void IceFlowerSpore::Burst() {
    if (BriskController* c = controller.Get()) {
        // Copies the original limits back, since adding a unit would not undo Cling, which starts
        // from the top speed and may stop at the minimum.
        c->Parameters().MaxVelocity = c->OriginalParameters().MaxVelocity;
        if (auto* player = c->GetComponent<CharacterBehavior>()) player->Permissions.MeleeAttackEnabled = true;
    }
    if (auto* pixels = GetComponent<PixelBurst>()) pixels->Explode();
    // Leaving the parent also ends the bobbing, as FixedUpdate goes on only while the carrier is
    // the parent.
    GetObject().SetParent(nullptr);
}

}  // namespace game
