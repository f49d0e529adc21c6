#include "platform/ui/text.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/draw_list.h"
#include "platform/render/render_system.h"
#include "platform/ui/rect_transform.h"

namespace platform {

Vec2 Text::Measure(float wrapWidth) const {
    if (_text.empty() || FontSize <= 0) return {};
    auto& rs = RenderSystem::Of(GetEngine());
    Vec2 one = rs.MeasureText("Ag", FontSize, Bold, 0);
    Vec2 all = rs.MeasureText(_text, FontSize, Bold, wrapWidth);
    if (one.y <= 0) return all;
    // Line spacing stretches the gaps between lines, not the first line.
    float lines = std::max(1.0f, std::round(all.y / one.y));
    return {all.x, one.y * (1 + (lines - 1) * LineSpacing)};
}

float Text::PreferredHeight() const {
    RectTransform* rt = GetRectTransform();
    return Measure(Wrap && rt ? std::max(0.0f, rt->Size().x) : 0).y;
}

float Text::PreferredWidth() const { return Measure(0).x; }

void Text::Draw(UiDrawContext& ctx) {
    RectTransform* rt = GetRectTransform();
    Color c = DrawColor();
    if (!rt || _text.empty() || c.a <= 0) {
        ++ctx.order;
        return;
    }
    Rect r = rt->WorldRect();
    float wrap = Wrap ? rt->Size().x : 0;
    Vec2 size = Measure(wrap) * ctx.scale;
    int column = static_cast<int>(Alignment) % 3;
    int row = static_cast<int>(Alignment) / 3;
    float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - size.x) / 2 : r.xMax() - size.x;
    float top = row == 0 ? r.yMax() : row == 1 ? r.y + (r.height + size.y) / 2 : r.y + size.y;
    TextCommand t;
    t.text = _text;
    t.position = {x, ctx.screenHeight - top};
    t.pixelSize = FontSize * ctx.scale;
    t.color = c;
    t.bold = Bold;
    t.wrapWidth = wrap * ctx.scale;
    ctx.list.Text(DrawSpace::Screen, {ctx.layer, ctx.order++, 0}, std::move(t));
}

}  // namespace platform
