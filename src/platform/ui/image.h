#pragma once
// A sprite, or a plain colour, filling its rectangle. The sprite's colour is multiplied by
// `color` (and the alpha of the canvas groups above).
#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"

namespace platform {

class Image : public Graphic {
public:
    SpritePtr Sprite;  // none: a solid rectangle in `color`

    void Draw(UiDrawContext& context) override;
};

}  // namespace platform
