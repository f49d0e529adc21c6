/*
 * Creates a bubble object over a target and draws it through a render callback that lives from
 * OnEnable to OnDisable. LateUpdate keeps the object at the target's position plus the offset,
 * while the callback measures the text and works out the box anew at each draw. Near the view's
 * edge only the drawn box and text are shifted, not the object itself.
 */
#include "platform/ui/speech_bubble.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/draw_list.h"
#include "platform/render/render_system.h"
#include "platform/render/sorting_layers.h"

namespace platform {

Ref<SpeechBubble> SpeechBubble::Show(Engine& engine, Object& target, std::string text, int type, float seconds,
                                     Color color, Vec2 offset) {
    for (SpeechBubble* old : engine.FindObjectsOfType<SpeechBubble>())
        if (old->_target.Get() == &target) engine.Destroy(old->GetObject());
    Object& o = engine.CreateObject("Speech Bubble");
    auto& bubble = o.AddComponent<SpeechBubble>();
    bubble.Text = std::move(text);
    bubble.Type = type;
    bubble.BubbleColor = color;
    bubble.Offset = offset;
    bubble._target = Ref<Object>(target);
    o.GetTransform().SetPosition(target.GetTransform().Position() + Vec3(offset));
    engine.GetLog().Event("speech '" + bubble.Text + "' over " + target.Name());
    // The lifetime is a delayed destroy set up here; zero or negative seconds give no delay.
    engine.Destroy(o, seconds > 0 ? seconds : 0);
    return Ref<SpeechBubble>(bubble);
}

namespace {

// How far a bubble that the view's edge cuts moves to be whole on the screen. A bubble wholly
// off the screen stays where its speaker is; one wider or taller than the view is centred.
float IntoSpan(float lo, float hi, float viewLo, float viewHi) {
    // In a view from 0 to 10, a box from 9 to 12 moves by -2 to end at 10, and one from 1 to 13
    // moves by 5 - 7 = -2, to lie evenly from -1 to 11.
    if (hi - lo > viewHi - viewLo) return (viewLo + viewHi) / 2 - (lo + hi) / 2;
    if (lo < viewLo) return viewLo - lo;
    if (hi > viewHi) return viewHi - hi;
    return 0;
}

Vec2 OntoView(const Rect& box, const Rect& view) {
    if (view.width <= 0 || view.height <= 0 || !box.Overlaps(view)) return {};
    return {IntoSpan(box.x, box.xMax(), view.x, view.xMax()), IntoSpan(box.y, box.yMax(), view.y, view.yMax())};
}

}  // namespace

void SpeechBubble::OnEnable() {
    // The callback captures this, so OnDisable must remove it. It reads the fields when it draws,
    // so changes made after enabling still show.
    _drawCallback = RenderSystem::Of(GetEngine()).AddDrawCallback([this](DrawList& list) {
        auto& rs = RenderSystem::Of(GetEngine());
        Vec2 size = rs.MeasureText(Text, LineHeight, false, 0);
        Vec3 p = GetTransform().Position();
        float pad = LineHeight * 0.3f;
        // The object's position is the bottom centre of the text, and the padding goes around it
        // on all four sides.
        Rect box{p.x - size.x / 2 - pad, p.y - pad, size.x + 2 * pad, size.y + 2 * pad};
        const Vec2 shift = OntoView(box, rs.ViewRect());
        box.x += shift.x;
        box.y += shift.y;
        int layer = SortingLayers::Index("Overlay");
        list.FillRect(DrawSpace::World, {layer, 0, 0}, {box, BubbleColor});
        TextCommand t;
        t.text = Text;
        t.position = {p.x - size.x / 2 + shift.x, p.y + size.y + shift.y};
        t.pixelSize = LineHeight;
        t.color = TextColor;
        list.Text(DrawSpace::World, {layer, 1, 0}, std::move(t));
    });
}

void SpeechBubble::OnDisable() {
    if (auto* rs = GetEngine().FindService<RenderSystem>()) rs->RemoveDrawCallback(_drawCallback);
    _drawCallback = 0;
}

void SpeechBubble::LateUpdate() {
    Object* target = _target.Get();
    // A target already marked for destruction counts as gone, so the bubble doesn't follow it any
    // further.
    if (!target || target->IsPendingDestroy()) {
        GetEngine().Destroy(GetObject());
        return;
    }
    GetTransform().SetPosition(target->GetTransform().Position() + Vec3(Offset));
}

}  // namespace platform
