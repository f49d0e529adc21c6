/*
 * Maps a fill fraction to its colour band and flickers an image.
 */
#include "game/hud/hud_tools.h"

namespace game {

using namespace platform;

Color GaugeColor(float fraction) {
    // The bounds themselves fall upward or to white: 0.25 is yellow, 0.5 and 0.9 white.
    if (fraction > 0.9f) return Color::Green();
    if (fraction < 0.25f) return Color::Red();
    if (fraction < 0.5f) return Color::Yellow();
    return Color::White();
}

Routine FlickerImage(Ref<Image> image, Color color) {
    constexpr float Step = 0.18f;
    for (int i = 0; i < 4; ++i) {
        // Looked up after each wait, since the image may be gone.
        Image* target = image.Get();
        if (!target) co_return;
        target->color = i % 2 == 0 ? color : Color::White();
        if (i < 3) co_await Wait(Step);
    }
}

}  // namespace game
