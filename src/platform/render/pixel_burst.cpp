/*
 * Explode samples the sprite into coloured squares with their own velocities, and Update moves
 * them until Lifetime ends. An empty pixel list means that no burst is playing, and a new Explode
 * replaces a running one.
 */
#include "platform/render/pixel_burst.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/render/sprite_renderer.h"

namespace platform {

void PixelBurst::Awake() {
    Renderer::Awake();
    _random.Seed(0xB0057ull ^ CreationIndex());
}

bool PixelBurst::Explode() {
    auto* renderer = GetComponent<SpriteRenderer>();
    if (!renderer || !renderer->GetSprite()) return false;
    const Sprite& s = *renderer->GetSprite();
    int step = std::max(PixelStep, 1);
    Vec3 scale = GetTransform().LossyScale();
    float ppu = s.PixelsPerUnit > 0 ? s.PixelsPerUnit : 1;
    // A step of 2 at 16 pixels per unit and scale 1 gives squares of 0.125 units, which fill the
    // gaps left by skipped pixels.
    _size = float(step) / ppu * std::fabs(scale.x);
    Rect local = s.LocalBounds();
    Color tint = renderer->GetColor() * renderer->GetMaterialColor();
    _pixels.clear();
    for (int y = 0; y < int(s.Rectangle.height); y += step)
        for (int x = 0; x < int(s.Rectangle.width); x += step) {
            std::uint32_t p = s.PixelAt(x, y);
            // The low byte is the alpha; pixels less than about half opaque are left out.
            if ((p & 0xFF) < 128) continue;
            // The 0.5 aims at the pixel's centre; rows count down from the top while local y runs
            // up.
            Vec2 l{local.x + (float(x) + 0.5f) / ppu, local.yMax() - (float(y) + 0.5f) / ppu};
            Vec2 w = GetTransform().TransformPoint({l, 0}).xy();
            Vec2 out = (l - local.Center()).Normalized();
            // A pixel exactly at the centre has no outward direction, so it goes straight up.
            if (out == Vec2{}) out = {0, 1};
            float speed = Speed * _random.Range(0.5f, 1.0f);
            // At Speed 6 a pixel leaves at 3 to 6 outward, plus 1.8 upward.
            _pixels.push_back({w, out * speed + Vec2{0, Speed * 0.3f}, Texture::Unpack(p) * tint});
        }
    _age = 0;
    if (HideSprite) renderer->SetEnabled(false);
    return true;
}

void PixelBurst::Update() {
    if (_pixels.empty()) return;
    float dt = GetTime().DeltaTime();
    _age += dt;
    if (_age >= Lifetime) {
        // Emptying the list ends the burst and makes IsPlaying false.
        _pixels.clear();
        return;
    }
    for (auto& p : _pixels) {
        p.velocity.y -= Gravity * dt;
        p.position += p.velocity * dt;
    }
}

Rect PixelBurst::WorldBounds() const {
    return CloudBounds(_pixels, _size);
}

void PixelBurst::Draw(DrawList& list, const Rect&) {
    DrawOrder order = GetDrawOrder();
    // Linear fade: at age 0.2 of 0.8 the alpha is scaled by 0.75.
    float fade = Lifetime > 0 ? 1 - _age / Lifetime : 0;
    for (auto& p : _pixels) {
        QuadCommand q;
        q.position = p.position;
        q.size = {_size, _size};
        q.color = p.color;
        q.color.a *= fade;
        list.Quad(DrawSpace::World, order, std::move(q));
    }
}

}  // namespace platform
