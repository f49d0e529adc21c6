/*
 * Tests pointer events from the input service down to listeners on UI objects. Simulated touches
 * are queued with a finger id, and a step of the engine delivers them to the object that finger
 * pressed, either as calls to an event trigger or as the state of a named virtual button. The
 * second test checks that an exception from a listener stops at the UI.
 */
#include <gtest/gtest.h>

#include "platform/ui/event_trigger.h"
#include "platform/ui/image.h"
#include "platform/ui/virtual_button.h"
#include "ui_fixture.h"

using namespace platform;
using testing_support::Step;
using ui_test::UiFixture;

namespace {

// The touch controls' shape: a pad that follows a finger and a jump button under another.
TEST(UiPointer, TwoTouchesDriveAPadAndAVirtualButtonIndependently) {
    UiFixture ui;
    Object& pad = ui.Make("Pad", {150, 150, 200, 200});
    pad.AddComponent<Image>();
    auto& trigger = pad.AddComponent<EventTrigger>();
    std::vector<std::string> seen;
    // Makes a listener that notes its label and the pad-local position, cut to whole numbers. The
    // pad's pivot is its centre at (150, 150), so (160, 150) is noted as 10,0.
    auto log = [&](const char* what) {
        return [&seen, &pad, what](const PointerEventData& e) {
            Vec2 local = pad.GetComponent<RectTransform>()->ScreenToLocalPoint(e.Position);
            seen.push_back(std::string(what) + " " + std::to_string(static_cast<int>(local.x)) + "," +
                           std::to_string(static_cast<int>(local.y)));
        };
    };
    trigger.onPointerDown.AddListener(log("down"));
    trigger.onBeginDrag.AddListener(log("begin"));
    trigger.onDrag.AddListener(log("drag"));
    trigger.onPointerUp.AddListener(log("up"));
    trigger.onEndDrag.AddListener(log("end"));

    Object& jump = ui.Make("Jump", {800, 100, 120, 120});
    jump.AddComponent<Image>();
    jump.AddComponent<VirtualButton>().ButtonName = "Jump";

    // Flips y, because the input service takes positions with y down, and passes the finger's id,
    // which keeps the two touches apart.
    auto touch = [&](PointerPhase phase, Vec2 p, int id) { ui.Input().SimulatePointer(phase, {p.x, ui.screenHeight - p.y}, id); };
    touch(PointerPhase::Down, {160, 150}, 0);
    touch(PointerPhase::Move, {162, 150}, 0);  // inside the drag threshold
    touch(PointerPhase::Down, {800, 100}, 1);
    Step(*ui.engine);
    // Down and up are states of a single frame, so they are read directly after the step that
    // handled the touch.
    EXPECT_TRUE(ui.Input().GetVirtualButtonDown("Jump"));
    touch(PointerPhase::Move, {200, 190}, 0);
    Step(*ui.engine);
    EXPECT_TRUE(ui.Input().GetVirtualButton("Jump"));
    touch(PointerPhase::Up, {800, 100}, 1);
    touch(PointerPhase::Up, {400, 190}, 0);  // released off the pad: still its up and end
    Step(*ui.engine);
    EXPECT_TRUE(ui.Input().GetVirtualButtonUp("Jump"));
    // Begin carries the position of the move that passed the threshold, not that of the press. The
    // release at (400, 190) is 250,40 from the pad's centre and, with no move sent before it,
    // still gives a last drag, then up, then end.
    EXPECT_EQ(seen, (std::vector<std::string>{"down 10,0", "begin 50,40", "drag 50,40", "drag 250,40", "up 250,40",
                                              "end 250,40"}));
}

TEST(UiPointer, AThrowingListenerIsLoggedAndTheFrameGoesOn) {
    UiFixture ui;
    Object& o = ui.Make("Bad", {100, 100, 50, 50});
    o.AddComponent<Image>();
    o.AddComponent<EventTrigger>().onPointerDown.AddListener([](const PointerEventData&) { throw std::runtime_error("boom"); });
    ui.Click({100, 100});
    // The log line names the event that failed and carries the exception's own message.
    EXPECT_TRUE(ui.engine->GetLog().Contains("UI pointer down failed: boom"));
    // One more frame has to run normally after the failure.
    Step(*ui.engine);
}

}  // namespace
