/*
 * Remembers the cursor setting, passing it to SDL only when video is running.
 */
#include "platform/services/app.h"

#include <SDL.h>

namespace platform {

void App::SetCursorVisible(bool visible) {
    _cursorVisible = visible;
    if (!_engine.Config().headless && SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace platform
