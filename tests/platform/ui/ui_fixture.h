#pragma once
// A headless engine with one canvas at the screen's size (960 x 540, scale 1), and helpers
// that make UI objects and press on them through the input service.
#include <memory>

#include "platform/input/input_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "support/test_engine.h"

namespace ui_test {

struct UiFixture {
    std::unique_ptr<platform::Engine> engine = testing_support::MakeEngine({.registerContent = false});
    platform::Object* root = nullptr;
    float screenHeight = 540;

    UiFixture() {
        root = &engine->CreateObject("Canvas");
        root->AddComponent<platform::Canvas>();
    }
    platform::InputManager& Input() { return engine->Service<platform::InputManager>(); }
    platform::UiSystem& Ui() { return engine->Service<platform::UiSystem>(); }

    // An object with a rectangle placed by its centre (canvas units, y up) and size.
    platform::Object& Make(const char* name, platform::Rect centreAndSize, platform::Object* parent = nullptr) {
        platform::Object& o = engine->CreateObject(name, parent ? parent : root);
        auto& rt = o.AddComponent<platform::RectTransform>();
        rt.AnchorMin = rt.AnchorMax = {0, 0};
        rt.AnchoredPosition = {centreAndSize.x, centreAndSize.y};
        rt.SizeDelta = {centreAndSize.width, centreAndSize.height};
        return o;
    }
    // Pointer positions in UI coordinates (y up), sent as the platform would (y down).
    void Pointer(platform::PointerPhase phase, platform::Vec2 p) {
        Input().SimulatePointer(phase, {p.x, screenHeight - p.y});
    }
    void Click(platform::Vec2 p) {
        Pointer(platform::PointerPhase::Down, p);
        Pointer(platform::PointerPhase::Up, p);
        testing_support::Step(*engine);
    }
};

}  // namespace ui_test
