/*
 * Helpers that each add one component to an object, fill it in and return it by reference, so the
 * caller can go on setting it.
 */
#include "content/templates/template_parts.h"

#include <string>

#include "platform/render/sprite_sheet.h"

namespace game {

using namespace platform;

SpriteRenderer& AddSprite(Object& o, const char* sheet, int frame) {
    auto& renderer = o.AddComponent<SpriteRenderer>();
    SpritePtr sprite = SpriteSheets::Of(o.GetEngine()).Sprite(sheet, frame);
    // A missing frame is only logged; the renderer still gets the null sprite.
    if (!sprite) o.GetEngine().GetLog().Info("Warning: sprite " + std::to_string(frame) + " of " + sheet + " not found");
    renderer.SetSprite(std::move(sprite));
    return renderer;
}

BoxCollider2D& AddBox(Object& o, Vec2 size, Vec2 offset, bool trigger) {
    auto& box = o.AddComponent<BoxCollider2D>();
    box.Size = size;
    box.Offset = offset;
    box.IsTrigger = trigger;
    return box;
}

}  // namespace game
