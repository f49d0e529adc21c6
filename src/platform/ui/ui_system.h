#pragma once
// The UI service. In frame phase 1, right after the input service, it sends this frame's
// pointer events to the UI (the topmost graphic under a pointer that takes pointers gets
// it; one that doesn't is looked through) and typed text to the focused input field. In
// the render phase it draws every canvas, in ascending sort order, each in sibling order.
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace platform {

class Canvas;
class DrawList;
class Graphic;
class Selectable;

class UiSystem : public EngineService {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;
    int Order() const override { return -40; }
    void OnFrameBegin() override;
    void OnSceneUnloaded() override;

    // Pixels a pointer must travel before a press becomes a drag.
    float DragThreshold = 5;

    // The screen in pixels (the render system's picture).
    Vec2 ScreenSize() const;
    // Graphics that take pointers under a screen point (pixels, y up), topmost first.
    std::vector<Graphic*> Raycast(Vec2 screenPoint) const;
    // Canvases that are not inside another canvas, in draw order.
    std::vector<Canvas*> RootCanvases() const;
    // Every canvas registers itself, so finding them walks no scene.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    void BuildDrawList(DrawList& list) const;

    Selectable* Selected() const { return _selected.Get(); }
    void Select(Selectable* selectable);

private:
    struct PointerState {
        int id = -1;
        bool pressed = false;
        bool dragging = false;
        bool eligibleForClick = false;
        Ref<Component> press;
        Ref<Component> drag;
        Vec2 pressPosition;
        Vec2 lastPosition;
    };
    PointerState& StateOf(int pointerId);
    Component* HandlerAt(Vec2 screenPoint, bool wantsDrag) const;
    void Down(PointerState& s, Vec2 p);
    void Move(PointerState& s, Vec2 p);
    void Up(PointerState& s, Vec2 p);
    template <class F> void Guard(const char* what, F&& call);

    Engine& _engine;
    int _drawCallback = 0;
    std::vector<PointerState> _pointers;
    Ref<Selectable> _selected;
    std::vector<Canvas*> _canvases;  // creation order
};

}  // namespace platform
