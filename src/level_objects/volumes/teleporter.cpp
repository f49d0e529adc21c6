/*
 * Moves an entering object to the paired teleporter and keeps it from being sent straight back.
 * The destination records the arrival in its ignore list, its enter callback skips objects on that
 * list, and its exit callback takes them off again.
 */
#include "level_objects/volumes/teleporter.h"

#include <algorithm>

#include "platform/physics/physics.h"
#include "platform/render/particle_system.h"

namespace game {

using namespace platform;

void Teleporter::Start() { _ignoreList.clear(); }

bool Teleporter::Ignores(const Object& o) const {
    return std::any_of(_ignoreList.begin(), _ignoreList.end(), [&](const Ref<Object>& r) { return r.Get() == &o; });
}

void Teleporter::RemoveFromIgnoreList(const Object& o) {
    // Empty references go in the same sweep, so the list does not gather them.
    std::erase_if(_ignoreList, [&](const Ref<Object>& r) { return !r || r.Get() == &o; });
}

void Teleporter::AddToIgnoreList(Object& objectToIgnore) {
    if (!Ignores(objectToIgnore)) _ignoreList.emplace_back(&objectToIgnore);
}

void Teleporter::OnTriggerEnter2D(Collider2D& other) {
    Object& traveller = other.GetObject();
    if (Ignores(traveller)) return;
    if (OnlyAffectsPlayer && !traveller.CompareTag("Player")) return;
    Teleporter* destination = Destination.Get();
    if (!destination) return;
    traveller.GetTransform().SetPosition(destination->GetTransform().Position());
    RemoveFromIgnoreList(traveller);
    // The mark goes on the destination, not here: its own enter callback is the one that would
    // send the traveller back.
    destination->AddToIgnoreList(traveller);
    Splash();
    destination->Splash();
}

void Teleporter::OnTriggerExit2D(Collider2D& other) { RemoveFromIgnoreList(other.GetObject()); }

// The burst removes itself once its particles have played.
void Teleporter::Splash() {
    Object* burst = GetEngine().Instantiate(BurstTemplate, GetTransform().Position(), 0);
    if (!burst) {
        GetLog().Info(std::string("Warning: ") + BurstTemplate + " not found!");
        return;
    }
    auto* particles = burst->GetComponent<ParticleSystem>();
    // The last particle may start as Duration ends, hence the sum: 2 plus a lifetime of 0.5 keeps
    // the burst for 2.5.
    GetEngine().Destroy(*burst, particles ? particles->Duration + particles->StartLifetime : 0.0f);
}

}  // namespace game
