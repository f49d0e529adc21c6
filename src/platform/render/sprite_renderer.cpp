#include "platform/render/sprite_renderer.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace platform {

Rect TransformedBounds(const Transform& transform, const Rect& local) { return transform.BoundsOf(local); }

bool SpriteRenderer::SetMaterial(std::string_view name) {
    if (name != DefaultMaterial && name != SilhouetteMaterial) return false;
    _material = std::string(name);
    return true;
}

Rect SpriteRenderer::WorldBounds() const {
    if (!_sprite) {
        Vec2 p = GetTransform().Position().xy();
        return {p.x, p.y, 0, 0};
    }
    const Transform& t = GetTransform();
    std::uint64_t revision = t.WorldRevision();
    if (revision != _boundsRevision) {
        if (!_localKnown) {
            _local = _sprite->LocalBounds();
            _localKnown = true;
        }
        _bounds = TransformedBounds(t, _local);
        _boundsRevision = revision;
    }
    return _bounds;
}

QuadCommand SpriteRenderer::MakeQuad() const {
    QuadCommand q;
    if (!_sprite) return q;
    const Transform& t = GetTransform();
    Vec3 scale = t.LossyScale();
    Vec2 size = _sprite->WorldSize();
    q.texture = _sprite->SourceTexture;
    q.source = _sprite->Rectangle;
    q.position = t.Position().xy();
    q.size = {size.x * std::fabs(scale.x), size.y * std::fabs(scale.y)};
    q.pivot = _sprite->Pivot;
    q.rotation = t.EulerZ();
    q.color = _color * _materialColor;
    // A negative scale mirrors the sprite about its pivot, as a flip does.
    bool mirrorX = FlipX != (scale.x < 0), mirrorY = FlipY != (scale.y < 0);
    if (mirrorX) q.pivot.x = 1 - q.pivot.x;
    if (mirrorY) q.pivot.y = 1 - q.pivot.y;
    q.flipX = mirrorX;
    q.flipY = mirrorY;
    q.silhouette = IsSilhouette();
    // Sprites laid edge to edge (a row of water surface, a stretched fill beside the next
    // volume's) must meet on screen as they do in the world, at any camera place and zoom.
    q.snapToPixels = true;
    return q;
}

void SpriteRenderer::Draw(DrawList& list, const Rect&) {
    if (!_sprite) return;
    list.Quad(DrawSpace::World, GetDrawOrder(), MakeQuad());
}

void SpriteRenderer::ForEachDrawnFrame(const Rect&, const std::function<void(Vec2, int)>& label) const {
    if (_sprite) label(GetTransform().Position().xy(), _sprite->Index);
}

}  // namespace platform
