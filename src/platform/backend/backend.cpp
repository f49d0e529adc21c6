/*
 * Starts and stops SDL's video and event subsystems for the derived backends and hands each polled
 * event to the registered handlers, noting a quit request on the way.
 */
#include "platform/backend/backend.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

Backend::~Backend() {
    if (!_sdlUp) return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

bool Backend::StartSdl() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        _error = SDL_GetError();
        return false;
    }
    _sdlUp = true;
    return true;
}

void Backend::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Dispatch(e);
}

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
    // Walks a copy, since a handler may add or remove handlers; one removed meanwhile still gets
    // this event.
    auto handlers = _handlers;
    for (auto& [id, h] : handlers) h(event);
}

}  // namespace platform
