// A hint owl at the left end of a real World 1 level, where the camera stops at the level's
// edge: its bubble, centred over it, would stick out of the screen; it is drawn whole on
// the screen instead, and a bubble wholly off the screen stays where its speaker is.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/backend/backend.h"
#include "platform/render/draw_list.h"
#include "platform/render/render_system.h"
#include "platform/render/sorting_layers.h"
#include "platform/ui/speech_bubble.h"
#include "support/inline_level.h"
#include "support/inline_play.h"
#include "support/test_engine.h"

using namespace platform;
using testing_support::Grid;
using testing_support::Step;

namespace {

// The bubble's background as drawn in the last frame.
std::optional<Rect> DrawnBubble(Engine& engine) {
    const DrawList& list = RenderSystem::Of(engine).LastDrawList();
    const int overlay = SortingLayers::Index("Overlay");
    for (const DrawList::Entry& e : list.Entries())
        if (e.kind == DrawList::Kind::Rect && e.space == DrawSpace::World && e.order.layer == overlay)
            return list.RectAt(e.index).rect;
    return std::nullopt;
}

bool Inside(const Rect& r, const Rect& view) {
    return r.x >= view.x - 0.001f && r.xMax() <= view.xMax() + 0.001f && r.y >= view.y - 0.001f &&
           r.yMax() <= view.yMax() + 0.001f;
}

TEST(HintBubbleOnScreen, AnOwlAtTheScreensEdgeHasItsWholeBubbleOnTheScreen) {
    testing_support::InlinePlay play;
    auto backend = MakeHeadlessBackend({});  // the draw list is built only for a picture
    ASSERT_TRUE(backend->IsOpen()) << backend->Error();
    RenderSystem::Of(*play.engine).SetBackend(std::move(backend));
    ASSERT_TRUE(play.Load("[Tiles]\nkey # frame=0\n" + Grid(40, {{30, std::string(40, '#')}, {31, std::string(40, '#')}}) +
                          "[Objects]\nkey < prefab=Doors/Gateway dirx=-1\nkey > prefab=Doors/Gateway\n"
                          "key H prefab=Hints/Teleporter\n" +
                          Grid(40, {{29, "H.<...................................>."}})));
    Engine& engine = *play.engine;
    std::optional<Rect> bubble;
    for (int frame = 0; frame < 120 && !bubble; ++frame) {
        Step(engine);
        bubble = DrawnBubble(engine);
    }
    ASSERT_TRUE(bubble) << "the owl talks to player one beside it";
    const Rect view = RenderSystem::Of(engine).ViewRect();
    SpeechBubble* speech = engine.FindObjectOfType<SpeechBubble>();
    ASSERT_NE(speech, nullptr);
    const float centre = speech->GetTransform().Position().x;
    ASSERT_LT(centre - bubble->width / 2, view.x) << "centred over the owl it would be cut by the screen's edge";
    EXPECT_TRUE(Inside(*bubble, view)) << "drawn at " << bubble->x << ".." << bubble->xMax() << ", view "
                                       << view.x << ".." << view.xMax();

    // Far off the screen it stays with its speaker.
    speech->GetTransform().SetPosition({view.x - 100, view.y, 0});
    Object& far = engine.CreateObject("Far");
    far.GetTransform().SetPosition({view.x - 100, view.y, 0});
    SpeechBubble::Show(engine, far, "Nobody hears me.", 0, 5);
    Step(engine, 2);
    bool offScreenDrawn = false;
    const DrawList& list = RenderSystem::Of(engine).LastDrawList();
    for (const DrawList::Entry& e : list.Entries())
        if (e.kind == DrawList::Kind::Rect && e.order.layer == SortingLayers::Index("Overlay"))
            offScreenDrawn |= list.RectAt(e.index).rect.xMax() < view.x - 50;
    EXPECT_TRUE(offScreenDrawn);
}

}  // namespace
