#pragma once
// What the HUD's gauges share: the colour bands of a fill fraction and the four-step
// flicker of a frame.
#include "platform/core/engine.h"
#include "platform/ui/image.h"

namespace game {

// Green above 0.9, red below 0.25, yellow below 0.5, white otherwise.
platform::Color GaugeColor(float fraction);

// The image's colour becomes color, white, color, white, 0.18 s apart.
platform::Routine FlickerImage(platform::Ref<platform::Image> image, platform::Color color);

}  // namespace game
