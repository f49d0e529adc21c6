/*
 * Registers the light with the engine's render system on Awake.
 */
#include "platform/render/light_2d.h"

#include "platform/render/render_system.h"

namespace platform {

void Light2D::Awake() {
    RenderSystem::Of(GetEngine()).Register(*this);
}

}  // namespace platform
