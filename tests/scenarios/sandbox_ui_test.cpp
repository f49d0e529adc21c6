/*
 * Feeds a recorded input script into the Sandbox scene and checks what the UI logs and how the
 * Jump button reads. Both tests go through RunSandboxUi, which loads the replay before the scene,
 * steps 40 frames and returns the trace. The second test also records that input to a file and
 * plays the recording back, expecting the first trace again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/input/input_manager.h"
#include "support/test_engine.h"

using namespace platform;
using testing_support::MakeEngine;
using testing_support::Step;
using testing_support::TraceRecorder;

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::string ReplayPath = std::string(DEZ_TEST_FIXTURES) + "/replays/sandbox_ui.txt";

std::string RunSandboxUi(const std::string& replay, const std::string& recordTo = "") {
    auto engine = MakeEngine();
    auto& input = engine->Service<InputManager>();
    EXPECT_TRUE(input.LoadReplay(replay));
    if (!recordTo.empty()) {
        EXPECT_TRUE(input.StartRecording(recordTo));
    }
    TraceRecorder trace(*engine);
    engine->LoadScene("Sandbox");
    std::string jump;
    for (int i = 0; i < 40; ++i) {
        Step(*engine);
        // One letter per step: D for the frame of the press, H while held, a dot otherwise.
        // GetButtonDown is asked first so that the press shows as D even if GetButton is true as
        // well. Index 29 is the 30th step, matching the recording's "30 0 Jump 1".
        jump += input.GetPlayer(0)->GetButtonDown("Jump") ? 'D' : input.GetPlayer(0)->GetButton("Jump") ? 'H' : '.';
    }
    EXPECT_EQ(jump.substr(28, 6), ".DHH..") << jump;
    EXPECT_EQ(engine->GetLog().ErrorCount(), 0) << trace.Text();
    return trace.Text();
}

int Count(const std::string& text, const std::string& line) {
    int n = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
}

TEST(SandboxUiScenario, AReplayPressesTheButtonMovesTheSliderAndTypesOnce) {
    std::string trace = RunSandboxUi(ReadFile(ReplayPath));
    const char* expected[] = {
        "6 log ui: button Press clicked\n",
        "10 log ui: slider 0.25\n",
        "12 log ui: slider 0.75\n",
        "26 log ui: field 'Dez'\n",
    };
    for (const char* line : expected) EXPECT_EQ(Count(trace, line), 1) << line << trace;
    // Together with the four checks above, this total rules out any further ui line.
    EXPECT_EQ(Count(trace, "ui: "), 4) << trace;
}

TEST(SandboxUiScenario, ReplaysAreDeterministicAndARecordingReplaysTheSame) {
    std::string replay = ReadFile(ReplayPath);
    auto file = std::filesystem::temp_directory_path() / ("dez_sandbox_ui_" + std::to_string(::getpid()) + ".txt");
    std::string first = RunSandboxUi(replay, file.string());
    EXPECT_EQ(first, RunSandboxUi(replay));
    std::string recorded = ReadFile(file.string());
    std::filesystem::remove(file);
    EXPECT_NE(recorded.find("30 0 Jump 1"), std::string::npos) << recorded;
    EXPECT_EQ(RunSandboxUi(recorded), first);
}

}  // namespace
