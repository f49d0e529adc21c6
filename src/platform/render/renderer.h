#pragma once
// Base of everything the render system draws from the scene (sprites, tile maps, meshes,
// particles). Carries the sort key and the visibility state: a renderer is visible while it
// is enabled, its object is active and its bounds meet the main camera's view; the render
// phase reports each change to the enabled components of its object (OnBecameVisible /
// OnBecameInvisible), starting in the first frame after it was created.
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/draw_list.h"

namespace platform {

class Renderer : public Component {
public:
    // Subclasses that override Awake call it. OnDestroy is final: it takes the renderer off
    // the render system's list, which holds plain pointers.
    void Awake() override;
    void OnDestroy() final;

    const std::string& SortingLayerName() const { return _sortingLayerName; }
    void SetSortingLayerName(std::string_view name);
    int SortingLayerIndex() const { return _sortingLayer; }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    DrawOrder GetDrawOrder() const;

    bool IsVisible() const { return _visible; }
    // World-space bounds; a zero-sized rect at the object's position when there is nothing.
    virtual Rect WorldBounds() const = 0;
    // Queue this frame's commands; `view` is the main camera's view rectangle.
    virtual void Draw(DrawList& list, const Rect& view) = 0;
    // For the debug drawing: where each sprite it draws in `view` sits, with its frame number.
    virtual void ForEachDrawnFrame(const Rect&, const std::function<void(Vec2 at, int frame)>&) const {}

protected:
    // Bounds of a cloud of moving points (particles, pixels) and the object's own place,
    // padded by the points' size.
    template <class Points>
    Rect CloudBounds(const Points& points, float pad) const {
        Vec2 o = GetTransform().Position().xy();
        float minX = o.x, minY = o.y, maxX = o.x, maxY = o.y;
        for (auto& p : points) {
            minX = std::min(minX, p.position.x);
            minY = std::min(minY, p.position.y);
            maxX = std::max(maxX, p.position.x);
            maxY = std::max(maxY, p.position.y);
        }
        return {minX - pad, minY - pad, maxX - minX + 2 * pad, maxY - minY + 2 * pad};
    }

private:
    friend class RenderSystem;
    std::string _sortingLayerName = "Default";
    int _sortingLayer = 0;
    int _sortingOrder = 0;
    bool _visible = false;
    bool _registered = false;
    std::size_t _slot = 0;  // in the render system's list
};

}  // namespace platform
