/*
 * Checks a URL strictly, logs the request and hands it to SDL, skipping that last step in headless
 * runs.
 */
#include "platform/services/browser.h"

#include <SDL.h>

#include <string>

#include "platform/core/engine.h"

namespace platform {

bool IsOpenableUrl(std::string_view url) {
    constexpr std::string_view Scheme = "https://";
    if (url.size() <= Scheme.size() || url.size() > 2048 || url.substr(0, Scheme.size()) != Scheme) return false;
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        // The unsigned value makes bytes from 0x80 up fail the range test instead of turning
        // negative.
        if (u <= 0x20 || u >= 0x7f || c == '"' || c == '\\' || c == '`') return false;
    }
    return true;
}

bool OpenUrl(Engine& engine, std::string_view url) {
    if (!IsOpenableUrl(url)) {
        engine.GetLog().Error("OpenUrl: refused a URL that is not a plain https address");
        return false;
    }
    engine.GetLog().Event("open url " + std::string(url));
    if (engine.Config().headless) return true;
    // SDL needs a terminated string, which a string_view does not promise.
    if (SDL_OpenURL(std::string(url).c_str()) != 0) {
        engine.GetLog().Info(std::string("OpenUrl: ") + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace platform
