/*
 * A source runs one endless routine from Start that drops drifting mini gems; a sink starts no
 * routine and destroys gems some time after they touch it.
 */
#include "level_objects/pickups/gems_in_out.h"

#include <string>

#include "level_objects/pickups/gem.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_trail.h"

namespace game {

using namespace platform;

void GemsInOut::Start() {
    if (!In) StartRoutine(Stream());
}

Routine GemsInOut::Stream() {
    for (;;) {
        co_await Wait(SpawnInterval);
        Transform& at = GetTransform();
        Object* o = GetEngine().Instantiate(Gem::MiniGemTemplate, at.Position() + Vec3{1, 0.25f, 0}, at.EulerZ(),
                                            GetObject().Parent());
        if (!o) {
            GetLog().Info(std::string("Warning: ") + Gem::MiniGemTemplate + " not found!");
            // A missing template ends the stream for good, after a single warning.
            co_return;
        }
        Gem* gem = o->GetComponent<Gem>();
        if (!gem) continue;
        gem->Init(GetEngine().GetRandom().Range(1, 2));
        // Update now drifts the gem at once, without a target. Collect is still needed, because it
        // switches the collider on, a little over 0.15 s later.
        gem->Tracks = false;
        if (auto* trail = o->GetComponentInChildren<SpriteTrail>()) trail->SetEmitting(false);
        gem->StartRoutine(gem->Collect(0.05f, false));
    }
}

void GemsInOut::OnTriggerEnter2D(Collider2D& other) {
    if (!In || !other.GetObject().GetComponent<Gem>()) return;
    GetEngine().Destroy(other.GetObject(), SwallowDelay);
}

}  // namespace game
