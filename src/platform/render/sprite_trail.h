#pragma once
// Fading copies of the object's sprite along its recent path, while switched on.
#include <deque>

#include "platform/render/renderer.h"

namespace platform {

class SpriteTrail : public Renderer {
public:
    int Length = 6;          // copies kept
    float Interval = 0.05f;  // seconds between copies
    Color TrailColor = {1, 1, 1, 0.5f};

    void SetEmitting(bool on);
    bool IsEmitting() const { return _emitting; }
    int CopyCount() const { return static_cast<int>(_copies.size()); }

    void LateUpdate() override;
    Rect WorldBounds() const override;
    void Draw(DrawList& list, const Rect& view) override;

private:
    std::deque<QuadCommand> _copies;
    float _since = 0;
    bool _emitting = false;
};

}  // namespace platform
