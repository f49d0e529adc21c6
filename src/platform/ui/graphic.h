#pragma once
// Something the UI draws in its rectangle: a colour, and whether it takes pointers (a
// graphic that does hides what lies under it from the pointer, even when transparent).
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class DrawList;
class RectTransform;

struct UiDrawContext {
    DrawList& list;
    int layer;          // the canvas's sort order
    int& order;         // increases with every graphic, so sibling order is draw order
    float screenHeight; // to turn y-up UI rectangles into y-down screen commands
    float scale;        // screen pixels per canvas unit
};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool RaycastTarget = true;

    void Awake() override;
    RectTransform* GetRectTransform() const;
    // Colour with the alpha of the canvas groups above.
    Color DrawColor() const;
    virtual void Draw(UiDrawContext& context) = 0;
};

}  // namespace platform
