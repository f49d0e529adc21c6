#include "level_objects/effects/auto_grow.h"

namespace game {

using namespace platform;

void AutoGrow::Start() { _sprite = GetComponent<SpriteRenderer>(); }

void AutoGrow::FixedUpdate() {
    if (_scale > Max) {
        GetEngine().Destroy(GetObject());
        return;
    }
    _scale *= Rate;
    GetTransform().SetLocalScale({_scale, _scale, _scale});
    // The last step's alpha lies below 0: drawn fully transparent.
    if (SpriteRenderer* sprite = _sprite.Get()) sprite->SetColor({1, 1, 1, (Max - _scale) / Max});
}

}  // namespace game
