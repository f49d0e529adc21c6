// Handlers that change the scene under the engine's feet: loads from destroy handlers,
// components and children added or moved while their object dies, objects that switch
// themselves back on, throws of any type, and a frame clock pushed to extremes.
#include <gtest/gtest.h>

#include <limits>

#include "platform/physics/physics.h"
#include "support/test_engine.h"

using namespace platform;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

// Asks for a scene load from its destroy handler and records what it saw.
struct LoadsOnDestroy : Component {
    // Names the scene to ask for, "B" unless a test sets it. In the shutdown test B's own object
    // keeps the default, so it asks for the scene being torn down.
    std::string Scene = "B";
    std::vector<std::string>* seen = nullptr;
    void OnDestroy() override {
        GetEngine().LoadScene(Scene);
        // Recorded after LoadScene has returned, so a nested load that cleared the unloading flag
        // would show up as "not unloading".
        if (seen) seen->push_back(IsUnloading() ? "unloading" : "not unloading");
    }
};

// A's three objects each ask for B while C replaces A. The requests have to be dropped, not nested
// and not queued: B's builder never runs and nothing is pending afterwards.
TEST(SceneLoads, LoadFromAnUnloadingDestroyHandlerIsRefusedNotNested) {
    // Declared before the engine, so it outlives every handler that could still write to it.
    std::vector<std::string> seen;
    auto engine = MakeEngine({.registerContent = false});
    int builtB = 0;
    engine->RegisterScene("A", [&](Engine& e) {
        for (int i = 0; i < 3; ++i) e.CreateObject("a").AddComponent<LoadsOnDestroy>().seen = &seen;
    });
    engine->RegisterScene("B", [&](Engine& e) {
        ++builtB;
        e.CreateObject("b").AddComponent<LoadsOnDestroy>().Scene = "A";
    });
    engine->RegisterScene("C", [](Engine& e) { e.CreateObject("c"); });
    engine->LoadScene("A");
    engine->LoadScene("C");  // outside a frame, so the unload runs inside this call
    EXPECT_EQ(engine->SceneName(), "C") << "the scene the game asked for";
    EXPECT_NE(engine->Find("c"), nullptr);
    EXPECT_EQ(builtB, 0);
    EXPECT_EQ(seen, (std::vector<std::string>(3, "unloading"))) << "IsUnloading holds for the whole unload";
    EXPECT_FALSE(engine->IsSceneLoadPending());
    EXPECT_TRUE(engine->GetLog().Contains("asked for while a scene unloads"));

    // The same inside a frame: the requested scene wins.
    struct AsksForC : Component {
        void Update() override { GetEngine().LoadScene("C"); }
    };
    engine->LoadScene("B");
    // Created after B is loaded, so it runs beside B's object. Its Update asks for C, and
    // unloading B at the frame's end makes B's handler ask for A in the middle of that load.
    engine->CreateObject("asker").AddComponent<AsksForC>();
    Step(*engine);
    EXPECT_EQ(engine->SceneName(), "C");
    // A second frame shows that the request for A was not kept to run late.
    Step(*engine);
    EXPECT_EQ(engine->SceneName(), "C");
}

// Has no expectations: the check is that reset returns although the handler asks for a load while
// the engine itself goes away.
TEST(SceneLoads, ShutdownWithALoadingDestroyHandlerEndsCleanly) {
    auto engine = MakeEngine({.registerContent = false});
    engine->RegisterScene("B", [](Engine& e) { e.CreateObject("b").AddComponent<LoadsOnDestroy>(); });
    engine->LoadScene("B");
    Step(*engine);
    engine.reset();  // tears B down; its handler asks for B again
}

TEST(SceneLoads, LoadAskedForWhileBuildingWaitsForTheFrameEnd) {
    auto engine = MakeEngine({.registerContent = false});
    struct Redirect : Component {
        // Runs while First is still being built, so loading at once would tear down a scene whose
        // builder has not returned. The request stays pending and First keeps its name until the
        // next frame ends.
        void Awake() override { GetEngine().LoadScene("Next"); }
    };
    engine->RegisterScene("First", [](Engine& e) { e.CreateObject("r").AddComponent<Redirect>(); });
    engine->RegisterScene("Next", [](Engine& e) { e.CreateObject("n"); });
    engine->LoadScene("First");
    EXPECT_EQ(engine->SceneName(), "First");
    EXPECT_TRUE(engine->IsSceneLoadPending());
    Step(*engine);
    EXPECT_EQ(engine->SceneName(), "Next");
}

