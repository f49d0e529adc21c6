#pragma once
// A picture (a texture or part of one) or a plain colour filling its rectangle.
#include <memory>

#include "platform/core/math.h"
#include "platform/ui/graphic.h"

namespace platform {

class Texture;

class Image : public Graphic {
public:
    std::shared_ptr<const Texture> Sprite;  // none: a solid rectangle in `color`
    Rect SpriteRect{};                      // pixels of the texture; empty: all of it

    void Draw(UiDrawContext& context) override;
};

}  // namespace platform
