// The title screen and the level selector's buttons on their real scenes: where each
// leads, what it resets on the way, and that one press makes one scene change.
#include <gtest/gtest.h>

#include "front_end/level_selector.h"
#include "front_end/start_screen.h"
#include "game/game_manager.h"
#include "game/hud/gui_manager.h"
#include "game/level/picker_tile_map.h"
#include "game/run/global_variables.h"
#include "platform/input/input_manager.h"
#include "platform/services/app.h"
#include "platform/services/files.h"
#include "player/character_behavior.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::MakeEngine;
using testing_support::Step;
using testing_support::TraceRecorder;

namespace {

// The run's values are global and survive from test to test, so they are reset before each engine
// is made. The recorder is attached before a scene loads, which lets Loads count the first load
// too.
class FrontEndScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalVariables::ResetToDefaults();
        engine = MakeEngine();
        trace = std::make_unique<TraceRecorder>(*engine);
    }
    // The recorder was built on the engine, so it is released while the engine still exists.
    void TearDown() override { trace.reset(); }
    // Matching the end of the line, with the space before the name, keeps a longer scene name that
    // merely begins or ends with the same text from being counted.
    int Loads(const std::string& scene) {
        int n = 0;
        for (const std::string& line : trace->Lines())
            if (line.ends_with(" scene " + scene)) ++n;
        return n;
    }
    // Stops on the first frame in the wanted scene, and runs none if it is already there. After
    // the frame limit the assertion fails, which leaves this helper but not the calling test.
    void Until(const std::string& scene, int frames = 200) {
        for (int i = 0; i < frames && engine->SceneName() != scene; ++i) Step(*engine);
        ASSERT_EQ(engine->SceneName(), scene);
    }
    InputManager& Input() { return engine->Service<InputManager>(); }
    // The selector button of the level selector scene for a world and level index.
    LevelSelector* Button(int world, int levelIndex, const std::string& name = "") {
        // Without a name, only buttons that have no override are compared by world and level. With
        // a name, the two numbers are ignored, which is why callers pass 0, 0. The result is null
        // when nothing matches.
        for (LevelSelector* s : engine->FindObjectsOfType<LevelSelector>())
            if (name.empty() ? s->NameOverride.empty() && s->WorldNumber == world && s->LevelIndex == levelIndex
                             : s->NameOverride == name)
                return s;
        return nullptr;
    }
    std::unique_ptr<Engine> engine;
    std::unique_ptr<TraceRecorder> trace;
};

TEST_F(FrontEndScenesTest, TheTitleLeadsOnOnceAtTheJumpButton) {
    engine->LoadScene("StartScreen");
    Step(*engine, 30);
    GUIManager* hud = GUIManager::Instance(*engine);
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(hud->HUD->ActiveSelf());
    EXPECT_FALSE(hud->FaderShown());
    // Held for one frame, then released, so the press at the end of the next block is a new one
    // and not a continuation.
    Input().SetVirtualButton("Jump", true);
    Step(*engine);
    Input().SetVirtualButton("Jump", false);
    Step(*engine, 10);
    EXPECT_TRUE(hud->FaderShown());
    Input().SetVirtualButton("Jump", true);  // again during the fade: ignored
    Step(*engine);
    Input().SetVirtualButton("Jump", false);
    Until("MainMenu", 80);
    // The extra 90 frames give a wrongly accepted second press time to load the menu again before
    // the loads are counted.
    Step(*engine, 90);
    EXPECT_EQ(Loads("MainMenu"), 1);
}

TEST_F(FrontEndScenesTest, KeysAndPadsPressTheTitlesJumpButton) {
    engine->LoadScene("StartScreen");
    Step(*engine, 5);
    Input().SimulateKey("Space", true);
    Step(*engine);
    Input().SimulateKey("Space", false);
    // Checked before the fade has ended: the flag must be set by the very press that starts the
    // change.
    EXPECT_TRUE(engine->FindObjectOfType<StartScreen>()->Loading());
    Until("MainMenu", 80);
}

