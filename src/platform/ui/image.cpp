/*
 * Draws a sprite quad or a plain rectangle at the image's place on the screen.
 */
#include "platform/ui/image.h"

#include "platform/render/draw_list.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void Image::Draw(UiDrawContext& ctx) {
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    Rect r = rt->WorldRect();
    Color c = DrawColor();
    if (c.a <= 0 || r.width <= 0 || r.height <= 0) {
        // An image with nothing to show still uses up an order number, so the numbers of later
        // graphics don't depend on its visibility.
        ++ctx.order;
        return;
    }
    DrawOrder order{ctx.layer, ctx.order++, 0};
    // Flips y: on a 540-pixel-high screen, a rectangle from y 100 to 150 starts at 390 from the
    // top.
    Rect screen{r.x, ctx.screenHeight - r.yMax(), r.width, r.height};
    if (Sprite && Sprite->SourceTexture) {
        QuadCommand q;
        q.texture = Sprite->SourceTexture;
        q.source = Sprite->Rectangle;
        q.position = {screen.x, screen.y};
        q.size = {screen.width, screen.height};
        q.pivot = {0, 0};
        q.color = c;
        ctx.list.Quad(DrawSpace::Screen, order, std::move(q));
    } else {
        ctx.list.FillRect(DrawSpace::Screen, order, {screen, c});
    }
}

}  // namespace platform
