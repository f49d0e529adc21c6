#pragma once
// The root of a UI tree, laid out in a reference resolution and scaled to the screen:
// the scale blends the width and height ratios (in log space) by MatchWidthOrHeight.
// Canvases draw in ascending SortOrder; inside one, sibling order is draw order.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class Canvas : public Component {
public:
    Vec2 ReferenceResolution{960, 540};
    float MatchWidthOrHeight = 0.5f;  // 0: match width, 1: match height
    int SortOrder = 0;

    void Awake() override;
    void OnDestroy() override;

    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // The screen in canvas units.
    Vec2 Size() const;
    Vec2 ScreenSize() const;
};

}  // namespace platform
