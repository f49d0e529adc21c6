/*
 * Plays the Sandbox scene for 120 frames in a fresh engine and checks the text trace, first for
 * its milestones and then for being identical across two runs with one seed.
 */
#include <gtest/gtest.h>

#include "support/test_engine.h"

using namespace platform;
using testing_support::MakeEngine;
using testing_support::Step;
using testing_support::TraceRecorder;

namespace {

// The trace is returned by value, because the engine and its recorder end with this call.
std::string RunSandbox(std::uint64_t seed) {
    auto engine = MakeEngine({.seed = seed});
    TraceRecorder trace(*engine);
    engine->LoadScene("Sandbox");
    Step(*engine, 120);
    return trace.Text();
}

TEST(SandboxScenario, RunsItsRoutineAndChangesScene) {
    std::string trace = RunSandbox(1);
    EXPECT_NE(trace.find("1 log Sandbox started"), std::string::npos) << trace;
    EXPECT_NE(trace.find("16 log tick 1 at 16"), std::string::npos) << trace;
    EXPECT_NE(trace.find("log Doomed is gone"), std::string::npos) << trace;
    EXPECT_NE(trace.find("event scene SandboxNext"), std::string::npos) << trace;
    EXPECT_NE(trace.find("log SandboxNext started"), std::string::npos) << trace;
}

TEST(SandboxScenario, SameFlagsGiveTheSameTrace) { EXPECT_EQ(RunSandbox(7), RunSandbox(7)); }

}  // namespace
