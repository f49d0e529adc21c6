#include "content/content.h"

#include "content/scenes/scenes.h"
#include "content/templates/level_templates.h"
#include "platform/core/engine.h"

namespace game {

void RegisterContent(platform::Engine& engine) {
    RegisterScenes(engine);
    RegisterLevelTemplates(engine);
}

}  // namespace game
