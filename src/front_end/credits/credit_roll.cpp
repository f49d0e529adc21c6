/*
 * Play splits the mark-up into lines and resets the clock; Update advances the clock, brings in at
 * most one line per frame once it is due, and moves all items up. ShowNextLine copies templates
 * into children of this object and places them just below the panel, and Scroll destroys them
 * above it. Both share visibleComponents, whose leftovers Stop destroys. Positions are measured
 * from the panel's centre. Running out of lines does not end the roll: it counts as playing until
 * Stop.
 */
#include "front_end/credits/credit_roll.h"

#include <algorithm>

#include "front_end/credits/credit_markup.h"

namespace game {

using namespace platform;

namespace {

bool IsLeft(TextAnchor a) { return a == TextAnchor::UpperLeft || a == TextAnchor::MiddleLeft || a == TextAnchor::LowerLeft; }
bool IsRight(TextAnchor a) {
    return a == TextAnchor::UpperRight || a == TextAnchor::MiddleRight || a == TextAnchor::LowerRight;
}

// The copy hangs from the roll panel's centre, with the template's size, pivot and scale.
RectTransform& CopyRect(Object& copy, const Object& original) {
    // The anchors are not copied, so the template's resolved Size() is stored rather than its own
    // SizeDelta.
    auto& rect = copy.AddComponent<RectTransform>();
    if (const auto* from = original.GetComponent<RectTransform>()) {
        rect.Pivot = from->Pivot;
        rect.SizeDelta = from->Size();
        rect.SetScale(from->Scale());
    }
    return rect;
}

}  // namespace

Object* CreditRoll::VisibleComponent::Object() const {
    if (auto* t = text.Get()) return &t->GetObject();
    if (auto* i = image.Get()) return &i->GetObject();
    return nullptr;
}

RectTransform* CreditRoll::VisibleComponent::Rect() const {
    // Inside this struct Object names the method, so the type has to be written with its
    // namespace.
    platform::Object* o = Object();
    return o ? o->GetComponent<RectTransform>() : nullptr;
}

// A text is measured by its content, because its rectangle keeps the template's size whatever the
// text says.
float CreditRoll::VisibleComponent::Height() const {
    if (auto* t = text.Get()) return t->PreferredHeight();
    if (auto* r = Rect()) return r->Size().y;
    return 0;
}

void CreditRoll::Awake() {
    // Templates serve only as sources for copies, so they are hidden here; Place activates each
    // copy.
    for (auto& pair : textTemplates)
        if (Text* t = pair.text.Get()) t->GetObject().SetActive(false);
    for (auto& pair : imageTemplates)
        if (Image* i = pair.image.Get()) i->GetObject().SetActive(false);
    rectTransform = GetObject().GetComponent<RectTransform>();
}

void CreditRoll::Play() {
    // Clears away the items of an earlier run, so Play can also restart a roll that is under way.
    Stop();
    currentText = textTemplates.empty() ? Ref<Text>() : textTemplates.front().text;
    creditLines = CreditMarkup::SplitLines(credits);
    currentLineIndex = 0;
    _playing = true;
    _paused = false;
    _playTime = 0;
    // Zero makes the first line due on the next Update that is not paused.
    nextShowTime = 0;
}

void CreditRoll::Stop() {
    _playing = false;
    _paused = false;
    for (auto& item : visibleComponents)
        if (platform::Object* o = item.Object()) GetEngine().Destroy(*o);
    visibleComponents.clear();
}

void CreditRoll::Pause() {
    // While paused, Update returns before it advances _playTime, so nextShowTime stays valid and
    // the spacing of lines survives the pause.
    if (_playing) _paused = true;
}

void CreditRoll::Resume() {
    if (_playing) _paused = false;
}

Text* CreditRoll::getTextTemplate(std::string_view name) const {
    for (const auto& pair : textTemplates)
        if (pair.name == name) return pair.text.Get();
    return nullptr;
}

Image* CreditRoll::getImageTemplate(std::string_view name) const {
    for (const auto& pair : imageTemplates)
        if (pair.name == name) return pair.image.Get();
    return nullptr;
}

void CreditRoll::Update() {
    if (!_playing || _paused) return;
    const float dt = GetTime().DeltaTime();
    _playTime += dt;
    // A stopped roll (speed 0) takes no new line: its spacing in time would be endless.
    if (nextShowTime <= _playTime && currentLineIndex < static_cast<int>(creditLines.size()) && scrollSpeed > 0)
        ShowNextLine();
    // Runs after ShowNextLine, so a new line already moves in the frame it arrives.
    Scroll(scrollSpeed * dt);
}

float CreditRoll::EmptyLineHeight() const {
    const Text* style = currentText.Get();
    return style ? style->PreferredHeight() + style->LineSpacing : 0;
}

void CreditRoll::ShowNextLine() {
    const std::string& line = creditLines[static_cast<std::size_t>(currentLineIndex)];
    float h = 0;
    if (!line.empty()) {
        CreditMarkupLine parsed = CreditMarkup::ParseLine(line);
        for (const std::string& problem : parsed.problems)
            GetLog().Info("Credits line " + std::to_string(currentLineIndex + 1) + ": " + problem + ", left out");
        const Vec2 panel = rectTransform ? rectTransform->Size() : Vec2{};
        const float W = panel.x, H = panel.y, c = static_cast<float>(parsed.columns);
        // With a panel 600 wide and 3 columns, the centres lie at -200, 0 and 200. The index
        // counts the line's texts and, separately, its pictures, so each kind fills the columns
        // from the left.
        auto columnCentre = [&](int k) { return W / c * (static_cast<float>(k) + 0.5f) - W / 2; };
        std::vector<VisibleComponent> texts, images;
        for (const CreditMarkupItem& item : parsed.items) {
            switch (item.kind) {
            case CreditMarkupItem::Kind::Style:
                // A style lasts beyond its line, until another style tag or Play replaces it.
                if (Text* style = getTextTemplate(item.value)) currentText = *style;
                else GetLog().Info("Credits: no text style \"" + item.value + "\"; the style stays");
                break;
            case CreditMarkupItem::Kind::Event:
                // Handlers run before any item of this line is placed and before the line index
                // moves on.
                eventCallback.Invoke(item.value);
                break;
            case CreditMarkupItem::Kind::Image:
                if (const Image* picture = getImageTemplate(item.value)) images.push_back({{}, CopyImage(*picture)});
                else GetLog().Info("Credits: no picture \"" + item.value + "\"");
                break;
            case CreditMarkupItem::Kind::Text:
                if (const Text* style = currentText.Get()) texts.push_back({CopyText(*style, item.value), {}});
                break;
            }
        }
        for (std::size_t k = 0; k < texts.size(); ++k) {
            const Text& text = *texts[k].text.Get();
            float x = columnCentre(static_cast<int>(k));
            // With columns 200 wide and a columnSpace of 20, the shift is 80: around a centre of
            // -200 a left-aligned text goes to -280, 20 inside the column's edge at -300, and a
            // right-aligned one to -120.
            if (IsLeft(text.Alignment)) x -= W / (2 * c) - columnSpace;
            if (IsRight(text.Alignment)) x += W / (2 * c) - columnSpace;
            // Puts a centred item just out of sight: in a panel 400 high a text of 40 starts at
            // -220, its top on the panel's lower edge at -200.
            Place(texts[k], x, -(text.PreferredHeight() + H) / 2);
            h = std::max(h, text.PreferredHeight() + text.LineSpacing);
        }
        for (std::size_t k = 0; k < images.size(); ++k) {
            const float height = images[k].Height();
            Place(images[k], columnCentre(static_cast<int>(k)), -(height + H) / 2);
            h = std::max(h, height);
        }
        visibleComponents.insert(visibleComponents.end(), texts.begin(), texts.end());
        visibleComponents.insert(visibleComponents.end(), images.begin(), images.end());
    }
    // Reached by empty lines and by lines that produced nothing to show, such as one with only an
    // event tag; they leave a gap of one line in the current style.
    if (h == 0) h = EmptyLineHeight();
    ++currentLineIndex;
    nextShowTime = _playTime + h / scrollSpeed;
}

// The template's fields are carried over one by one, so a further Text property that styles should
// pass on has to be added here.
Text& CreditRoll::CopyText(const Text& style, std::string text) {
    Object& copy = GetEngine().CreateObject(style.GetObject().Name(), &GetObject());
    CopyRect(copy, style.GetObject());
    auto& t = copy.AddComponent<Text>();
    t.Font = style.Font;
    t.FontSize = style.FontSize;
    t.Bold = style.Bold;
    t.Alignment = style.Alignment;
    t.LineSpacing = style.LineSpacing;
    t.Wrap = style.Wrap;
    t.color = style.color;
    t.RaycastTarget = style.RaycastTarget;
    t.SetText(std::move(text));
    return t;
}

Image& CreditRoll::CopyImage(const Image& picture) {
    Object& copy = GetEngine().CreateObject(picture.GetObject().Name(), &GetObject());
    // The picture's size comes from the template's rectangle, which is also what Height() reads
    // for images.
    CopyRect(copy, picture.GetObject());
    auto& i = copy.AddComponent<Image>();
    i.Sprite = picture.Sprite;
    i.color = picture.color;
    i.RaycastTarget = picture.RaycastTarget;
    return i;
}

void CreditRoll::Place(const VisibleComponent& item, float x, float y) {
    if (RectTransform* rect = item.Rect()) rect->AnchoredPosition = {x, y};
    if (platform::Object* o = item.Object()) o->SetActive(true);
}

void CreditRoll::Scroll(float distance) {
    const float H = rectTransform ? rectTransform->Size().y : 0;
    // The predicate also moves the items. That works because std::erase_if applies it exactly once
    // to each element.
    std::erase_if(visibleComponents, [&](const VisibleComponent& item) {
        RectTransform* rect = item.Rect();
        // The object behind this entry is gone, so only the entry is dropped.
        if (!rect) return true;
        rect->AnchoredPosition.y += distance;
        // The mirror image of the starting place: in a panel 400 high an item of 40 leaves at 220,
        // after travelling 440 units.
        if (rect->AnchoredPosition.y < (item.Height() + H) / 2) return false;
        GetEngine().Destroy(*item.Object());
        return true;
    });
}

}  // namespace game
