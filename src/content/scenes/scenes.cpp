/*
 * Binds scene names to the functions that build them: the sandboxes and the controller arena
 * directly, the others through the world, front end and story registrars.
 */
#include "content/scenes/scenes.h"
#include "content/scenes/front_end_scenes.h"
#include "content/scenes/story_scenes.h"
#include "content/scenes/world_scenes.h"

#include "platform/core/engine.h"

namespace game {

void RegisterScenes(platform::Engine& engine) {
    engine.RegisterScene("Sandbox", BuildSandbox);
    engine.RegisterScene("SandboxNext", BuildSandboxNext);
    engine.RegisterScene("ControllerArena", BuildControllerArenaScene);
    RegisterWorldScenes(engine);
    RegisterFrontEndScenes(engine);
    RegisterStoryScenes(engine);
}

}  // namespace game