// Adds a component, a child, or re-parents a sibling while its object is torn down.
struct Meddler : Component {
    enum class What { AddComponent, AddChild, AdoptRoot, MoveSiblingOut } what = What::AddComponent;
    // Picks the handler that acts. The other one does nothing, so a case tests one moment of the
    // teardown at a time.
    bool inDisable = false;
    Ref<Object> other;
    // Points at a Ref held by the test and is written only by AddComponent and AddChild. Those two
    // need it set, as it is dereferenced unchecked.
    Ref<Object>* made = nullptr;
    void OnDisable() override {
        if (inDisable) Meddle();
    }
    void OnDestroy() override {
        if (!inDisable) Meddle();
    }
    void Meddle() {
        switch (what) {
        case What::AddComponent: {
            struct Late : Component {};
            *made = Ref<Object>(GetObject());
            GetObject().AddComponent<Late>();
            break;
        }
        case What::AddChild: *made = Ref<Object>(GetEngine().CreateObject("late child", &GetObject())); break;
        // With a parent present, the other object goes under that parent, which is dying too.
        // Without one, it goes under this object.
        case What::AdoptRoot: other->SetParent(GetObject().Parent() ? GetObject().Parent() : &GetObject()); break;
        case What::MoveSiblingOut: other->SetParent(nullptr); break;
        }
    }
};

struct TeardownCase {
    const char* name;
    Meddler::What what;
    bool inDisable;
};

// GoogleTest finds this overload by the argument's type and prints the case name in place of the
// raw bytes.
void PrintTo(const TeardownCase& c, std::ostream* os) { *os << c.name; }

class TeardownTest : public ::testing::TestWithParam<TeardownCase> {};

// Under the sanitizers a left-over pointer to the freed object shows as a use after free.
TEST_P(TeardownTest, NothingOutlivesTheObjectItPointsAt) {
    // Each case runs along both ways an object can die, a Destroy call and a scene unload, with a
    // new engine for each.
    for (bool byUnload : {false, true}) {
        auto engine = MakeEngine({.registerContent = false});
        engine->RegisterScene("Empty", [](Engine&) {});
        // The child carries the Meddler and dies through its parent. The root stands apart, so
        // only adoption can draw it into the parent's destruction.
        Object& parent = engine->CreateObject("parent");
        Object& child = engine->CreateObject("child", &parent);
        Object& root = engine->CreateObject("root");
        auto& m = child.AddComponent<Meddler>();
        m.what = GetParam().what;
        m.inDisable = GetParam().inDisable;
        m.other = Ref<Object>(root);
        Ref<Object> made;
        m.made = &made;
        Step(*engine);
        // The unload happens inside this call, while Destroy only marks the parent and leaves the
        // removal to the end of the next frame.
        if (byUnload) engine->LoadScene("Empty");
        else engine->Destroy(parent);
        Step(*engine, 2);
        EXPECT_FALSE(made) << "what was added dies with its object";
        // After Destroy only the root is left, so the count is 1. If the dying parent adopted it,
        // it goes too and the count is 0. An unload takes everything, and Empty adds nothing.
        if (!byUnload) EXPECT_EQ(engine->ObjectCount(), GetParam().what == Meddler::What::AdoptRoot ? 0u : 1u);
        else EXPECT_EQ(engine->ObjectCount(), 0u);
        Step(*engine);
    }
}

