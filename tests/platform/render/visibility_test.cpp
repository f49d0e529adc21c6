#include <gtest/gtest.h>

#include "platform/render/render_system.h"
#include "platform/render/camera.h"
#include "render_test_scene.h"
#include "support/test_engine.h"

using namespace platform;
using namespace render_test;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

class VisibilityLog : public Component {
public:
    std::vector<std::string>* Out = nullptr;
    void Start() override { Out->push_back("start@" + std::to_string(GetTime().FrameCount())); }
    void OnBecameVisible() override { Out->push_back("visible@" + std::to_string(GetTime().FrameCount())); }
    void OnBecameInvisible() override {
        Out->push_back("invisible@" + std::to_string(GetTime().FrameCount()));
    }
};

class VisibilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = MakeEngine({.registerContent = false});
        AddMainCamera(*engine);  // sees x in ±8, y in ±4.5
        renderer = &AddSprite(*engine, SolidSprite(0xFF0000FF), {0, 0, 0});
        log = &renderer->GetObject().AddComponent<VisibilityLog>();
        log->Out = &events;
    }
    std::string Events() const {
        std::string s;
        for (auto& e : events) s += e + " ";
        return s;
    }
    std::unique_ptr<Engine> engine;
    SpriteRenderer* renderer = nullptr;
    VisibilityLog* log = nullptr;
    std::vector<std::string> events;
};

TEST_F(VisibilityTest, FirstReportComesInTheFirstFrameAfterSceneStart) {
    EXPECT_EQ(Events(), "");
    Step(*engine);
    EXPECT_EQ(Events(), "start@1 visible@1 ");
    EXPECT_TRUE(renderer->IsVisible());
    Step(*engine, 3);
    EXPECT_EQ(Events(), "start@1 visible@1 ");  // transitions only
}

TEST_F(VisibilityTest, LeavingAndReenteringTheViewReportsEachTransitionOnce) {
    Step(*engine);
    renderer->GetTransform().SetPosition({20, 0, 0});
    Step(*engine, 2);
    renderer->GetTransform().SetPosition({8.2f, 0, 0});  // half a sprite still in view
    Step(*engine);
    EXPECT_EQ(Events(), "start@1 visible@1 invisible@2 visible@4 ");
}

TEST_F(VisibilityTest, DisabledRendererAndInactiveObjectReportInvisible) {
    Step(*engine);
    renderer->SetEnabled(false);
    Step(*engine);
    renderer->SetEnabled(true);
    Step(*engine);
    renderer->GetObject().SetActive(false);
    Step(*engine);
    renderer->GetObject().SetActive(true);
    Step(*engine);
    EXPECT_EQ(Events(), "start@1 visible@1 invisible@2 visible@3 invisible@4 visible@5 ");
}

TEST_F(VisibilityTest, ReportsGoOnlyToEnabledComponents) {
    Step(*engine);
    log->SetEnabled(false);
    renderer->GetTransform().SetPosition({30, 0, 0});
    Step(*engine);
    log->SetEnabled(true);
    renderer->GetTransform().SetPosition({0, 0, 0});
    Step(*engine);
    EXPECT_EQ(Events(), "start@1 visible@1 visible@3 ");
}

TEST_F(VisibilityTest, OffScreenAtStartAndCreatedMidFrameWaitForTheirStart) {
    renderer->GetTransform().SetPosition({0, 50, 0});
    Step(*engine, 2);
    EXPECT_EQ(Events(), "start@1 ");
    // A renderer made during a frame is reported only after its own scene start.
    std::vector<std::string> late;
    auto& made = AddSprite(*engine, SolidSprite(0x00FF00FF), {1, 1, 0});
    auto& lateLog = made.GetObject().AddComponent<VisibilityLog>();
    lateLog.Out = &late;
    Step(*engine);
    ASSERT_EQ(late.size(), 2u);
    EXPECT_EQ(late[0], "start@3");
    EXPECT_EQ(late[1], "visible@3");
}

