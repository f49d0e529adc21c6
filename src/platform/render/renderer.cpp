/*
 * Puts a scene renderer on the render system's list in Awake, takes it off in OnDestroy, and
 * builds its sort key from layer, order and the object's z.
 */
#include "platform/render/renderer.h"

#include "platform/core/engine.h"
#include "platform/render/render_system.h"
#include "platform/render/sorting_layers.h"

namespace platform {

void Renderer::Awake() {
    RenderSystem::Of(GetEngine()).Register(*this);
}

void Renderer::OnDestroy() {
    // Without the service there is no list to leave.
    if (auto* rs = GetEngine().FindService<RenderSystem>()) rs->Unregister(*this);
}

void Renderer::SetSortingLayerName(std::string_view name) {
    _sortingLayerName = std::string(name);
    _sortingLayer = SortingLayers::Index(name);
}

DrawOrder Renderer::GetDrawOrder() const {
    return {_sortingLayer, _sortingOrder, GetTransform().Position().z};
}

}  // namespace platform
