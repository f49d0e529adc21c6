#include "content/content.h"

#include "content/scenes/scenes.h"
#include "platform/core/engine.h"

namespace game {

void RegisterContent(platform::Engine& engine) { RegisterScenes(engine); }

}  // namespace game
