#include "level_objects/power/fuse.h"

#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"

namespace game {

void Fuse::Pull(bool instant) {
    Plug::Pull(instant);
    // The fuse breaks once: pulling a broken fuse again must not heap up its remains.
    if (!_pullTookEffect) return;
    if (!Remains.empty()) {
        platform::Transform& t = GetTransform();
        platform::Object* parent = GetObject().Parent();
        if (!GetEngine().Instantiate(Remains, t.Position(), t.EulerZ(), parent))
            GetLog().Info("Warning: " + Remains + " not found!");
    }
    if (auto* sprite = GetComponentInChildren<platform::SpriteRenderer>()) sprite->SetEnabled(false);
    if (auto* box = GetComponentInChildren<platform::BoxCollider2D>()) box->SetEnabled(false);
}

}  // namespace game
