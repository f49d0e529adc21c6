/*
 * Arms a spike for a moment by moving it from one layer to another and back. Start leaves it idle,
 * and each call of Popup runs one whole pop: delay, arming, animation, PopTime, then idle again.
 */
#include "level_objects/traps/energy_spike.h"

#include "level_objects/traps/give_damage_to_player.h"
#include "platform/anim/animator.h"

namespace game {

using namespace platform;

void EnergySpike::Start() {
    _damage = GetComponent<GiveDamageToPlayer>();
    _animator = GetComponent<Animator>();
    if (GiveDamageToPlayer* damage = _damage.Get()) damage->HurtsPlayer = false;
    GetObject().SetLayer(Layers::Safe);
}

Routine EnergySpike::Popup(float duration) {
    co_await Wait(duration);
    GetObject().SetLayer(Layers::Foreground);
    // It stays set: back on "Safe", the layer alone keeps the idle spike off the player.
    if (GiveDamageToPlayer* damage = _damage.Get()) damage->HurtsPlayer = true;
    if (Animator* animator = _animator.Get()) animator->SetBool("Pop", true);
    // The draw leaves some pops silent.
    if (GetEngine().GetRandom().Range(0, 2) == 0 && PopSfx)
        SoundManager::Instance(GetEngine()).PlaySound(PopSfx, GetTransform().Position(), false, 1);
    co_await Wait(PopTime);
    // The animator is fetched again because it may have gone during the wait.
    if (Animator* animator = _animator.Get()) animator->SetBool("Pop", false);
    GetObject().SetLayer(Layers::Safe);
}

}  // namespace game
