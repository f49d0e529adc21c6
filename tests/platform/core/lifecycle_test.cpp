/*
 * Pins down when the engine calls components and when objects come and go. A probe component
 * writes each call into a journal, and a table of short scripts compares that journal with an
 * expected string. Further tests cover deferred destruction, scene loading, templates, lookups and
 * errors thrown by components. Most changes asked for during a frame take effect at its end, so
 * many checks look once before a step and once after it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "support/test_engine.h"

using namespace platform;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

// Writes each lifecycle call it receives into a shared journal.
class Probe : public Component {
public:
    // The journal is held by reference and not owned, so it has to live longer than the component,
    // including its teardown calls.
    explicit Probe(std::vector<std::string>& journal, std::string name = "p") : _j(journal), _name(std::move(name)) {}
    bool DisableInStart = false;
    // Read through StartPriority, lower values first. The scripts set it after AddComponent but
    // before the first step, which is in time because starts are ordered when a frame runs.
    int Priority = 0;
    // Runs inside Start after the call is logged, so whatever it switches on appears later in the
    // journal.
    std::function<void()> AtStart;

    void Awake() override { Log("awake"); }
    void OnEnable() override { Log("enable"); }
    void OnDisable() override { Log("disable"); }
    void Start() override {
        // Logged before the component disables itself, so "start" comes ahead of "disable".
        Log("start");
        if (DisableInStart) SetEnabled(false);
        if (AtStart) AtStart();
    }
    void FixedUpdate() override { Log("step"); }
    void Update() override { Log("frame"); }
    void LateUpdate() override { Log("late"); }
    void OnDestroy() override { Log("destroy"); }
    int StartPriority() const override { return Priority; }

private:
    void Log(const std::string& what) { _j.push_back(_name + ":" + what); }
    std::vector<std::string>& _j;
    std::string _name;
};

std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (auto& x : v) s += (s.empty() ? "" : " ") + x;
    return s;
}

// One row of the table. The expected text is the journal joined with single spaces, each entry
// being the probe's name, a colon and the call.
struct LifecycleCase {
    const char* name;
    // Sets up the scene, runs frames and changes things; returns the journal.
    std::function<void(Engine&, std::vector<std::string>&)> script;
    const char* expected;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of the raw bytes of
// the struct.
void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.name; }

class LifecycleTest : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleTest, CallsArriveInFrameOrder) {
    std::vector<std::string> journal;  // outlives the engine, whose teardown still reports
    auto engine = MakeEngine({.registerContent = false});
    GetParam().script(*engine, journal);
    // Compared while the engine is still alive, so disable and destroy calls from its teardown are
    // not part of the expected text.
    EXPECT_EQ(Join(journal), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LifecycleTest,
    ::testing::Values(
        LifecycleCase{"CreateThenTwoFrames",
                      [](Engine& e, auto& j) {
                          // Awake and enable come from AddComponent itself. The rest waits for a
                          // frame, in which start comes first and then one fixed step, the update
                          // and the late update.
                          e.CreateObject("a").AddComponent<Probe>(j);
                          Step(e, 2);
                      },
                      "p:awake p:enable p:start p:step p:frame p:late p:step p:frame p:late"},
        LifecycleCase{"DisableAndDestroy",
                      [](Engine& e, auto& j) {
                          Object& o = e.CreateObject("a");
                          auto& p = o.AddComponent<Probe>(j);
                          Step(e, 1);
                          // Drops the calls of the first frame, so the expected text begins with
                          // the disable.
                          j.clear();
                          p.SetEnabled(false);
                          Step(e, 1);
                          p.SetEnabled(true);
                          // Destruction waits for the end of the frame: the probe gets one more
                          // full round of calls before disable and destroy. Switching it on again
                          // did not bring a second start.
                          e.Destroy(o);
                          Step(e, 1);
                      },
                      "p:disable p:enable p:step p:frame p:late p:disable p:destroy"},
        LifecycleCase{"SwitchedOffBeforeFirstFrameStartsWhenSwitchedOn",
                      [](Engine& e, auto& j) {
                          Object& o = e.CreateObject("a");
                          o.AddComponent<Probe>(j);
                          // Awake and enable have already happened by now, but start has not. It
                          // is held back over both frames until the object is active again.
                          o.SetActive(false);
                          Step(e, 2);
                          j.push_back("|");
                          o.SetActive(true);
                          Step(e, 1);
                      },
                      "p:awake p:enable p:disable | p:enable p:start p:step p:frame p:late"},
        LifecycleCase{"CreatedInsideInactiveParentWakesOnActivation",
                      [](Engine& e, auto& j) {
                          Object& parent = e.CreateObject("parent");
                          parent.SetActive(false);
                          Object& child = e.CreateObject("child", &parent);
                          // Under an inactive parent even awake is put off. Nothing is written
                          // before the bar, and activation then brings awake and enable at once.
                          child.AddComponent<Probe>(j);
                          Step(e, 1);
                          j.push_back("|");
                          parent.SetActive(true);
                          Step(e, 1);
                      },
                      "| p:awake p:enable p:start p:step p:frame p:late"},
        LifecycleCase{"DisabledInsideItsOwnStart",
                      [](Engine& e, auto& j) {
                          // Once switched off in its own start, the probe gets no step, update or
                          // late update, not even in that same frame.
                          e.CreateObject("a").AddComponent<Probe>(j).DisableInStart = true;
                          Step(e, 2);
                      },
                      "p:awake p:enable p:start p:disable"},
        LifecycleCase{"StartPriorityBeforeCreationOrder",
                      [](Engine& e, auto& j) {
                          e.CreateObject("a").AddComponent<Probe>(j, "late");
                          // Created second but with the lower priority, so its start must come
                          // first.
                          e.CreateObject("b").AddComponent<Probe>(j, "early").Priority = -10;
                          Step(e, 1);
                          // Keeps just the start entries, since their order is what this case is
                          // about.
                          std::erase_if(j, [](auto& s) { return s.find(":start") == std::string::npos; });
                      },
                      "early:start late:start"},
        LifecycleCase{"WaitingStartsJoinNewOnesInPriorityThenCreationOrder",
                      [](Engine& e, auto& j) {
                          // Switched off before their start: they wait for frames, kept in order.
                          Object& a = e.CreateObject("a");
                          a.AddComponent<Probe>(j, "a");
                          Object& c = e.CreateObject("c");
                          c.AddComponent<Probe>(j, "c").Priority = 5;
                          Object& d = e.CreateObject("d");
                          d.AddComponent<Probe>(j, "d");
                          // All three have been woken but not started, and the two frames that
                          // follow leave them in the waiting list.
                          a.SetActive(false);
                          c.SetActive(false);
                          d.SetActive(false);
                          Step(e, 2);
                          e.CreateObject("e").AddComponent<Probe>(j, "e");
                          e.CreateObject("f").AddComponent<Probe>(j, "f").Priority = -1;
                          // d is switched on after e was created, yet starts before it: both have
                          // priority 0 and d is the older. Neither the moment nor the order of
                          // activation counts.
                          d.SetActive(true);
                          c.SetActive(true);
                          // a is destroyed without having been active again, so no start of it may
                          // appear. f with -1 leads, and c with 5 comes last although it is older
                          // than d and e.
                          e.Destroy(a);
                          Step(e, 1);
                          std::erase_if(j, [](auto& s) { return s.find(":start") == std::string::npos; });
                      },
                      "f:start d:start e:start c:start"},
        // Waiting ones are passed over unasked while nothing is switched on; one a Start
        // switches on still starts in its turn: in the same pass if it comes later in the
        // order, in the next pass if its turn had gone by.
        LifecycleCase{"AStartSwitchingOnWaitingOnesStartsThemInTheirTurn",
                      [](Engine& e, auto& j) {
                          Object& early = e.CreateObject("early");
                          early.AddComponent<Probe>(j, "early").Priority = -5;
                          Object& late = e.CreateObject("late");
                          late.AddComponent<Probe>(j, "late").Priority = 5;
                          Object& later = e.CreateObject("later");
                          auto& laterProbe = later.AddComponent<Probe>(j, "later");
                          laterProbe.Priority = 6;
                          early.SetActive(false);
                          late.SetActive(false);
                          // Waits through a disabled component, where the two above wait through
                          // an inactive object.
                          laterProbe.SetEnabled(false);
                          Step(e, 2);
                          auto& switcher = e.CreateObject("switcher").AddComponent<Probe>(j, "switcher");
                          // The lambda refers to locals of this script, which works because the
                          // start that calls it happens in the step below.
                          switcher.AtStart = [&] {
                              early.SetActive(true);
                              late.SetActive(true);
                          };
                          e.CreateObject("next").AddComponent<Probe>(j, "next").Priority = 7;
                          // The pass reaches switcher at priority 0. late at 5 is still ahead and
                          // starts in the same pass, followed by next at 7. early at -5 has been
                          // passed, so it starts in another pass of the same frame. later at 6 is
                          // still disabled and waits for the frame after the bar.
                          Step(e, 1);
                          j.push_back("|");
                          laterProbe.SetEnabled(true);
                          Step(e, 1);
                          std::erase_if(j, [](auto& s) { return s.find(":start") == std::string::npos && s != "|"; });
                      },
                      "switcher:start late:start next:start early:start | later:start"},
        LifecycleCase{"SceneBuildWakesAfterTheBuilderSetsFields",
                      [](Engine& e, auto& j) {
                          // While a scene is being built, awake is held back until the builder
                          // returns, so fields set after AddComponent are in place. Outside a
                          // build AddComponent wakes the component at once.
                          e.RegisterScene("S", [&j](Engine& en) {
                              auto& p = en.CreateObject("a").AddComponent<Probe>(j, "first");
                              j.push_back("configured");
                              (void)p;
                          });
                          // Called outside a frame, the load happens immediately. No step follows,
                          // so no start is expected.
                          e.LoadScene("S");
                      },
                      "configured first:awake first:enable"},
        LifecycleCase{"TimeScaleZeroStopsStepsNotFrames",
                      [](Engine& e, auto& j) {
                          e.CreateObject("a").AddComponent<Probe>(j);
                          // With no scaled time passing no fixed step comes due, but start, update
                          // and late update still run each frame.
                          e.GetTime().SetTimeScale(0);
                          Step(e, 2);
                      },
                      "p:awake p:enable p:start p:frame p:late p:frame p:late"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EngineObjects, DestroyIsDeferredAndFindsSkipPendingObjects) {
    auto engine = MakeEngine({.registerContent = false});
    Object& o = engine->CreateObject("Target");
    o.SetTag("Enemy");
    Ref<Object> ref(o);
    engine->Destroy(o);
    EXPECT_TRUE(ref) << "the object lives until the end of the frame";
    EXPECT_TRUE(o.IsPendingDestroy());
    // Lookups by name and tag leave out an object as soon as its destruction is requested, even
    // though references to it still hold.
    EXPECT_EQ(engine->Find("Target"), nullptr);
    EXPECT_EQ(engine->FindWithTag("Enemy"), nullptr);
    Step(*engine);
    EXPECT_FALSE(ref);
}

TEST(EngineObjects, DelayedDestroyCountsScaledSeconds) {
    auto engine = MakeEngine({.registerContent = false});
    Ref<Object> ref(engine->CreateObject("Later"));
    engine->Destroy(*ref, 0.5f);
    engine->GetTime().SetTimeScale(0.5f);
    // Each frame counts half of 1/60 s, so 59 frames are 0.492 s. Two more make 0.508 s and pass
    // the delay of 0.5 s.
    Step(*engine, 59);
    EXPECT_TRUE(ref) << "0.49 scaled seconds have passed";
    Step(*engine, 2);
    EXPECT_FALSE(ref);
}

TEST(EngineObjects, RefsToChildrenAndComponentsEmptyWithTheParent) {
    // Declared ahead of the engine, so it is destroyed after it and the probe can still write to
    // it during teardown.
    std::vector<std::string> j;
    auto engine = MakeEngine({.registerContent = false});
    Object& parent = engine->CreateObject("parent");
    Object& child = engine->CreateObject("child", &parent);
    Ref<Probe> probe(child.AddComponent<Probe>(j));
    Ref<Object> childRef(child);
    // Only the parent is named here. Its child and the child's component have to go with it.
    engine->Destroy(parent);
    Step(*engine);
    EXPECT_FALSE(probe);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(engine->ObjectCount(), 0u);
}

TEST(EngineObjects, SceneLoadReplacesAllButSurvivors) {
    auto engine = MakeEngine({.registerContent = false});
    engine->RegisterScene("A", [](Engine& e) { e.CreateObject("fromA"); });
    engine->RegisterScene("B", [](Engine& e) { e.CreateObject("fromB"); });
    engine->LoadScene("A");
    Ref<Object> a(engine->Find("fromA"));
    Object& keeper = engine->CreateObject("keeper");
    // Exempts the object from the clearing of the old scene, while the unmarked fromA is
    // destroyed.
    engine->DontDestroyOnLoad(keeper);
    Ref<Object> keep(keeper);
    engine->LoadScene("B");
    EXPECT_FALSE(a);
    EXPECT_TRUE(keep);
    EXPECT_NE(engine->Find("fromB"), nullptr);
    EXPECT_EQ(engine->SceneName(), "B");

    // An unknown scene name leaves the current scene as it is and writes the name to the log.
    engine->LoadScene("Nowhere");
    EXPECT_EQ(engine->SceneName(), "B");
    EXPECT_TRUE(engine->GetLog().Contains("Nowhere"));
}

TEST(EngineObjects, SceneLoadRequestedInAFrameHappensAtItsEnd) {
    auto engine = MakeEngine({.registerContent = false});
    engine->RegisterScene("A", [](Engine& e) { e.CreateObject("fromA"); });
    engine->RegisterScene("B", [](Engine& e) { e.CreateObject("fromB"); });
    engine->LoadScene("A");
    struct Loader : Component {
        bool sawA = false;
        void Update() override {
            GetEngine().LoadScene("B");
            sawA = GetEngine().Find("fromA") != nullptr;
        }
    };
    // Created after scene A was loaded and not marked as a survivor, so it goes when its own
    // request for scene B is carried out at the end of the frame.
    auto& loader = engine->CreateObject("loader").AddComponent<Loader>();
    Ref<Loader> ref(loader);
    Step(*engine);
    EXPECT_FALSE(ref) << "the loader belonged to scene A";
    EXPECT_NE(engine->Find("fromB"), nullptr);
}

TEST(EngineObjects, DestroyHandlersKnowAboutUnloading) {
    auto engine = MakeEngine({.registerContent = false});
    // Static because a local class cannot use the automatic variables of its function. It is
    // cleared first, as its contents would carry over if the test were repeated in the same
    // process.
    static std::vector<bool> seen;
    seen.clear();
    struct Watcher : Component {
        void OnDestroy() override { seen.push_back(IsUnloading()); }
    };
    engine->RegisterScene("A", [](Engine& e) { e.CreateObject("w").AddComponent<Watcher>(); });
    engine->LoadScene("A");
    Object& plain = engine->CreateObject("x");
    plain.AddComponent<Watcher>();
    engine->Destroy(plain);
    Step(*engine);
    // Loading A again tears down the first watcher as part of an unload, so it reports true, where
    // the one destroyed singly before it reported false.
    engine->LoadScene("A");
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST(EngineObjects, TemplatesInstantiateWithCreationInsideTheCall) {
    auto engine = MakeEngine({.registerContent = false});
    struct Part : Component {
        int woke = 0;
        float Tuning = 1;
        float seenTuning = 0;
        void Awake() override {
            ++woke;
            seenTuning = Tuning;
        }
    };
    engine->RegisterTemplate("Items/Thing", [](Object& root) {
        // Set after AddComponent returns, as in a scene build: awake has to wait until the factory
        // is done, or it would see the default of 1.
        root.AddComponent<Part>().Tuning = 7;
        Object& child = root.GetEngine().CreateObject("Child", &root);
        child.GetTransform().SetLocalPosition({1, 0, 0});
    });
    Object* parent = &engine->CreateObject("Parent");
    parent->GetTransform().SetPosition({10, 0, 0});
    // The position is in world space: the new object ends up at (3, 4, 0) although its parent
    // stands at x = 10. The turn of 90 degrees carries the child's local (1, 0, 0) to (0, 1, 0),
    // which puts it at (3, 5, 0).
    Object* o = engine->Instantiate("Items/Thing", {3, 4, 0}, 90, parent);
    ASSERT_NE(o, nullptr);
    auto* part = o->GetComponent<Part>();
    EXPECT_EQ(part->woke, 1);
    EXPECT_EQ(part->seenTuning, 7) << "awake runs after the factory configured the part";
    EXPECT_EQ(o->GetTransform().Position(), Vec3(3, 4, 0));
    EXPECT_EQ(o->Parent(), parent);
    EXPECT_EQ(o->FindChild("Child")->GetTransform().Position(), Vec3(3, 5, 0));

    // Instantiating from a live object must also have the tuned value ready by the time awake
    // runs.
    Object* copy = engine->Instantiate(*o, {0, 0, 0});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Part>()->seenTuning, 7);

    // Apart from an unknown name, these are an absolute path, one that climbs upwards, an empty
    // one, one with an empty part and one with a drive letter. Each gives null and no exception.
    for (const char* bad : {"Items/Missing", "/etc/passwd", "Items/../../x", "", "Items//Thing", "C:\\x"})
        EXPECT_EQ(engine->Instantiate(bad, {}), nullptr) << bad;
}

TEST(EngineObjects, LookupsFollowHierarchyAndCreationOrder) {
    auto engine = MakeEngine({.registerContent = false});
    struct Marker : Component {
        int id = 0;
    };
    Object& root = engine->CreateObject("root");
    Object& a = engine->CreateObject("a", &root);
    Object& a1 = engine->CreateObject("a1", &a);
    Object& b = engine->CreateObject("b", &root);
    // The markers are added in the order 0, 3, 2, 1, so a lookup that followed the order of adding
    // instead of the tree would fail the first check.
    root.AddComponent<Marker>().id = 0;
    b.AddComponent<Marker>().id = 3;
    a1.AddComponent<Marker>().id = 2;
    a.AddComponent<Marker>().id = 1;
    std::vector<int> order;
    for (auto* m : root.GetComponentsInChildren<Marker>()) order.push_back(m->id);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3})) << "pre-order, object first";
    // The index counts from 0 in the same pre-order, so 2 is the marker on a1.
    EXPECT_EQ(root.GetNthComponentInChildren<Marker>(2)->id, 2);
    // The search begins at the object itself, hence a1's own marker and not the one on a.
    EXPECT_EQ(a1.GetComponentInParent<Marker>()->id, 2);
    // Switching off a takes a1 out as well, leaving the markers on root and b.
    a.SetActive(false);
    order.clear();
    for (auto* m : root.GetComponentsInChildren<Marker>()) order.push_back(m->id);
    EXPECT_EQ(order, (std::vector<int>{0, 3})) << "inactive subtrees are skipped";
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 4u);
    order.clear();
    for (auto* m : engine->FindObjectsOfType<Marker>()) order.push_back(m->id);
    EXPECT_EQ(order, (std::vector<int>{0, 3})) << "creation order of components, active only";
    // a is still inactive at this point: looking up a child by path does not skip inactive
    // objects.
    EXPECT_EQ(root.FindChild("a/a1"), &a1);
}

// GetComponent remembers its last answers; they must follow every change of the list.
TEST(EngineObjects, LookupsFollowComponentsAddedAndDestroyedAfterThem) {
    auto engine = MakeEngine({.registerContent = false});
    // Not a component type itself, so it checks lookups by an interface that a component merely
    // also derives from.
    struct Listener {
        virtual ~Listener() = default;
        int heard = 0;
    };
    struct Plain : Component {};
    // Listener is the second base, so its part of the object has a different address from the
    // Component part. A remembered answer must return the pointer already converted to the type
    // asked for.
    struct Heard : Component, Listener {};
    struct T1 : Component {};
    struct T2 : Component {};
    struct T3 : Component {};
    struct T4 : Component {};
    Object& o = engine->CreateObject("o");
    o.AddComponent<Plain>();
    // Leaves a remembered "not there" behind, which adding Heard has to make invalid.
    EXPECT_EQ(o.GetComponent<Listener>(), nullptr);
    auto& heard = o.AddComponent<Heard>();
    EXPECT_EQ(o.GetComponent<Listener>(), static_cast<Listener*>(&heard)) << "found once added";
    EXPECT_EQ(o.GetComponent<Listener>(), static_cast<Listener*>(&heard)) << "and again, at the base's own address";
    // More types than the lookups remember, asked over and over, each present or not.
    auto& t2 = o.AddComponent<T2>();
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(o.GetComponent<T1>(), nullptr);
        EXPECT_EQ(o.GetComponent<T2>(), &t2);
        EXPECT_EQ(o.GetComponent<T3>(), nullptr);
        EXPECT_EQ(o.GetComponent<T4>(), nullptr);
        EXPECT_EQ(o.GetComponent<Heard>(), &heard);
    }
    engine->Destroy(heard);
    // Unlike a search for an object by name, GetComponent still returns a component whose
    // destruction is pending.
    EXPECT_EQ(o.GetComponent<Listener>(), static_cast<Listener*>(&heard)) << "destroy waits for the frame's end";
    Step(*engine);
    EXPECT_EQ(o.GetComponent<Listener>(), nullptr);
    EXPECT_EQ(o.GetComponent<Heard>(), nullptr);
    EXPECT_EQ(o.GetComponent<T2>(), &t2);
    // The lookups just above came back empty, so this once more checks that adding a component
    // replaces a remembered miss.
    auto& again = o.AddComponent<Heard>();
    EXPECT_EQ(o.GetComponent<Heard>(), &again);
}

TEST(EngineObjects, ComponentCanBeDestroyedAlone) {
    std::vector<std::string> j;
    auto engine = MakeEngine({.registerContent = false});
    Object& o = engine->CreateObject("a");
    Ref<Probe> p(o.AddComponent<Probe>(j));
    Step(*engine);
    engine->Destroy(*p);
    Step(*engine);
    EXPECT_FALSE(p);
    // The object itself stays, with an empty component list.
    EXPECT_EQ(o.Components().size(), 0u);
}

TEST(EngineObjects, ExceptionsInComponentsAreLoggedNotThrown) {
    auto engine = MakeEngine({.registerContent = false});
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    engine->CreateObject("t").AddComponent<Thrower>();
    // The exception is caught for each call and logged as an error. The component stays in use, so
    // two frames give two errors.
    EXPECT_NO_THROW(Step(*engine, 2));
    EXPECT_EQ(engine->GetLog().ErrorCount(), 2);
}


TEST(EngineObjects, FrameHooksReachOnlyTheirOwnersInCreationOrder) {
    std::vector<std::string> j;
    auto engine = MakeEngine({.registerContent = false});
    // Overrides one hook alone. Its pointer to the journal is set after AddComponent, which is
    // early enough because the hook first runs in a frame.
    struct OnlyLate : Component {
        std::vector<std::string>* j = nullptr;
        void LateUpdate() override { j->push_back("late"); }
    };
    struct OnlyFrame : Component {
        std::vector<std::string>* j = nullptr;
        std::string name;
        void Update() override { j->push_back(name); }
    };
    struct None : Component {};
    engine->CreateObject("n").AddComponent<None>();
    engine->CreateObject("l").AddComponent<OnlyLate>().j = &j;
    auto& a = engine->CreateObject("a").AddComponent<OnlyFrame>();
    a.j = &j;
    a.name = "a";
    Step(*engine, 2);
    // The late component was created first but comes second: updates of all objects are done
    // before any late update.
    EXPECT_EQ(Join(j), "a late a late");
    j.clear();
    auto& b = engine->CreateObject("b").AddComponent<OnlyFrame>();
    b.j = &j;
    b.name = "b";
    // While a is off, b alone gets the update. Switched on again, a returns to its place by
    // creation order ahead of b, and is not put at the end.
    a.SetEnabled(false);
    Step(*engine);
    a.SetEnabled(true);
    Step(*engine);
    EXPECT_EQ(Join(j), "b late a b late");
}
}  // namespace
