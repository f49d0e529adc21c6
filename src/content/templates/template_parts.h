#pragma once
// The small pieces the level-object templates are built from: a sprite from a sheet, a box,
// a child object, a one-shot effect's animation.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_sheet.h"

namespace game::template_parts {

inline platform::SpritePtr SheetSprite(platform::Engine& engine, const char* sheet, int frame) {
    platform::SpritePtr sprite = platform::SpriteSheets::Of(engine).Sprite(sheet, frame);
    if (!sprite) engine.GetLog().Info("Warning: sprite " + std::to_string(frame) + " of " + sheet + " not found");
    return sprite;
}

inline std::vector<platform::SpritePtr> SheetSprites(platform::Engine& engine, const char* sheet,
                                                     std::initializer_list<int> frames) {
    std::vector<platform::SpritePtr> out;
    for (int f : frames) out.push_back(SheetSprite(engine, sheet, f));
    return out;
}

inline platform::SpriteRenderer& AddSprite(platform::Object& o, const char* sheet, int frame,
                                           const char* sortingLayer = "Default") {
    auto& renderer = o.AddComponent<platform::SpriteRenderer>();
    renderer.SetSprite(SheetSprite(o.GetEngine(), sheet, frame));
    renderer.SetSortingLayerName(sortingLayer);
    return renderer;
}

inline platform::BoxCollider2D& AddBox(platform::Object& o, platform::Vec2 size, platform::Vec2 offset, bool trigger) {
    auto& box = o.AddComponent<platform::BoxCollider2D>();
    box.Size = size;
    box.Offset = offset;
    box.IsTrigger = trigger;
    return box;
}

inline platform::CircleCollider2D& AddCircle(platform::Object& o, float radius, bool trigger) {
    auto& circle = o.AddComponent<platform::CircleCollider2D>();
    circle.Radius = radius;
    circle.IsTrigger = trigger;
    return circle;
}

inline platform::Object& AddChild(platform::Object& parent, const char* name, platform::Vec3 localPosition,
                                  int layer = -1) {
    platform::Object& child = parent.GetEngine().CreateObject(name, &parent);
    child.GetTransform().SetLocalPosition(localPosition);
    if (layer >= 0) child.SetLayer(layer);
    return child;
}

// The animator controller of a template, made once and shared by every object the template
// builds (a burst of gems and sparkles makes a dozen at a time); made again should the sheet
// its frames come from be replaced. A template captures it through a shared_ptr, so every
// copy of the template's factory shares one.
class SharedController {
public:
    template <class Make>
    platform::AnimatorControllerPtr Get(platform::Engine& engine, const char* sheet, Make&& make) {
        platform::SpriteSheetPtr now = platform::SpriteSheets::Of(engine).Find(sheet);
        if (!_controller || now != _sheet) {
            _controller = make();
            _sheet = std::move(now);
        }
        return _controller;
    }

private:
    platform::SpriteSheetPtr _sheet;
    platform::AnimatorControllerPtr _controller;
};

// A one-shot effect: a sprite that plays once for `length` seconds, which is how long the
// spawner keeps it.
inline void RegisterEffect(platform::Engine& engine, const char* path, const char* sheet, int frame, float length) {
    auto shared = std::make_shared<SharedController>();
    engine.RegisterTemplate(path, [sheet, frame, length, shared](platform::Object& root) {
        AddSprite(root, sheet, frame, "VisibleParticles");
        platform::Engine& e = root.GetEngine();
        root.AddComponent<platform::Animator>().SetController(shared->Get(e, sheet, [&] {
            auto c = std::make_shared<platform::AnimatorController>("Effect");
            c->AddState("Play", length).Frames({SheetSprite(e, sheet, frame)}).Loop(false);
            return c;
        }));
    });
}

}  // namespace game::template_parts
