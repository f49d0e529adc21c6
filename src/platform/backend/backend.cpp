#include "platform/backend/backend.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

int Backend::AddEventHandler(EventHandler handler) {
    int id = _nextHandler++;
    _handlers.emplace_back(id, std::move(handler));
    return id;
}

void Backend::RemoveEventHandler(int id) {
    std::erase_if(_handlers, [id](const auto& h) { return h.first == id; });
}

void Backend::Dispatch(const SDL_Event& event) {
    if (event.type == SDL_QUIT) _quit = true;
    auto handlers = _handlers;
    for (auto& [id, h] : handlers) h(event);
}

}  // namespace platform
