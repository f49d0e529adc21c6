#include "level_objects/volumes/ice_bud.h"

#include "level_objects/pickups/popper.h"
#include "platform/physics/physics.h"
#include "player/character_behavior.h"

namespace game {

using namespace platform;

namespace {
constexpr float DestroyAfter = 0.025f;
}

void IceBud::Awake() { popper = GetComponent<Popper>(); }

// Pops once: a second player arriving before the bud is gone gets nothing more.
void IceBud::OnTriggerEnter2D(Collider2D& other) {
    if (_popped || !other.GetObject().GetComponent<CharacterBehavior>()) return;
    _popped = true;
    if (PuffSound) SoundManager::Instance(GetEngine()).PlaySound(PuffSound, GetTransform().Position(), false, 1);
    if (Popper* p = popper.Get()) p->Pop();
    GetEngine().Destroy(GetObject(), DestroyAfter);
}

}  // namespace game
