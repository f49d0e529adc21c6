/*
 * Steps the engine from the ending story to the main menu, timing both scenes by counted frames
 * and searching the recorded trace for errors at the end.
 */
#include <gtest/gtest.h>

#include "game/run/global_variables.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;

namespace {

// After the last world: the ending story, the credits with both songs, then the main menu.
TEST(EndingTest, TheEndingStoryLeadsThroughTheCreditsBackToTheMainMenu) {
    auto engine = testing_support::MakeEngine();
    // An empty scene stands in when no menu is registered, so the credits have somewhere to go.
    if (!engine->HasScene("MainMenu")) engine->RegisterScene("MainMenu", [](Engine&) {});
    testing_support::TraceRecorder trace(*engine);
    GlobalVariables::WorldIndex = 11;
    engine->LoadScene("EndStory");
    int frames = 0;
    while (engine->SceneName() == "EndStory" && frames < 12 * 60) testing_support::Step(*engine), ++frames;
    EXPECT_EQ(engine->SceneName(), "EndCredits");
    // 9.3 seconds is 558 frames, give or take 6.
    EXPECT_NEAR(frames / 60.0, 8.5 + 0.8, 0.1);
    frames = 0;
    while (engine->SceneName() == "EndCredits" && frames < 60 * 60) testing_support::Step(*engine), ++frames;
    EXPECT_EQ(engine->SceneName(), "MainMenu");
    EXPECT_GT(frames / 60.0, 30) << "both songs play";
    GlobalVariables::WorldIndex = 0;
    for (const auto& line : trace.Lines()) EXPECT_EQ(line.find(" error "), std::string::npos) << line;
}

}  // namespace
