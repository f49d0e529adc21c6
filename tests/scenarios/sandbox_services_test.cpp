/*
 * Steps the Sandbox scene for 30 frames and reads the results from two places: the trace, for the
 * lines the scene logged, and the engine's data files, for the record it saved.
 */
#include <gtest/gtest.h>

#include "platform/services/files.h"
#include "support/test_engine.h"

using namespace platform;
using testing_support::MakeEngine;
using testing_support::Step;
using testing_support::TraceRecorder;

namespace {

TEST(SandboxServicesScenario, SavesARecordAndPlaysASoundToItsEnd) {
    auto engine = MakeEngine();
    TraceRecorder trace(*engine);
    engine->LoadScene("Sandbox");
    Step(*engine, 30);
    EXPECT_NE(trace.Text().find("1 log Sandbox record read back: same"), std::string::npos) << trace.Text();
    // The gem sound lasts 0.2 s: 12 frames of 1/60 s; it goes in the frame it ends.
    EXPECT_NE(trace.Text().find("log Sandbox clip finished after 12 frames"), std::string::npos) << trace.Text();
    // A file that can't be read becomes an empty string, so the comparison fails and shows both
    // texts.
    EXPECT_EQ(Files::Of(*engine).ReadAllText("/sandbox.json").value_or(""), R"({
    "level": 3,
    "volume": 0.6,
    "visited": true,
    "switches": [
        true,
        false,
        true
    ]
})");
}

}  // namespace
