// World 1 as a player sees it: its draw list holds no debug text (frame numbers) and no
// collider outlines unless the debug drawing is on; with it on, the tiles carry their
// frame numbers.
#include <gtest/gtest.h>

#include "game/run/global_variables.h"
#include "platform/backend/backend.h"
#include "platform/render/render_system.h"
#include "support/test_engine.h"

using namespace platform;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

struct Counts {
    int debugTexts = 0;
    int texts = 0;
    int quads = 0;
    bool surfaceLabel = false;  // the surface tile's frame, 1
};

Counts CountDrawn(const DrawList& list) {
    Counts c;
    for (const DrawList::Entry& e : list.Entries()) {
        if (e.kind == DrawList::Kind::Quad) ++c.quads;
        if (e.kind != DrawList::Kind::Text) continue;
        const TextCommand& t = list.TextAt(e.index);
        ++c.texts;
        c.debugTexts += t.debug;
        c.surfaceLabel = c.surfaceLabel || (t.debug && t.text == "1");
    }
    return c;
}

TEST(DebugDrawTest, WorldOneShowsFrameNumbersOnlyUnderTheDebugDrawing) {
    game::GlobalVariables::ResetToDefaults();
    auto engine = MakeEngine();
    auto backend = MakeHeadlessBackend({});
    ASSERT_TRUE(backend->IsOpen()) << backend->Error();
    auto& render = RenderSystem::Of(*engine);
    render.SetBackend(std::move(backend));
    engine->LoadScene("World1");
    Step(*engine, 30);

    Counts plain = CountDrawn(render.LastDrawList());
    EXPECT_GT(plain.quads, 50) << "the level is drawn";
    EXPECT_EQ(plain.debugTexts, 0);

    render.DebugDraw = true;
    Step(*engine);
    Counts debug = CountDrawn(render.LastDrawList());
    EXPECT_GT(debug.debugTexts, 50);
    EXPECT_TRUE(debug.surfaceLabel);
    EXPECT_GT(debug.quads, plain.quads) << "collider outlines";

    render.DebugDraw = false;
    Step(*engine);
    EXPECT_EQ(CountDrawn(render.LastDrawList()).debugTexts, 0);
}

}  // namespace
