/*
 * Sets up the smallest scene a render test needs, a main camera and solid-colour sprites, and
 * hands back each new component by reference so that a test can reach its object through it.
 */
#pragma once
// Small helpers for render tests: solid-colour sprites and a camera.
#include <memory>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"

namespace render_test {

// A size × size world-unit sprite of one colour, 4 pixels per unit, pivot in the centre.
inline platform::SpritePtr SolidSprite(std::uint32_t rgba, float size = 1) {
    // The cast drops fractions, so sizes should be multiples of 0.25: 3 gives 12 pixels, while 1.1
    // gives 4 and so a sprite only one unit wide.
    int px = static_cast<int>(size * 4);
    auto s = std::make_shared<platform::Sprite>();
    s->SourceTexture =
        platform::Texture::Create(px, px, std::vector<std::uint32_t>(std::size_t(px) * px, rgba));
    s->Rectangle = {0, 0, float(px), float(px)};
    s->PixelsPerUnit = 4;
    s->Outlines.push_back(s->BoxOutline());
    return s;
}

inline platform::Camera& AddMainCamera(platform::Engine& engine, platform::Vec2 at = {}, float size = 4.5f) {
    platform::Object& o = engine.CreateObject("Main Camera");
    o.SetTag("MainCamera");
    o.GetTransform().SetPosition({at, -10});
    auto& c = o.AddComponent<platform::Camera>();
    // Half the height of the view: 4.5 shows y from -4.5 to 4.5 around the camera.
    c.OrthographicSize = size;
    return c;
}

inline platform::SpriteRenderer& AddSprite(platform::Engine& engine, platform::SpritePtr sprite,
                                           platform::Vec3 at, const char* layer = "Default", int order = 0) {
    platform::Object& o = engine.CreateObject("Sprite");
    o.GetTransform().SetPosition(at);
    auto& r = o.AddComponent<platform::SpriteRenderer>();
    r.SetSprite(std::move(sprite));
    r.SetSortingLayerName(layer);
    r.SetSortingOrder(order);
    return r;
}

}  // namespace render_test
