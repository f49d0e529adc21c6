/*
 * Runs coroutines on a real engine one frame at a time and compares a journal of which one resumed
 * in which frame. A fixture ties together the journal, the engine and one host; routines write
 * through that host and the tests move time on with Step. StartRoutine runs the body up to its
 * first wait inside the call, so marks made before any Step carry frame 0. A default frame lasts a
 * sixtieth of a second, which makes a wait of 0.1 seconds six frames. Later tests also count
 * active routines and logged errors, to show that nothing stays suspended after a stop, a throw or
 * the loss of its host.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "support/test_engine.h"

using namespace platform;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

// Hosts routines; the journal records "label@frame".
class Host : public Component {
public:
    // Has to be set before Mark is called, as Mark doesn't check it. MakeHost does this right
    // after adding the component.
    std::vector<std::string>* journal = nullptr;
    void Mark(const std::string& label) {
        journal->push_back(label + "@" + std::to_string(GetTime().FrameCount()));
    }
};

struct RoutineFixture {
    std::vector<std::string> journal;  // outlives the engine
    // The order of these members matters: the host is made from the engine and the journal, so
    // both must be initialised first.
    std::unique_ptr<Engine> engine = MakeEngine({.registerContent = false});
    Host& host;
    RoutineFixture() : host(MakeHost(*engine, journal, "host")) {}
    // Static, because the constructor calls it before the fixture is complete. The "hud" case uses
    // it again for a second host.
    static Host& MakeHost(Engine& e, std::vector<std::string>& j, const char* name) {
        auto& h = e.CreateObject(name).AddComponent<Host>();
        h.journal = &j;
        return h;
    }
};

// The label is taken by value so that the coroutine frame holds its own copy. A reference to the
// caller's temporary would dangle after the first wait.
Routine WaitThenMark(Host& h, float seconds, std::string label) {
    h.Mark(label + ".begin");
    co_await Wait(seconds);
    h.Mark(label);
}

Routine Chain(Host& h) {
    co_await Wait(0.05f);
    h.Mark("a");
    co_await Wait(0.05f);
    h.Mark("b");
    co_await NextFrame();
    h.Mark("c");
}

Routine Child(Host& h) {
    co_await Wait(0.1f);
    h.Mark("child");
}

Routine Parent(Host& h) {
    // StartRoutine runs the child to its first wait before the handle is awaited, so the child is
    // already under way here.
    co_await h.StartRoutine(Child(h));
    h.Mark("parent");
    co_await Child(h);  // awaiting a routine directly runs it on the same host
    h.Mark("parent2");
}

// Never finishes by itself, so only a stop or the end of its host removes it. The wait comes
// first, which puts the first tick in the frame after the start.
Routine Forever(Host& h) {
    for (;;) {
        co_await NextFrame();
        h.Mark("tick");
    }
}

struct RoutineCase {
    const char* name;
    std::function<void(RoutineFixture&)> script;
    std::vector<std::string> expected;
};

void PrintTo(const RoutineCase& c, std::ostream* os) { *os << c.name; }

class RoutineTable : public ::testing::TestWithParam<RoutineCase> {};

TEST_P(RoutineTable, ResumesOnTimeAndInOrder) {
    RoutineFixture f;
    GetParam().script(f);
    EXPECT_EQ(f.journal, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RoutineTable,
    ::testing::Values(
        RoutineCase{"StartRunsToFirstWaitInsideTheCall_WaitZeroIsNextFrame",
                    [](RoutineFixture& f) {
                        // One frame first, so the start falls in frame 1. "returned" lands between
                        // the two marks because StartRoutine comes back at the first wait, and a
                        // zero wait still resumes a frame later.
                        Step(*f.engine);
                        f.host.StartRoutine(WaitThenMark(f.host, 0, "z"));
                        f.journal.push_back("returned");
                        Step(*f.engine, 2);
                    },
                    {"z.begin@1", "returned", "z@2"}},
        RoutineCase{"SixFramesMeetATenthOfASecond",
                    [](RoutineFixture& f) {
                        Step(*f.engine);
                        // Started in frame 1 and due six frames later, so it resumes in frame 7.
                        f.host.StartRoutine(WaitThenMark(f.host, 0.1f, "w"));
                        Step(*f.engine, 10);
                    },
                    {"w.begin@1", "w@7"}},
        RoutineCase{"ChainedWaits",
                    [](RoutineFixture& f) {
                        // Each wait counts from the resume before it: 0.05 seconds is three
                        // frames, giving 3 and then 6, and NextFrame adds one for 7.
                        f.host.StartRoutine(Chain(f.host));
                        Step(*f.engine, 10);
                    },
                    {"a@3", "b@6", "c@7"}},
        RoutineCase{"WaitingOnAnotherRoutine",
                    [](RoutineFixture& f) {
                        // The first child ends in frame 6 and the parent resumes in that same
                        // frame. The second child starts there and needs six more, so both end in
                        // frame 12.
                        f.host.StartRoutine(Parent(f.host));
                        Step(*f.engine, 20);
                    },
                    {"child@6", "parent@6", "child@12", "parent2@12"}},
        RoutineCase{"DeactivationStopsForGood",
                    [](RoutineFixture& f) {
                        f.host.StartRoutine(Forever(f.host));
                        Step(*f.engine, 2);
                        // The routine ends with the deactivation. Switching the object on again
                        // brings no ticks in frames 5 and 6.
                        f.host.GetObject().SetActive(false);
                        Step(*f.engine, 2);
                        f.host.GetObject().SetActive(true);
                        Step(*f.engine, 2);
                    },
                    {"tick@1", "tick@2"}},
        RoutineCase{"DisablingTheComponentDoesNotStop",
                    [](RoutineFixture& f) {
                        f.host.StartRoutine(Forever(f.host));
                        Step(*f.engine);
                        // Only deactivating the object stops its routines; a disabled component
                        // keeps ticking in frames 2 and 3.
                        f.host.SetEnabled(false);
                        Step(*f.engine, 2);
                    },
                    {"tick@1", "tick@2", "tick@3"}},
        RoutineCase{"StopFinishedAndEmptyHandlesIsSafe",
                    [](RoutineFixture& f) {
                        RoutineHandle h = f.host.StartRoutine(WaitThenMark(f.host, 0, "x"));
                        Step(*f.engine, 2);
                        // The routine finished in frame 1, so the handle is stale by now. Stopping
                        // it, or an empty handle twice, changes nothing.
                        f.host.StopRoutine(h);
                        RoutineHandle empty;
                        f.host.StopRoutine(empty);
                        f.host.StopRoutine(empty);
                    },
                    {"x.begin@0", "x@1"}},
        RoutineCase{"DueTogetherResumeInStartOrder",
                    [](RoutineFixture& f) {
                        f.host.StartRoutine(WaitThenMark(f.host, 0.1f, "first"));
                        f.host.StartRoutine(WaitThenMark(f.host, 0.05f, "second"));
                        f.host.StartRoutine(WaitThenMark(f.host, 0.1f, "third"));
                        // Drops the three begin marks, which leaves only the order of resuming.
                        // The shorter wait comes first in frame 3; the two that are due in frame 6
                        // keep their start order.
                        f.journal.clear();
                        Step(*f.engine, 8);
                    },
                    {"second@3", "first@6", "third@6"}},
        RoutineCase{"TimeScaleZeroFreezesWaits",
                    [](RoutineFixture& f) {
                        f.host.StartRoutine(WaitThenMark(f.host, 0.1f, "w"));
                        f.engine->GetTime().SetTimeScale(0);
                        // Thirty frames pass without any game time, so the full 0.1 seconds is
                        // still owed. Six more frames pay it, in frame 36.
                        Step(*f.engine, 30);
                        f.engine->GetTime().SetTimeScale(1);
                        Step(*f.engine, 6);
                    },
                    {"w.begin@0", "w@36"}},
        RoutineCase{"HostedOnAnotherObjectDiesWithThatObject",
                    [](RoutineFixture& f) {
                        Host& hud = RoutineFixture::MakeHost(*f.engine, f.journal, "hud");
                        hud.StartRoutine(Forever(f.host));  // host's marks, hud's lifetime
                        Step(*f.engine, 1);
                        f.engine->Destroy(hud.GetObject());  // at the end of frame 2
                        Step(*f.engine, 3);
                    },
                    {"tick@1", "tick@2"}},
        RoutineCase{"RefusedOnInactiveObject",
                    [](RoutineFixture& f) {
                        f.host.GetObject().SetActive(false);
                        // The journal has no "never.begin", so a refused routine doesn't run even
                        // its first segment. Its handle tests false.
                        RoutineHandle h = f.host.StartRoutine(WaitThenMark(f.host, 0, "never"));
                        f.journal.push_back(h ? "started" : "refused");
                    },
                    {"refused"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Routines, RefusalIsLogged) {
    RoutineFixture f;
    f.host.GetObject().SetActive(false);
    f.host.StartRoutine(Forever(f.host));
    EXPECT_TRUE(f.engine->GetLog().Contains("inactive"));
}

Routine StopsItself(Host& h, RoutineHandle* self) {
    // This wait has to come before the handle is read: the caller's variable is only assigned once
    // StartRoutine returns, after the first segment.
    co_await NextFrame();
    h.StopRoutine(*self);
    h.Mark("after stop");  // runs on to the next wait, then ends
    co_await NextFrame();
    h.Mark("never");
}

TEST(Routines, StoppingItselfEndsAtTheNextWait) {
    RoutineFixture f;
    RoutineHandle h = f.host.StartRoutine(StopsItself(f.host, &h));
    Step(*f.engine, 3);
    EXPECT_EQ(f.journal, (std::vector<std::string>{"after stop@1"}));
    EXPECT_EQ(f.engine->Routines().ActiveCount(), 0u);
}

// The flag is taken by reference so that the condition sees the test change it. It must outlive
// the routine.
Routine UntilFlag(Host& h, bool& flag) {
    co_await Until([&] { return flag; });
    h.Mark("flag");
    co_await NextStep();
    h.Mark("step");
}

TEST(Routines, UntilAndNextStep) {
    RoutineFixture f;
    bool flag = false;
    f.host.StartRoutine(UntilFlag(f.host, flag));
    Step(*f.engine, 3);
    // Set between frames 3 and 4, so the check in frame 4 is the first to see it. The next fixed
    // step falls in frame 5.
    flag = true;
    Step(*f.engine, 2);
    EXPECT_EQ(f.journal, (std::vector<std::string>{"flag@4", "step@5"}));
}

TEST(Routines, DestroyingTheHostFreesSuspendedFrames) {
    RoutineFixture f;
    for (int i = 0; i < 5; ++i) f.host.StartRoutine(Forever(f.host));
    Step(*f.engine);
    EXPECT_EQ(f.engine->Routines().ActiveCount(), 5u);
    f.engine->Destroy(f.host.GetObject());
    Step(*f.engine);
    EXPECT_EQ(f.engine->Routines().ActiveCount(), 0u);
}


// A chain of routines each awaiting the next, the deepest waiting one frame.
Routine Deep(Host& h, int depth, int& finished) {
    // Depth 0 is the innermost routine, so a start at depth n makes n + 1 routines. Each one adds
    // to the count as it ends, from the deepest outwards.
    if (depth > 0) co_await Deep(h, depth - 1, finished);
    else co_await NextFrame();
    ++finished;
}

// The same chain through handles started by hand.
Routine DeepByHandle(Host& h, int depth, int& finished) {
    if (depth > 0) co_await h.StartRoutine(DeepByHandle(h, depth - 1, finished));
    else co_await NextFrame();
    ++finished;
}

TEST(Routines, HundredThousandDeepChainsCompleteWithoutNesting) {
    constexpr int Depth = 100000;
    RoutineFixture f;
    int finished = 0;
    f.host.StartRoutine(Deep(f.host, Depth, finished));
    // The whole chain is already suspended when StartRoutine returns. One frame then wakes the
    // deepest, and all the others finish within that frame.
    EXPECT_EQ(f.engine->Routines().ActiveCount(), static_cast<std::size_t>(Depth + 1));
    Step(*f.engine);
    EXPECT_EQ(finished, Depth + 1);
    EXPECT_EQ(f.engine->Routines().ActiveCount(), 0u);
}

TEST(Routines, DeepChainOfHandlesCompletes) {
    // Each plain start runs inside its parent's segment, so this depth is the caller's
    // stack; completions still unwind through the queue.
    constexpr int Depth = 2000;
    RoutineFixture f;
    int finished = 0;
    f.host.StartRoutine(DeepByHandle(f.host, Depth, finished));
    Step(*f.engine);
    EXPECT_EQ(finished, Depth + 1);
}

Routine ThrowingCondition(Host& h, int& checks) {
    h.Mark("begin");
    co_await Until([&]() -> bool {
        // The first check returns false, so the throw comes from a later check of a routine that
        // is already waiting.
        if (++checks == 2) throw std::runtime_error("bad condition");
        return false;
    });
    h.Mark("never");
}

Routine ThrowingAnything(Host& h) {
    // The return type has to be written out, since a body that only throws would be deduced as
    // void.
    co_await Until([]() -> bool { throw 42; });
    h.Mark("never");
}

TEST(Routines, ThrowingConditionEndsTheRoutineNotTheFrame) {
    RoutineFixture f;
    int checks = 0;
    f.host.StartRoutine(ThrowingCondition(f.host, checks));
    f.host.StartRoutine(ThrowingAnything(f.host));
    // Started last, so its ticks show that the throws above didn't cut the frame short for the
    // routines after them.
    f.host.StartRoutine(Forever(f.host));
    Step(*f.engine, 3);
    EXPECT_FALSE(f.engine->InFrame());
    EXPECT_EQ(f.journal, (std::vector<std::string>{"begin@0", "tick@1", "tick@2", "tick@3"}))
        << "later routines and frames go on";
    EXPECT_EQ(checks, 2) << "the routine ended with the throw";
    EXPECT_EQ(f.engine->Routines().ActiveCount(), 1u);
    EXPECT_EQ(f.engine->GetLog().ErrorCount(), 2);
}

// Deactivates its own host, then awaits things that are refused or empty.
Routine SwitchesItsHostOff(Host& h, int how) {
    co_await NextFrame();
    // The routine is stopped here but its code goes on to the next await, and each choice below
    // has to end it there.
    h.GetObject().SetActive(false);
    if (how == 0) co_await h.StartRoutine(WaitThenMark(h, 0, "child"));  // refused: host off
    if (how == 1) co_await RoutineHandle{};
    if (how == 2) co_await Routine{};
    if (how == 3) co_await WaitThenMark(h, 0, "child");
    h.Mark("kept running");
    co_await NextFrame();
}

TEST(Routines, StoppedByDeactivationEndsAtAnyAwait) {
    for (int how = 0; how < 4; ++how) {
        RoutineFixture f;
        f.host.StartRoutine(SwitchesItsHostOff(f.host, how));
        Step(*f.engine, 2);
        // The journal also lacks "child.begin", so cases 0 and 3 didn't start the child.
        EXPECT_EQ(f.journal, std::vector<std::string>{}) << "case " << how;
        EXPECT_EQ(f.engine->Routines().ActiveCount(), 0u) << "case " << how;
    }
}

TEST(Routines, EmptyAwaitsGoOnAtOnceInALiveRoutine) {
    RoutineFixture f;
    // The host is a parameter, not a capture: parameters are kept in the coroutine frame, while
    // captures stay in the lambda object.
    auto body = [](Host& h) -> Routine {
        co_await RoutineHandle{};
        co_await Routine{};
        h.Mark("on");
    };
    f.host.StartRoutine(body(f.host));
    EXPECT_EQ(f.journal, (std::vector<std::string>{"on@0"}));
}

TEST(Routines, InfiniteWaitNeverResumes) {
    RoutineFixture f;
    f.host.StartRoutine(WaitThenMark(f.host, std::numeric_limits<float>::infinity(), "inf"));
    // NaN behaves like a zero wait and resumes in the next frame, while infinity stays suspended
    // and is the one routine still active.
    f.host.StartRoutine(WaitThenMark(f.host, std::numeric_limits<float>::quiet_NaN(), "nan"));
    f.engine->GetTime().SetTimeScale(100);
    Step(*f.engine, 120);
    EXPECT_EQ(f.journal, (std::vector<std::string>{"inf.begin@0", "nan.begin@0", "nan@1"}));
    EXPECT_EQ(f.engine->Routines().ActiveCount(), 1u);
}

Routine LoadsASceneAtOnce(Host& h, std::vector<std::string>& j) {
    j.push_back("before");
    // The host is gone after this line, so what follows may use only the journal passed in
    // separately. The coroutine's own frame has to last until its next await.
    h.GetEngine().LoadScene("Other");  // outside a frame: frees the host here
    j.push_back("after");
    co_await NextFrame();
    j.push_back("never");
}

TEST(Routines, FirstSegmentThatUnloadsItsHostEndsCleanly) {
    std::vector<std::string> j;
    auto engine = MakeEngine({.registerContent = false});
    engine->RegisterScene("Other", [](Engine& e) { e.CreateObject("other"); });
    Ref<Host> host(engine->CreateObject("host").AddComponent<Host>());
    // The host dies while StartRoutine is still running on it, so the handle that comes back names
    // a routine that is no longer running.
    RoutineHandle h = host->StartRoutine(LoadsASceneAtOnce(*host, j));
    EXPECT_FALSE(host);
    EXPECT_FALSE(engine->Routines().IsRunning(h));
    Step(*engine, 2);
    EXPECT_EQ(j, (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(engine->Routines().ActiveCount(), 0u);
}
}  // namespace