// MoveSiblingOut has a test of its own further down, since there the other object must survive
// being moved.
INSTANTIATE_TEST_SUITE_P(Table, TeardownTest,
                         ::testing::Values(TeardownCase{"ComponentAddedInOnDestroy", Meddler::What::AddComponent, false},
                                           TeardownCase{"ComponentAddedInOnDisable", Meddler::What::AddComponent, true},
                                           TeardownCase{"ChildAddedInOnDestroy", Meddler::What::AddChild, false},
                                           TeardownCase{"RootAdoptedByTheDyingParent", Meddler::What::AdoptRoot, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Teardown, ChildMovedOutFromUnderADyingParentLivesOn) {
    auto engine = MakeEngine({.registerContent = false});
    Object& parent = engine->CreateObject("parent");
    Object& child = engine->CreateObject("child", &parent);
    Object& grandchild = engine->CreateObject("grandchild", &child);
    // Goes false once the child is freed, so it can be asked after a frame in which the plain
    // reference may have become invalid.
    Ref<Object> kept(child);
    engine->Destroy(parent);
    EXPECT_TRUE(grandchild.IsPendingDestroy());
    // The pending mark had spread from the parent to both descendants. Moving the child out before
    // the frame ends has to clear it from the child and from everything below it.
    child.SetParent(nullptr);
    EXPECT_FALSE(child.IsPendingDestroy());
    EXPECT_FALSE(grandchild.IsPendingDestroy());
    EXPECT_EQ(engine->Find("grandchild"), &grandchild);
    Step(*engine);
    ASSERT_TRUE(kept);
    // Would have no effect if the child still counted as queued from the first Destroy.
    engine->Destroy(child);
    EXPECT_TRUE(grandchild.IsPendingDestroy()) << "Destroy works on it again";
    Step(*engine);
    EXPECT_FALSE(kept);
    EXPECT_EQ(engine->ObjectCount(), 0u);
}

// Here the move comes from inside the parent's teardown, not before it, so the parent's children
// change while they are being destroyed.
TEST(Teardown, ChildMovedOutByASiblingsDestroyHandlerLivesOn) {
    auto engine = MakeEngine({.registerContent = false});
    Object& parent = engine->CreateObject("parent");
    Object& first = engine->CreateObject("first", &parent);
    Object& second = engine->CreateObject("second", &parent);
    auto& m = first.AddComponent<Meddler>();
    m.what = Meddler::What::MoveSiblingOut;
    m.other = Ref<Object>(second);
    Ref<Object> kept(second);
    engine->Destroy(parent);
    Step(*engine);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Parent(), nullptr);
    EXPECT_EQ(engine->Find("second"), kept.Get());
}

TEST(Teardown, ComponentIsMarkedDestroyedBeforeItsHandler) {
    auto engine = MakeEngine({.registerContent = false});
    struct Self : Component {
        bool findable = true;
        // GetComponent has to skip this component while its own handler runs, which leaves
        // findable false.
        void OnDestroy() override { findable = GetComponent<Self>() == this; }
    };
    // Both flags start as true, so the test also fails if a handler does not run, or if Report's
    // runs before Self's.
    bool findable = true;
    struct Report : Component {
        bool* out = nullptr;
        Self* self = nullptr;
        void OnDestroy() override { *out = self->findable; }
    };
    Object& o = engine->CreateObject("o");
    auto& self = o.AddComponent<Self>();
    auto& report = o.AddComponent<Report>();
    report.out = &findable;
    // Report reads Self's result from its own handler, so Self's memory has to stay valid until
    // the object's handlers have all run.
    report.self = &self;
    engine->Destroy(o);
    Step(*engine);
    EXPECT_FALSE(findable);
}

TEST(Activation, ObjectSwitchedBackOnInOnDisableKeepsItsColliderInTheWorld) {
    auto engine = MakeEngine({.registerContent = false});
    struct Stubborn : Component {
        void OnDisable() override { GetObject().SetActive(true); }
    };
    Object& o = engine->CreateObject("stubborn");
    o.AddComponent<Stubborn>();
    o.AddComponent<BoxCollider2D>().Size = {1, 1};
    Step(*engine);
    auto& physics = PhysicsWorld::Of(*engine);
    ASSERT_NE(physics.OverlapPoint({0, 0}), nullptr);
    // OnDisable runs inside this call and switches the object on again, so it is already active
    // when the call returns.
    o.SetActive(false);
    EXPECT_TRUE(o.ActiveInHierarchy());
    EXPECT_TRUE(o.GetComponent<BoxCollider2D>()->IsActiveAndEnabled());
    // Asked before another frame runs, so no later update can have put the collider back.
    EXPECT_NE(physics.OverlapPoint({0, 0}), nullptr) << "its collider is still placed";
    Step(*engine);
    // The ray starts at x = -5 and is 10 long, so it ends at x = 5 and crosses the box at the
    // origin.
    EXPECT_NE(physics.Raycast({-5, 0}, {1, 0}, 10).collider, nullptr);
}

TEST(EngineObjects, InfiniteDestroyDelayNeverComes) {
    auto engine = MakeEngine({.registerContent = false});
    Ref<Object> never(engine->CreateObject("never"));
    // An infinite delay is accepted but does not mark the object as pending, and the plain Destroy
    // below still works afterwards.
    engine->Destroy(*never, std::numeric_limits<float>::infinity());
    EXPECT_FALSE(never->IsPendingDestroy());
    engine->GetTime().SetTimeScale(100);
    Step(*engine, 120);
    EXPECT_TRUE(never);
    engine->Destroy(*never);
    Step(*engine);
    EXPECT_FALSE(never);
}

TEST(EngineObjects, ThrowsOfAnyTypeFromBuildersAreLogged) {
    auto engine = MakeEngine({.registerContent = false});
    // An int is not a std::exception, so only a catch for every type can stop it.
    engine->RegisterTemplate("Items/Bad", [](Object&) { throw 42; });
    engine->RegisterScene("Bad", [](Engine&) { throw 42; });
    struct Woken : Component {
        bool woke = false;
        void Awake() override { woke = true; }
    };
    // The object is returned even though its builder threw, and the scene below likewise keeps its
    // name. Each throw logs one error, which gives 2.
    EXPECT_NE(engine->Instantiate("Items/Bad", {}), nullptr);
    engine->LoadScene("Bad");
    EXPECT_EQ(engine->GetLog().ErrorCount(), 2);
    EXPECT_EQ(engine->SceneName(), "Bad");
    // Not stuck building: a new component wakes inside AddComponent again.
    EXPECT_TRUE(engine->CreateObject("later").AddComponent<Woken>().woke);
}

TEST(FrameClock, StepsPerFrameAreCappedAtAnyTimeScale) {
    auto engine = MakeEngine({.registerContent = false});
    struct Counter : Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto& counter = engine->CreateObject("c").AddComponent<Counter>();
    Step(*engine);
    // All three scales are clamped to the maximum. The largest float would overflow to infinity if
    // it were multiplied by a larger factor before clamping.
    for (float scale : {1000.0f, 1e30f, std::numeric_limits<float>::max()}) {
        counter.steps = 0;
        engine->GetTime().SetTimeScale(scale);
        EXPECT_EQ(engine->GetTime().TimeScale(), Time::MaximumTimeScale);
        // A third of a second at the maximum scale asks for more fixed steps than the cap allows.
        // The surplus is dropped, so the ordinary frame below runs one step.
        engine->Frame(1.0f / 3.0f);
        EXPECT_EQ(counter.steps, Time::MaxStepsPerFrame) << scale;
        EXPECT_TRUE(std::isfinite(engine->GetTime().GameTime()));
    }
    engine->GetTime().SetTimeScale(1);
    counter.steps = 0;
    engine->Frame(1.0f / 60.0f);
    EXPECT_EQ(counter.steps, 1) << "no backlog carried over from the capped frames";
    // Infinity is ignored and the scale stays at 1, unlike the huge finite values above, which
    // were clamped.
    engine->GetTime().SetTimeScale(std::numeric_limits<float>::infinity());
    EXPECT_EQ(engine->GetTime().TimeScale(), 1.0f);
}

}  // namespace