// Bounds are kept between frames while nothing moves: a parent carrying the sprite, a new
// sprite or a turn must still show in the next report and in the bounds themselves.
TEST_F(VisibilityTest, KeptBoundsFollowParentsSpritesAndTurns) {
    Object& carrier = engine->CreateObject("Carrier");
    renderer->GetObject().SetParent(&carrier);
    auto freshBounds = [&] { return TransformedBounds(renderer->GetTransform(), renderer->GetSprite()->LocalBounds()); };
    Step(*engine);
    carrier.GetTransform().SetPosition({20, 0, 0});  // the sprite's own transform never changes
    Step(*engine);
    EXPECT_EQ(renderer->WorldBounds(), freshBounds());
    carrier.GetTransform().SetPosition({8.7f, 0, 0});  // a one-unit sprite ends at 9.2 > 8: not seen
    Step(*engine);
    renderer->SetSprite(SolidSprite(0xFF0000FF, 3));  // three units wide: its left edge is in view
    EXPECT_EQ(renderer->WorldBounds(), freshBounds());
    Step(*engine);
    carrier.GetTransform().SetLocalScale({0.1f, 1, 1});
    Step(*engine);
    carrier.GetTransform().SetLocalScale({1, 1, 1});
    carrier.GetTransform().SetPosition({9.6f, 0, 0});  // a three-unit square, out of view until turned
    Step(*engine);
    carrier.GetTransform().SetLocalEulerZ(45);  // its corner reaches 9.6 - 2.12 = 7.48
    Step(*engine);
    EXPECT_EQ(renderer->WorldBounds(), freshBounds());
    EXPECT_EQ(Events(), "start@1 visible@1 invisible@2 visible@4 invisible@5 visible@7 ");
}

TEST_F(VisibilityTest, WithoutACameraNothingIsVisible) {
    engine->FindWithTag("MainCamera")->SetActive(false);
    Step(*engine);
    EXPECT_FALSE(renderer->IsVisible());
    EXPECT_EQ(Events(), "start@1 ");
}

}  // namespace

namespace {

// The main camera answer is remembered between calls; it must follow retagging, switching
// off and destroying.
TEST(MainCameraTest, FollowsTagActivityAndDestruction) {
    auto engine = testing_support::MakeEngine({.registerContent = false});
    auto& rs = platform::RenderSystem::Of(*engine);
    platform::Object& first = engine->CreateObject("first");
    first.SetTag("MainCamera");
    auto& a = first.AddComponent<platform::Camera>();
    platform::Object& second = engine->CreateObject("second");
    auto& b = second.AddComponent<platform::Camera>();
    EXPECT_EQ(rs.MainCamera(), &a);
    first.SetTag("Untagged");
    second.SetTag("MainCamera");
    EXPECT_EQ(rs.MainCamera(), &b) << "retagged";
    second.SetActive(false);
    EXPECT_EQ(rs.MainCamera(), &a) << "the first active camera stands in";
    second.SetActive(true);
    EXPECT_EQ(rs.MainCamera(), &b);
    engine->Destroy(second);
    EXPECT_EQ(rs.MainCamera(), &a) << "pending destruction";
}

}  // namespace

// Renderers leave by slot, in any order and in the same frame as others join; the ones
// that stay keep reporting, and a scene of many tears down in one pass.
TEST(VisibilityBookkeeping, RenderersLeavingFromTheMiddleKeepTheRestReporting) {
    auto engine = MakeEngine({.registerContent = false});
    AddMainCamera(*engine);
    std::vector<std::string> events;
    std::vector<Object*> objects;
    for (int i = 0; i < 6; ++i) {
        SpriteRenderer& r = AddSprite(*engine, SolidSprite(0xFF0000FF), {0, 0, 0});
        r.GetObject().SetName("s" + std::to_string(i));
        r.GetObject().AddComponent<VisibilityLog>().Out = &events;
        objects.push_back(&r.GetObject());
    }
    Step(*engine);
    engine->Destroy(*objects[1]);
    engine->Destroy(*objects[4]);
    Step(*engine);
    AddSprite(*engine, SolidSprite(0xFF0000FF), {0, 0, 0}).GetObject().AddComponent<VisibilityLog>().Out = &events;
    engine->Destroy(*objects[0]);
    Step(*engine, 2);
    events.clear();
    for (int i : {2, 3, 5}) objects[i]->GetTransform().SetPosition({50, 0, 0});
    Step(*engine);
    EXPECT_EQ(events, (std::vector<std::string>(3, "invisible@5")));
}

TEST(VisibilityBookkeeping, ASceneOfManyRenderersUnloads) {
    auto engine = MakeEngine({.registerContent = false});
    engine->RegisterScene("Many", [](Engine& e) {
        for (int i = 0; i < 65000; ++i) e.CreateObject("o").AddComponent<SpriteRenderer>();
    });
    engine->RegisterScene("Empty", [](Engine&) {});
    engine->LoadScene("Many");
    Step(*engine);
    engine->LoadScene("Empty");
    Step(*engine);
    EXPECT_EQ(engine->ObjectCount(), 0u);
}
