/*
 * Records the sprite's quad at intervals while emitting, then draws the stored quads as a fading
 * trail. LateUpdate adds copies at the back of the queue and drops the oldest from the front, and
 * Draw relies on that order for its fade.
 */
#include "platform/render/sprite_trail.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/render/sprite_renderer.h"

namespace platform {

void SpriteTrail::SetEmitting(bool on) {
    _emitting = on;
    // A full interval is already counted, so the next LateUpdate takes a copy at once.
    _since = Interval;
    if (!on) _copies.clear();
}

void SpriteTrail::LateUpdate() {
    if (!_emitting) return;
    _since += GetTime().DeltaTime();
    if (_since < Interval) return;
    // Reset before the sprite check, so an object without a sprite waits a whole interval before
    // the next try.
    _since = 0;
    auto* sprite = GetComponent<SpriteRenderer>();
    if (!sprite || !sprite->GetSprite()) return;
    _copies.push_back(sprite->MakeQuad());
    while (static_cast<int>(_copies.size()) > std::max(Length, 0)) _copies.pop_front();
}

Rect SpriteTrail::WorldBounds() const {
    Vec2 o = GetTransform().Position().xy();
    Rect r{o.x, o.y, 0, 0};
    for (auto& q : _copies) {
        float reach = std::max(q.size.x, q.size.y);
        float minX = std::min(r.x, q.position.x - reach), minY = std::min(r.y, q.position.y - reach);
        float maxX = std::max(r.xMax(), q.position.x + reach),
              maxY = std::max(r.yMax(), q.position.y + reach);
        r = {minX, minY, maxX - minX, maxY - minY};
    }
    return r;
}

void SpriteTrail::Draw(DrawList& list, const Rect&) {
    DrawOrder order = GetDrawOrder();
    order.z += 0.01f;  // just behind the sprite itself
    int n = static_cast<int>(_copies.size());
    for (int i = 0; i < n; ++i) {
        QuadCommand q = _copies[static_cast<std::size_t>(i)];
        Color c = q.color * TrailColor;
        // Oldest is faintest: with 6 copies the factors run from 1/7 to 6/7.
        c.a *= float(i + 1) / float(n + 1);
        q.color = c;
        list.Quad(DrawSpace::World, order, std::move(q));
    }
}

}  // namespace platform
