/*
 * Breaks a string into lines, measures them and queues one text command for each line that isn't
 * empty. Lines does the breaking for both the preferred sizes and Draw, so layout and picture
 * agree on the breaks. Measuring is in canvas units; Draw multiplies by the context's scale to get
 * pixels.
 */
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/draw_list.h"
#include "platform/render/render_system.h"
#include "platform/ui/rect_transform.h"

namespace platform {

std::vector<std::string> Text::Lines(float wrapWidth) const {
    std::vector<std::string> lines;
    auto& rs = RenderSystem::Of(GetEngine());
    std::size_t pos = 0;
    while (pos <= _text.size()) {
        std::size_t nl = _text.find('\n', pos);
        std::string paragraph = _text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        // Going one past the end stops the loop, while a text ending in a line feed still gets a
        // last, empty line.
        pos = nl == std::string::npos ? _text.size() + 1 : nl + 1;
        if (wrapWidth <= 0) {
            lines.push_back(paragraph);
            continue;
        }
        // Greedy by words; a word wider than the box stands on its own line.
        std::string line;
        std::size_t i = 0;
        while (i < paragraph.size()) {
            std::size_t space = paragraph.find(' ', i);
            std::string word = paragraph.substr(i, space == std::string::npos ? std::string::npos : space - i);
            i = space == std::string::npos ? paragraph.size() : space + 1;
            std::string candidate = line.empty() ? word : line + " " + word;
            // An empty line takes its word whatever the width, so each pass uses up a word and an
            // overlong one can't stall the loop.
            if (!line.empty() && rs.MeasureText(candidate, FontSize, Bold, 0).x > wrapWidth) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
        }
        lines.push_back(line);
    }
    return lines;
}

Vec2 Text::Measure(float wrapWidth) const {
    if (_text.empty() || FontSize <= 0) return {};
    return Measure(Lines(wrapWidth));
}

Vec2 Text::Measure(const std::vector<std::string>& lines) const {
    auto& rs = RenderSystem::Of(GetEngine());
    // A fixed sample gives each line the same height, whatever letters it holds.
    float lineHeight = rs.MeasureText("Ag", FontSize, Bold, 0).y;
    float width = 0;
    for (auto& l : lines) width = std::max(width, rs.MeasureText(l, FontSize, Bold, 0).x);
    // Line spacing stretches the steps between lines, not the first line.
    float n = static_cast<float>(lines.size());
    return {width, lineHeight * (1 + (n - 1) * LineSpacing)};
}

float Text::PreferredHeight() const {
    RectTransform* rt = GetRectTransform();
    // A width of zero means no wrapping to Lines, so a rectangle without width is measured
    // unwrapped.
    return Measure(Wrap && rt ? std::max(0.0f, rt->Size().x) : 0).y;
}

float Text::PreferredWidth() const { return Measure(0).x; }

void Text::Draw(UiDrawContext& ctx) {
    RectTransform* rt = GetRectTransform();
    Color c = DrawColor();
    if (!rt || _text.empty() || c.a <= 0) {
        // The order number is used up even when nothing is drawn.
        ++ctx.order;
        return;
    }
    Rect r = rt->WorldRect();
    float wrap = Wrap ? rt->Size().x : 0;
    auto lines = Lines(wrap);
    Vec2 size = Measure(lines) * ctx.scale;
    // This relies on the enum's order, three columns to a row: MiddleRight is 5, so column 2 and
    // row 1.
    int column = static_cast<int>(Alignment) % 3;
    int row = static_cast<int>(Alignment) / 3;
    float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - size.x) / 2 : r.xMax() - size.x;
    float top = row == 0 ? r.yMax() : row == 1 ? r.y + (r.height + size.y) / 2 : r.y + size.y;
    float step = RenderSystem::Of(GetEngine()).MeasureText("Ag", FontSize, Bold, 0).y * LineSpacing * ctx.scale;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        TextCommand t;
        t.text = lines[i];
        // Rectangles have y up and text commands y down. With a screen 540 high, top at 500 and a
        // step of 20, lines start at 40, 60 and 80; skipped empty lines still count in i.
        t.position = {x, ctx.screenHeight - top + step * static_cast<float>(i)};
        // The x above fits the widest line; centred and right-aligned lines are each placed by
        // their own width.
        if (column != 0) {
            float w = RenderSystem::Of(GetEngine()).MeasureText(lines[i], FontSize, Bold, 0).x * ctx.scale;
            t.position.x = column == 1 ? r.x + (r.width - w) / 2 : r.xMax() - w;
        }
        t.pixelSize = FontSize * ctx.scale;
        t.color = c;
        t.bold = Bold;
        ctx.list.Text(DrawSpace::Screen, {ctx.layer, ctx.order, 0}, std::move(t));
    }
    ++ctx.order;
}

}  // namespace platform