namespace {

// Services that make other services from inside their own frame phases, as a UI click
// that asks for the files does.
struct LateService : EngineService {
    explicit LateService(Engine&) {}
    int begins = 0;
    void OnFrameBegin() override { ++begins; }
};
// Each N is a type of its own and so a separate service, which lets the set grow several times
// within one phase.
template <int N>
struct FillerService : EngineService {
    explicit FillerService(Engine&) {}
};
struct MakesServices : EngineService {
    explicit MakesServices(Engine& engine) : _engine(engine) {}
    int Order() const override { return -100; }  // runs first, so the others move under it
    // Runs in every frame, but only the first one creates anything. Later calls find the existing
    // services, so the count in LateService carries on.
    void OnFrameBegin() override {
        _engine.Service<FillerService<0>>();
        _engine.Service<FillerService<1>>();
        _engine.Service<FillerService<2>>();
        _engine.Service<LateService>();
    }
    void OnRender() override { _engine.Service<FillerService<3>>(); }
    Engine& _engine;
};

}  // namespace

TEST(Services, ServicesMadeDuringAPhaseJoinFromTheNextOne) {
    auto engine = MakeEngine({.registerContent = false});
    engine->Service<MakesServices>();
    Step(*engine, 3);
    // Made in the first frame's begin: it missed that one and ran in the two after.
    EXPECT_EQ(engine->Service<LateService>().begins, 2);
}
