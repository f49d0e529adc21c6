/*
 * Turns the frame's pointer and text events into calls on widgets, and draws the canvases from a
 * render callback. A press fixes which components get the rest of that pointer's gesture, and the
 * state kept for each pointer carries them from Down through Move to Up. Raycast and BuildDrawList
 * walk the same root canvases in the same object order, so what is drawn last is hit first. Widget
 * code may destroy objects or change the selection, so references are read again between calls.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <exception>

#include "platform/core/object.h"
#include "platform/input/input_manager.h"
#include "platform/render/draw_list.h"
#include "platform/render/render_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace platform {

namespace {
// PointerHandler isn't a Component, so this is a cast across to the other base; it gives null for
// components that take no pointers.
PointerHandler* AsHandler(Component* c) { return c ? dynamic_cast<PointerHandler*>(c) : nullptr; }

bool Usable(const Component& c) { return c.IsActiveAndEnabled() && !c.GetObject().IsPendingDestroy(); }
}  // namespace

UiSystem::UiSystem(Engine& engine) : _engine(engine) {
    // Both exist before any frame loop can be running over the services.
    engine.Service<InputManager>();
    _drawCallback = RenderSystem::Of(engine).AddDrawCallback([this](DrawList& list) { BuildDrawList(list); });
}

UiSystem::~UiSystem() {
    // The callback captures this, so it must not outlive the service.
    if (auto* rs = _engine.FindService<RenderSystem>()) rs->RemoveDrawCallback(_drawCallback);
}

Vec2 UiSystem::ScreenSize() const {
    if (auto* rs = _engine.FindService<RenderSystem>()) return rs->ScreenSize();
    return {960, 540};
}

template <class F>
void UiSystem::Guard(const char* what, F&& call) {
    // An exception from a widget is logged and goes no further, so the remaining events and the
    // pointer's state are still handled.
    try {
        call();
    } catch (const std::exception& e) {
        _engine.GetLog().Error(std::string("UI ") + what + " failed: " + e.what());
    } catch (...) {
        _engine.GetLog().Error(std::string("UI ") + what + " failed");
    }
}

void UiSystem::AddCanvas(Canvas& canvas) {
    auto at = std::upper_bound(_canvases.begin(), _canvases.end(), &canvas, [](Canvas* a, Canvas* b) {
        return a->CreationIndex() < b->CreationIndex();
    });
    // The search lands just past an equal creation index, so a canvas already listed is right
    // before that place and isn't added twice.
    if (at != _canvases.begin() && *(at - 1) == &canvas) return;
    _canvases.insert(at, &canvas);
}

// The list holds plain pointers, so a canvas must be taken out before it is destroyed.
void UiSystem::RemoveCanvas(Canvas& canvas) { std::erase(_canvases, &canvas); }

std::vector<Canvas*> UiSystem::RootCanvases() const {
    std::vector<Canvas*> roots;
    for (Canvas* c : _canvases) {
        const Object& o = c->GetObject();
        if (!c->Enabled() || !o.ActiveInHierarchy() || o.IsPendingDestroy()) continue;
        Object* parent = c->GetObject().Parent();
        // A nested canvas is reached by the walk from its outer one; listing it as well would draw
        // and hit it twice.
        if (parent && parent->GetComponentInParent<Canvas>()) continue;
        roots.push_back(c);
    }
    // The stable sort leaves canvases of equal SortOrder in creation order.
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->SortOrder < b->SortOrder; });
    return roots;
}

std::vector<Graphic*> UiSystem::Raycast(Vec2 point) const {
    std::vector<Graphic*> out;
    auto roots = RootCanvases();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        std::vector<Graphic*> hits;
        (*it)->GetObject().Visit(false, [&](const Object& o) {
            if (o.IsPendingDestroy() || !CanvasGroup::BlocksRaycastsOf(o)) return true;
            for (Graphic* g : o.GetComponents<Graphic>()) {
                if (!g->Enabled() || !g->RaycastTarget) continue;
                RectTransform* rt = g->GetRectTransform();
                if (rt && rt->ContainsScreenPoint(point)) hits.push_back(g);
            }
            return true;
        });
        // Hits are gathered in draw order and reversed here: graphics A then B come out as B, A.
        out.insert(out.end(), hits.rbegin(), hits.rend());
    }
    return out;
}

Component* UiSystem::HandlerAt(Vec2 point, bool wantsDrag) const {
    auto hits = Raycast(point);
    if (hits.empty()) return nullptr;
    // Only the topmost graphic counts; its object or the nearest parent handles the event.
    for (Object* o = &hits.front()->GetObject(); o; o = o->Parent())
        for (auto& c : o->Components()) {
            PointerHandler* h = AsHandler(c.get());
            if (h && Usable(*c) && (!wantsDrag || h->HandlesDrag())) return c.get();
        }
    return nullptr;
}

// The reference is good only until the list grows or is cleared, so it is fetched anew for each
// event.
UiSystem::PointerState& UiSystem::StateOf(int pointerId) {
    for (auto& s : _pointers)
        if (s.id == pointerId) return s;
    _pointers.push_back({});
    _pointers.back().id = pointerId;
    return _pointers.back();
}

void UiSystem::Select(Selectable* selectable) {
    Selectable* old = _selected.Get();
    if (old == selectable) return;
    // Set before the callbacks, so Selected already gives the new widget during OnDeselect. That
    // callback may select something else, hence the check before OnSelect.
    _selected = Ref<Selectable>(selectable);
    if (old) Guard("deselect", [&] { old->OnDeselect(); });
    if (selectable && _selected.Get() == selectable) Guard("select", [&] { selectable->OnSelect(); });
}

void UiSystem::Down(PointerState& s, Vec2 p) {
    s.pressed = true;
    s.dragging = false;
    s.eligibleForClick = true;
    s.pressPosition = s.lastPosition = p;
    Component* press = HandlerAt(p, false);
    Component* drag = HandlerAt(p, true);
    s.press = Ref<Component>(press);
    s.drag = Ref<Component>(drag);
    auto* selectable = dynamic_cast<Selectable*>(press);
    // Pressing empty space or a widget that can't be used clears the selection.
    Select(selectable && selectable->IsInteractable() ? selectable : nullptr);
    PointerEventData e{s.id, p, p, {}};
    if (PointerHandler* h = AsHandler(s.press.Get())) Guard("pointer down", [&] { h->OnPointerDown(e); });
}

void UiSystem::Move(PointerState& s, Vec2 p) {
    // The delta needs the previous position, so the event is built before lastPosition changes.
    PointerEventData e{s.id, p, s.pressPosition, p - s.lastPosition};
    s.lastPosition = p;
    if (!s.pressed) return;
    PointerHandler* drag = AsHandler(s.drag.Get());
    // With a threshold of 5, a press at (100, 100) becomes a drag at (103, 104), which is exactly
    // 5 away. Without a drag handler the press can still end as a click, however far it went.
    if (!s.dragging && drag && (p - s.pressPosition).Length() >= DragThreshold) {
        s.dragging = true;
        s.eligibleForClick = false;
        Guard("begin drag", [&] { drag->OnBeginDrag(e); });
    }
    if (s.dragging)
        if (PointerHandler* h = AsHandler(s.drag.Get())) Guard("drag", [&] { h->OnDrag(e); });
}

void UiSystem::Up(PointerState& s, Vec2 p) {
    if (!s.pressed) return;
    // A release at a new place first counts as a move, so the drag gets its last step or may even
    // begin here.
    if (p != s.lastPosition) Move(s, p);
    PointerEventData e{s.id, p, s.pressPosition, {}};
    s.pressed = false;
    Component* pressed = s.press.Get();
    if (PointerHandler* h = AsHandler(pressed)) Guard("pointer up", [&] { h->OnPointerUp(e); });
    // A click needs the release to find the same handler as the press. Starting a drag has already
    // ruled it out, so a gesture ends in a click or an end of drag, not both.
    if (s.eligibleForClick && pressed && HandlerAt(p, false) == pressed)
        if (PointerHandler* h = AsHandler(s.press.Get())) Guard("click", [&] { h->OnPointerClick(e); });
    if (s.dragging)
        if (PointerHandler* h = AsHandler(s.drag.Get())) Guard("end drag", [&] { h->OnEndDrag(e); });
    s.dragging = false;
    s.press = {};
    s.drag = {};
}

void UiSystem::OnFrameBegin() {
    auto& input = _engine.Service<InputManager>();
    float height = ScreenSize().y;
    for (const PointerEvent& pe : input.PointerEvents()) {
        // Input has y down and the UI y up: at a height of 540, 40 becomes 500.
        Vec2 p{pe.Position.x, height - pe.Position.y};
        PointerState& s = StateOf(pe.PointerId);
        switch (pe.Phase) {
            case PointerPhase::Down: Down(s, p); break;
            case PointerPhase::Move: Move(s, p); break;
            case PointerPhase::Up: Up(s, p); break;
        }
    }
    // Looked up after the pointer events, so a field selected by this frame's press can take this
    // frame's text.
    auto* field = dynamic_cast<InputField*>(_selected.Get());
    if (!field || !field->IsFocused()) return;
    for (const TextEvent& t : input.TextEvents()) {
        // Read again for each event, as handling the one before may have changed the selection.
        InputField* f = dynamic_cast<InputField*>(_selected.Get());
        if (!f) break;
        Guard("text input", [&] {
            switch (t.Type) {
                case TextEvent::Kind::Commit: f->InsertText(t.Text); break;
                case TextEvent::Kind::Composition: f->SetComposition(t.Text); break;
                case TextEvent::Kind::Key: f->HandleKey(t.Text); break;
            }
        });
    }
}

void UiSystem::OnSceneUnloaded() {
    // Presses and the selection are dropped silently: no pointer up, end of drag or deselect is
    // sent.
    _pointers.clear();
    _selected = {};
}

void UiSystem::BuildDrawList(DrawList& list) const {
    float height = ScreenSize().y;
    int order = 0;
    for (Canvas* canvas : RootCanvases()) {
        // Graphics of nested canvases are drawn with the root's sort order and scale.
        UiDrawContext ctx{list, canvas->SortOrder, order, height, canvas->ScaleFactor()};
        canvas->GetObject().Visit(false, [&](const Object& o) {
            for (Graphic* g : o.GetComponents<Graphic>())
                if (g->Enabled()) g->Draw(ctx);
            return true;
        });
    }
}

}  // namespace platform
