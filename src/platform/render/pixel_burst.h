#pragma once
// Bursts the object's sprite into its pixels: each opaque pixel flies outward from the
// sprite's centre, falls and fades. The sprite renderer is hidden while it plays.
#include <vector>

#include "platform/core/random.h"
#include "platform/render/renderer.h"

namespace platform {

class PixelBurst : public Renderer {
public:
    float Speed = 6;  // world units / s at the rim
    float Lifetime = 0.8f;
    float Gravity = 12;
    int PixelStep = 1;  // take every n-th pixel in each direction
    bool HideSprite = true;

    void Awake() override;
    void Update() override;
    // False when there is no sprite to burst.
    bool Explode();
    bool IsPlaying() const { return !_pixels.empty(); }
    int PixelCount() const { return static_cast<int>(_pixels.size()); }

    Rect WorldBounds() const override;
    void Draw(DrawList& list, const Rect& view) override;

private:
    struct Pixel {
        Vec2 position, velocity;
        Color color;
    };
    std::vector<Pixel> _pixels;
    Random _random{1};
    float _age = 0;
    float _size = 0;
};

}  // namespace platform