TEST_F(FrontEndScenesTest, ALevelButtonStartsAFreshLevelFromItsStartWithoutASlot) {
    engine->LoadScene("LevelSelector");
    Step(*engine, 2);
    EXPECT_TRUE(App::Of(*engine).CursorVisible());
    // Left over from an earlier run: a bonus level, a backward move, a slot.
    GlobalVariables::ForceLevelNumber = 1002;
    GlobalVariables::IsBonus = true;
    GlobalVariables::direction = DirectionEnum::Backwards;
    GlobalVariables::SaveSlot = 1;
    GlobalVariables::LoadSaved = true;
    GlobalVariables::SavedLevelIndex = 2;
    ASSERT_NE(Button(1, 1), nullptr);
    Button(1, 1)->GoToLevel();
    Button(1, 2)->GoToLevel();  // a second press while the first fades: ignored
    EXPECT_FALSE(GlobalVariables::LoadSaved);
    EXPECT_EQ(GlobalVariables::SavedLevelIndex, -1);
    EXPECT_EQ(GlobalVariables::WorldIndex, 1);
    // The ignored second press was for index 2, so a 1 here shows that it changed no values
    // either.
    EXPECT_EQ(GlobalVariables::LevelIndex, 1);
    EXPECT_EQ(GlobalVariables::ForceLevelNumber, -1);
    EXPECT_FALSE(GlobalVariables::IsBonus);
    EXPECT_EQ(GlobalVariables::direction, DirectionEnum::Forwards);
    EXPECT_EQ(GlobalVariables::SaveSlot, -1);
    Until("World1");
    Step(*engine, 10);
    EXPECT_EQ(Loads("World1"), 1);
    auto* grid = engine->FindObjectOfType<PickerTileMap>();
    ASSERT_NE(grid, nullptr);
    // The index counts from 0 and the level number from 1, so index 1 is level 2.
    EXPECT_EQ(grid->LevelNumber, 2);
    CharacterBehavior* player = GameManager::Instance(*engine).Player.Get();
    ASSERT_NE(player, nullptr);
    EXPECT_LT(player->GetTransform().Position().x, 0) << "spawned at the level's start";

    // Leaving the level writes no save file, yet the run goes on with its values.
    player->Health = 3;
    grid->NextLevel();
    // The grid is looked up anew on each pass, because moving to the next level may replace the
    // object found earlier.
    for (int i = 0; i < 200 && engine->FindObjectOfType<PickerTileMap>() &&
                    engine->FindObjectOfType<PickerTileMap>()->LevelNumber != 3;
         ++i)
        Step(*engine);
    EXPECT_EQ(engine->FindObjectOfType<PickerTileMap>()->LevelNumber, 3);
    // The slot was reset to -1 above, so no saved run may appear on disk although the health was
    // handed on.
    EXPECT_TRUE(Files::Of(*engine).List("/saved*").empty());
    EXPECT_EQ(GlobalVariables::StartHealth, 3);
}

TEST_F(FrontEndScenesTest, ANamedButtonLoadsItsSceneAndLeavesTheRunAlone) {
    engine->LoadScene("LevelSelector");
    Step(*engine, 2);
    // Markers that differ from the button's 0, 0. They must survive both the failed and the
    // successful load.
    GlobalVariables::WorldIndex = 4;
    GlobalVariables::LevelIndex = 3;
    Button(0, 0, "Leaderboard")->GoToLevel();  // no such scene yet: it stays
    // Long enough for a fade to finish, had the button started one towards the scene that does not
    // exist.
    Step(*engine, 90);
    EXPECT_EQ(engine->SceneName(), "LevelSelector");
    EXPECT_TRUE(engine->GetLog().Contains("Scene Leaderboard does not exist yet"));
    // A refused load must not count as a change in progress, or this press would be ignored like a
    // second press during a fade.
    Button(0, 0, "StartScreen")->GoToLevel();
    EXPECT_TRUE(engine->GetLog().Contains("Loading level: StartScreen"));
    Until("StartScreen");
    EXPECT_EQ(GlobalVariables::WorldIndex, 4);
    EXPECT_EQ(GlobalVariables::LevelIndex, 3);
}

TEST_F(FrontEndScenesTest, RestartReloadsAtOnceAndBackGoesToTheMainMenu) {
    engine->LoadScene("LevelSelector");
    Step(*engine, 2);
    // Paused first, so the check after the restart shows that the reload ends the pause.
    GameManager::Instance(*engine).Pause();
    Button(1, 0)->RestartLevel();  // between frames the reload happens at once
    // One load from the start of the test and one from the restart, with no frame stepped in
    // between.
    EXPECT_EQ(Loads("LevelSelector"), 2);
    EXPECT_FALSE(GameManager::Instance(*engine).Paused());
    Step(*engine);
    // The button is searched for again, since the reload replaced the scene that held the earlier
    // one.
    Button(1, 0)->BackToMainMenu();
    Until("MainMenu");
}

TEST_F(FrontEndScenesTest, AnArrowsClickEndsItsClickFlag) {
    engine->LoadScene("MainMenu");
    Step(*engine, 2);
    Arrow* arrow = engine->FindObjectOfType<Arrow>();
    ASSERT_NE(arrow, nullptr);
    Animator* animator = arrow->GetComponent<Animator>();
    // The flag is set and the handler called by hand with no frame in between, so only animEnd can
    // have cleared it.
    animator->SetBool("Click", true);
    arrow->animEnd();
    EXPECT_FALSE(animator->GetBool("Click"));
}

}  // namespace
