#pragma once
// A text in its rectangle: DejaVu Sans at a size in canvas units, one of nine alignments,
// a line spacing factor, and wrapping at the rectangle's width.
#include <string>
#include <vector>

#include "platform/ui/graphic.h"

namespace platform {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
public:
    std::string Font = "DejaVu Sans";  // the one font the game ships
    float FontSize = 14;
    bool Bold = false;
    TextAnchor Alignment = TextAnchor::UpperLeft;
    float LineSpacing = 1;
    bool Wrap = true;

    Text() { RaycastTarget = false; }

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

    // The height the text needs in canvas units, wrapped at the rectangle's width.
    float PreferredHeight() const;
    float PreferredWidth() const;
    void Draw(UiDrawContext& context) override;

private:
    Vec2 Measure(float wrapWidth) const;
    Vec2 Measure(const std::vector<std::string>& lines) const;
    // The text broken into drawn lines: at line feeds, and between words at the width.
    std::vector<std::string> Lines(float wrapWidth) const;
    std::string _text;
};

}  // namespace platform
