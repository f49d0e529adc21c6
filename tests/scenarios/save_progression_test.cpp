// Leaving levels on the real World scenes: the slot and per-level files written on the way,
// where each door leads (next level, next world, the ending, back into the previous world,
// into and out of a bonus level), the analytics events, and what a level looks like when it
// is entered again or reloaded after a death.
#include <gtest/gtest.h>

#include "game/audio/sound_manager.h"
#include "game/game_manager.h"
#include "game/level/gateway.h"
#include "platform/input/input_manager.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "game/level/picker_tile_map.h"
#include "game/run/picker_level_save.h"
#include "game/run/picker_save.h"
#include "level_objects/traps/dissolve_block.h"
#include "level_objects/pickups/coin.h"
#include "level_objects/power/plug.h"
#include "platform/services/analytics.h"
#include "platform/services/files.h"
#include "platform/ui/scene_fade.h"
#include "player/character_behavior.h"
#include "support/fixture_files.h"
#include "support/temp_data_dir.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::MakeEngine;
using testing_support::ReadFixture;
using testing_support::Step;
using testing_support::TraceRecorder;

namespace {

// The list keeps the order items() yields, so comparing two lists checks key order as well as
// names. Text that does not parse gives an empty list.
std::vector<std::string> KeysOf(const std::string& text) {
    std::vector<std::string> keys;
    if (auto json = ParseJson(text))
        for (auto& [key, value] : json->items()) keys.push_back(key);
    return keys;
}

// The run's state lives in statics that outlast an engine, so each test starts by resetting them.
// A typical test calls Start to enter a level, changes the state, calls Leave to go through a
// door, and reads the outcome from the statics, the files, the trace or the recorded events.
class SaveProgressionTest : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalVariables::ResetToDefaults();
        GlobalVariables::SaveSlot = 0;  // as the main menu's first slot sets it
        LevelVariables::Reset();
        engine = MakeEngine();
        trace = std::make_unique<TraceRecorder>(*engine);
        events = std::make_unique<RecordingAnalyticsSink>(*engine);
        // An empty scene under this name gives the move after the last world something to load
        // without playing the story.
        engine->RegisterScene("EndStory", [](Engine&) {});
    }
    // Both recorders were built on the engine, so they go before it. The engine itself is released
    // with the fixture; it is declared first and therefore destroyed last.
    void TearDown() override {
        events.reset();
        trace.reset();
    }

    // The world scene at a level, with the fixture layout standing in for the given levels.
    void Start(int world, int levelIndex, std::initializer_list<int> levelNumbers,
               const std::string& fixture = "levels/doors.json") {
        for (int number : levelNumbers) engine->RegisterTextAsset("Levels/level" + std::to_string(number), ReadFixture(fixture));
        GlobalVariables::WorldIndex = world;
        GlobalVariables::LevelIndex = levelIndex;
        engine->LoadScene("World" + std::to_string(world));
        Step(*engine, 4);
    }
    // Looked up afresh on each call because a door loads a new scene; do not hold the reference
    // across Leave. In a scene without a PickerTileMap, such as the empty EndStory, there is
    // nothing to dereference.
    PickerTileMap& Grid() { return *engine->FindObjectOfType<PickerTileMap>(); }
    GameManager& gm() { return GameManager::Instance(*engine); }
    // Leaves through a door of the given kind and waits for the next scene to stand.
    void Leave(bool forward, bool bonus, const std::string& nextScene) {
        // IsBonus has to be set before the door call, which takes no argument for it.
        GlobalVariables::IsBonus = bonus;
        // Loads are counted instead of comparing scene names because the next scene often has the
        // same name: World1 to World1 shows up as a count going from 1 to 2. The loop gives up
        // after 200 frames and the assertion below reports it.
        int before = SceneLoads(nextScene);
        if (forward) Grid().NextLevel();
        else Grid().PrevLevel();
        for (int i = 0; i < 200 && SceneLoads(nextScene) == before; ++i) Step(*engine);
        ASSERT_GT(SceneLoads(nextScene), before) << "no load of " << nextScene;
        Step(*engine, 4);
        // The screen fades back in before the next door can be taken.
        for (int i = 0; i < 200 && SceneFade::IsFading(*engine); ++i) Step(*engine);
    }
    int SceneLoads(const std::string& name) {
        int n = 0;
        // ends_with separates names that share a start: a line for World10 contains "event scene
        // World1" but does not end with it.
        for (const std::string& line : trace->Lines())
            if (line.ends_with("event scene " + name)) ++n;
        return n;
    }
    std::optional<std::string> File(const std::string& name) { return Files::Of(*engine).ReadAllText(name); }
    std::vector<std::string> EventNames() { return events->Names(); }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<TraceRecorder> trace;
    std::unique_ptr<RecordingAnalyticsSink> events;
};

TEST_F(SaveProgressionTest, LeavingForwardWritesBothFilesInTheirKeyOrder) {
    Start(1, 0, {1, 2});
    gm().SetPoints(120);
    gm().SetSpecialPoints(2);
    gm().Player->Health = 4;
    Step(*engine, 30);
    Leave(true, false, "World1");

    auto slot = File("/savedgame0.json");
    // The level file is named by slot, world and zero-based level index, so level number 1 of
    // world 1 is saved as 0_1_0.
    auto level = File("/savedlevel0_1_0.json");
    ASSERT_TRUE(slot && level) << "slot 0 stands in when no slot was chosen";
    EXPECT_EQ(KeysOf(*slot), KeysOf(ReadFixture("saves/savedgame0.json")));
    EXPECT_EQ(KeysOf(*level), KeysOf(ReadFixture("saves/savedlevel0_1_0.json")));
    EXPECT_NE(slot->find("\n    \"SavedWorldIndex\": 1,"), std::string::npos) << "pretty printed, 4 spaces";

    auto save = PickerSave::Read(*slot);
    ASSERT_TRUE(save);
    EXPECT_EQ(save->SavedWorldIndex, 1);
    // The slot stores the level to enter next, index 1, not the one just left.
    EXPECT_EQ(save->SavedLevelIndex, 1);
    EXPECT_EQ(save->SavedHealth, 4);
    EXPECT_EQ(save->SavedEnergy, 120);
    EXPECT_EQ(save->SavedSpecialGems, 2);
    EXPECT_EQ(save->SavedMaxGems, 599);
    EXPECT_EQ(save->SavedPlayerTwoHealth, 0);
    // Start stepped 4 frames and the test 30 more, so 34 / 60 = 0.567 s of play; with the 0.1 s
    // added the accepted range is about 0.617 to 0.717 s.
    EXPECT_NEAR(save->SavedGameTime, 34.0f / 60 + 0.1f, 0.05f);

    // The next level is entered with what was written.
    EXPECT_EQ(Grid().LevelNumber, 2);
    EXPECT_FALSE(GlobalVariables::LoadSaved) << "read and cleared";
    EXPECT_EQ(GlobalVariables::StartHealth, 4);
    EXPECT_EQ(gm().Player->Health, 4);
    EXPECT_EQ(gm().Points(), 120);
    EXPECT_EQ(GlobalVariables::TotalGameTime, save->SavedGameTime);

    ASSERT_EQ(events->Events().size(), 1u);
    const AnalyticsEvent& e = events->Events()[0];
    EXPECT_EQ(e.name, "level_complete");
    ASSERT_EQ(e.params.size(), 3u);
    EXPECT_EQ(e.params[0].name, "level");
    // The event gives the zero-based index of the level left, 0, although the run already stands
    // in the next level.
    EXPECT_EQ(std::get<int>(e.params[0].value), 0);
    EXPECT_EQ(e.params[1].name, "world");
    EXPECT_EQ(std::get<int>(e.params[1].value), 1);
    EXPECT_EQ(e.params[2].name, "time_elapsed");
    EXPECT_GT(std::get<float>(e.params[2].value), 0.5f);
}

// What a move does to the music position the next scene starts at.
enum class Music { Carried, Reset, Kept };

// Start position first, expectations second. Level numbers run through the worlds seven at a time:
// (world - 1) * 7 + levelIndex + 1, so world 3, index 6 is 21. Adding 1000 gives the bonus level,
// as with 12 and 1012. A force value of -1 means no level is forced. levelIndexAfter is compared
// with the slot file, not with the static.
struct MoveCase {
    const char* name;
    int world, levelIndex, levelNumber;
    bool forward, bonus;
    int forceBefore;
    std::string nextScene;
    int worldAfter, levelIndexAfter, forceAfter;
    std::vector<std::string> events;
    Music music;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class ProgressionTest : public SaveProgressionTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ProgressionTest, DoorLeadsWhereTheRunGoesNext) {
    const MoveCase& c = GetParam();
    GlobalVariables::ForceLevelNumber = c.forceBefore;
    // The levels a door may lead to have layouts too: a world scene without one goes back to
    // the start of the game.
    const int n = c.levelNumber % 1000;
    // For 1012, n is 12, so layouts 11, 12, 13 and 1012 are registered; for 21 they are 20, 21, 22
    // and 1021.
    Start(c.world, c.levelIndex, {c.levelNumber, n - 1, n, n + 1, n + 1000});
    ASSERT_EQ(Grid().LevelNumber, c.forceBefore > 0 ? c.forceBefore : c.levelNumber);
    // A marker that neither of the other outcomes accepts: Carried must lie between 0 and 60 and
    // Reset must be 0, so finding 123 again shows that the move left the position alone.
    constexpr float Untouched = 123;
    SoundManager::PauseTimePosition = Untouched;
    Leave(c.forward, c.bonus, c.nextScene);
    switch (c.music) {
    case Music::Carried:
        EXPECT_GT(SoundManager::PauseTimePosition, 0);
        EXPECT_LT(SoundManager::PauseTimePosition, 60) << "the background layer's playing time";
        break;
    case Music::Reset: EXPECT_EQ(SoundManager::PauseTimePosition, 0); break;
    case Music::Kept: EXPECT_EQ(SoundManager::PauseTimePosition, Untouched); break;
    }
    // The position is static and SetUp does not reset it, so it is put back here before another
    // test starts.
    SoundManager::ResetMusicPosition();
    EXPECT_EQ(GlobalVariables::WorldIndex, c.worldAfter);
    EXPECT_EQ(GlobalVariables::ForceLevelNumber, c.forceAfter);
    EXPECT_EQ(EventNames(), c.events);
    auto save = PickerSave::Read(*File("/savedgame0.json"));
    ASSERT_TRUE(save);
    EXPECT_EQ(save->SavedWorldIndex, c.worldAfter);
    EXPECT_EQ(save->SavedLevelIndex, c.levelIndexAfter);
    EXPECT_EQ(GlobalVariables::direction, c.forward ? DirectionEnum::Forwards : DirectionEnum::Backwards);
    // A bonus level has no file of its own.
    EXPECT_EQ(Files::Of(*engine).Exists(PickerLevelSave::FileName(0, c.world, c.levelIndex)), c.forceBefore < 1000);
}

// BackIntoThePreviousWorld expects index -1 in the slot, a marker for the last level that is
// resolved when the world is entered. Leaving world 10 stores world 11, index 0, while the scene
// loaded is EndStory. The lambda makes each case name part of its test name, so names must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Moves, ProgressionTest,
    ::testing::Values(
        MoveCase{"NextLevel", 1, 0, 1, true, false, -1, "World1", 1, 1, -1, {"level_complete"}, Music::Carried},
        MoveCase{"LastLevelToTheNextWorld", 3, 6, 21, true, false, -1, "World4", 4, 0, -1,
                 {"level_complete", "world_complete"}, Music::Reset},
        MoveCase{"LastWorldToTheEnding", 10, 6, 70, true, false, -1, "EndStory", 11, 0, -1,
                 {"level_complete", "world_complete"}, Music::Reset},
        MoveCase{"BackIntoThePreviousWorld", 4, 0, 22, false, false, -1, "World3", 3, -1, -1, {}, Music::Reset},
        MoveCase{"PreviousLevel", 2, 3, 11, false, false, -1, "World2", 2, 2, -1, {}, Music::Carried},
        MoveCase{"IntoTheBonusLevel", 2, 4, 12, true, true, -1, "World2", 2, 4, 1012, {"bonus_found"}, Music::Kept},
        MoveCase{"OutOfTheBonusLevel", 2, 4, 1012, true, true, 1012, "World2", 2, 4, -1, {"bonus_found"}, Music::Kept},
        MoveCase{"BackOutOfTheBonusLevel", 2, 4, 1012, false, true, 1012, "World2", 2, 4, -1, {}, Music::Kept}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST_F(SaveProgressionTest, WorldCompleteNamesTheWorldLeft) {
    Start(3, 6, {21, 22});
    Leave(true, false, "World4");
    ASSERT_EQ(events->Events().size(), 2u);
    EXPECT_EQ(std::get<int>(*events->Events()[1].Find("world")), 3);
    EXPECT_EQ(Grid().LevelNumber, 22);
}

TEST_F(SaveProgressionTest, BackIntoThePreviousWorldBuildsItsLastLevel) {
    Start(4, 0, {22, 21});
    Leave(false, false, "World3");
    EXPECT_EQ(Grid().LevelNumber, 21);
    // The -1 stored on the way out has become 6, the last index of a seven-level world: (3 - 1) *
    // 7 + 6 + 1 = 21.
    EXPECT_EQ(GlobalVariables::LevelIndex, 6);
}

TEST_F(SaveProgressionTest, TheFirstLevelHasNoWayBack) {
    Start(1, 0, {1});
    // The door still causes a scene load, which Leave waits for; it leads back into the same level
    // with the indices unchanged.
    Leave(false, false, "World1");
    EXPECT_EQ(GlobalVariables::WorldIndex, 1);
    EXPECT_EQ(GlobalVariables::LevelIndex, 0);
    EXPECT_EQ(Grid().LevelNumber, 1);
}

TEST_F(SaveProgressionTest, ReturningFromTheBonusLevelMarksItVisited) {
    Start(2, 4, {12, 1012});
    Leave(true, true, "World2");
    ASSERT_EQ(Grid().LevelNumber, 1012);
    const std::string levelFile = PickerLevelSave::FileName(0, 2, 4);
    // The normal level's file was written on the way into the bonus level, and leaving the bonus
    // level must not change it. Comparing the optionals later also fails if the file has vanished.
    auto before = File(levelFile);
    ASSERT_TRUE(before);
    EXPECT_FALSE(LevelVariables::bonusVisited);
    LevelVariables::partFound = true;  // taken in the bonus level: counts for the run only

    Leave(true, true, "World2");
    EXPECT_EQ(Grid().LevelNumber, 12);
    EXPECT_EQ(File(levelFile), before) << "the bonus level wrote nothing";
    EXPECT_TRUE(engine->GetLog().Contains("Attempting to save level number 1012"));
    EXPECT_TRUE(LevelVariables::bonusVisited);
    EXPECT_FALSE(LevelVariables::partFound);
}

TEST_F(SaveProgressionTest, ALevelEnteredAgainIsBuiltAsItWasLeft) {
    Start(1, 0, {1, 2}, "levels/saved_objects.json");
    ASSERT_EQ(LevelVariables::switchCount, 1);
    ASSERT_EQ(LevelVariables::specialGemCount, 2);
    ASSERT_EQ(LevelVariables::blockCount, 1);
    // Gem 1 is marked and gem 0 left alone, so a restore that mixed up the indices would show.
    // After coming back, one of the two special gems should remain visible.
    LevelVariables::switchState.Set(0, true);
    LevelVariables::specialGemState.Set(1, true);
    LevelVariables::blockState.Set(0, true);
    LevelVariables::critterFound = true;
    Leave(true, false, "World1");
    EXPECT_FALSE(LevelVariables::critterFound) << "level 2 starts fresh";
    std::string golden = ReadFixture("saves/saved_objects_level.json");
    golden.pop_back();  // the golden file ends in a newline
    EXPECT_EQ(File("/savedlevel0_1_0.json"), golden);

    Leave(false, false, "World1");
    ASSERT_EQ(Grid().LevelNumber, 1);
    EXPECT_TRUE(LevelVariables::critterFound);
    EXPECT_TRUE(LevelVariables::switchState[0]);
    EXPECT_FALSE(LevelVariables::specialGemState[0]);
    EXPECT_TRUE(LevelVariables::specialGemState[1]);
    EXPECT_TRUE(engine->GetLog().Contains("Loading saved level. Boss defeated: False"));
    auto* block = engine->FindObjectOfType<DissolveBlock>();
    EXPECT_EQ(block, nullptr) << "the crumbled block is gone";
    int specialGemsShown = 0;
    for (Coin* coin : engine->FindObjectsOfType<Coin>()) specialGemsShown += coin->Special > 0;
    EXPECT_EQ(specialGemsShown, 1);
    EXPECT_TRUE(engine->FindObjectOfType<Plug>()->IsPulled());
}

TEST_F(SaveProgressionTest, ADeathReloadsTheLevelAsItWasEntered) {
    // The level was entered earlier with a plug pulled and these values.
    Files::Of(*engine).WriteAllText("/savedlevel0_1_0.json", R"({"switchState": [true]})");
    // These are the values the run brings into the level, so they are set before Start, which does
    // not touch them. After the death they are expected back as health 3 and 200 points.
    GlobalVariables::StartHealth = 3;
    GlobalVariables::StartEnergy = 200;
    Start(1, 0, {1}, "levels/saved_objects.json");
    ASSERT_TRUE(LevelVariables::switchState[0]);
    // Health, points and a block are moved away from their entry state, so the checks after the
    // reload cannot pass on leftovers.
    gm().AddPointsInstant(150);
    gm().Player->Health = 1;
    LevelVariables::blockState.Set(0, true);
    gm().Player->GetTransform().SetPosition({0, -40, 0});  // out of the level box
    for (int i = 0; i < 400 && SceneLoads("World1") < 2; ++i) Step(*engine);
    ASSERT_EQ(SceneLoads("World1"), 2);
    Step(*engine, 4);
    EXPECT_EQ(gm().Player->Health, 3);
    EXPECT_EQ(gm().Points(), 200);
    EXPECT_TRUE(LevelVariables::switchState[0]);
    EXPECT_FALSE(LevelVariables::blockState[0]) << "progress of the failed attempt is lost";
    EXPECT_FALSE(Files::Of(*engine).Exists("/savedgame0.json")) << "a death writes nothing";
}

TEST_F(SaveProgressionTest, SavedSlotIsReadWhenTheRunAsksForIt) {
    PickerSave saved;
    saved.SavedWorldIndex = 1;
    saved.SavedLevelIndex = 2;
    saved.SavedHealth = 7;
    saved.SavedMaxHealth = 8;
    saved.SavedMaxGems = 799;
    saved.SavedEnergy = 50;
    saved.SavedMelee = true;
    Files::Of(*engine).WriteAllText("/savedgame1.json", saved.Write());
    GlobalVariables::SaveSlot = 1;
    GlobalVariables::LoadSaved = true;
    // Start sets level index 0, yet the slot's index 2 must win: the level built is number 3, the
    // one layout registered here.
    Start(1, 0, {3});
    EXPECT_FALSE(GlobalVariables::LoadSaved);
    EXPECT_EQ(Grid().LevelNumber, 3);
    EXPECT_EQ(GlobalVariables::MaxHealth, 8);
    EXPECT_EQ(gm().Player->BehaviorParameters().MaxHealth, 8);
    EXPECT_EQ(gm().Player->BehaviorParameters().MaxGems, 799);
    EXPECT_TRUE(gm().Player->BehaviorState.CanMelee);
    EXPECT_EQ(gm().Player->Health, 7);
    EXPECT_EQ(gm().Points(), 50);
}

TEST_F(SaveProgressionTest, DamagedFilesAreIgnoredAndTheRunGoesOn) {
    // Two kinds of damage: text cut off in the middle of a key, which is not valid JSON, and valid
    // JSON of the wrong shape, an array instead of an object.
    const std::pair<const char*, const char*> damaged[] = {
        {"/savedgame0.json", "{\"SavedWorldIndex\": 1, \"SavedHea"},
        {"/savedlevel0_1_0.json", "[true, true]"},
    };
    for (auto [name, text] : damaged) Files::Of(*engine).WriteAllText(name, text);
    GlobalVariables::LoadSaved = true;
    GlobalVariables::StartHealth = 4;
    Start(1, 0, {1}, "levels/saved_objects.json");
    EXPECT_EQ(gm().Player->Health, 4) << "the run keeps its values";
    EXPECT_FALSE(LevelVariables::switchState[0]) << "the level starts fresh";
    EXPECT_TRUE(engine->GetLog().Contains("is not a slot save"));
    EXPECT_TRUE(engine->GetLog().Contains("is not a level save"));
}

TEST_F(SaveProgressionTest, OutOfRangeSavedValuesAreClampedOnTheWayIn) {
    Files::Of(*engine).WriteAllText("/savedgame0.json",
                                    R"({"SavedWorldIndex": 1, "SavedLevelIndex": 40, "SavedHealth": 0,
                                        "SavedMaxHealth": 5, "SavedMaxGems": 0, "SavedEnergy": 5})");
    // One entry plus 40 from the loop makes 41, past the 30 that are restored; the five special
    // gem entries exceed their limit of 3. The file is written for index 6 because the saved index
    // 40 is clamped to 6, which is level 7.
    std::string many = "{\"blockState\": [true";
    for (int i = 0; i < 40; ++i) many += ", true";
    many += "], \"specialGemState\": [true, true, true, true, true]}";
    Files::Of(*engine).WriteAllText("/savedlevel0_1_6.json", many);
    GlobalVariables::LoadSaved = true;
    Start(1, 0, {7});
    EXPECT_EQ(GlobalVariables::SavedLevelIndex, 6);
    EXPECT_EQ(Grid().LevelNumber, 7);
    EXPECT_EQ(GlobalVariables::StartHealth, 1);
    EXPECT_EQ(GlobalVariables::MaxGems, 599);
    EXPECT_TRUE(engine->GetLog().Contains("SavedLevelIndex 40 is outside -1..6"));
    EXPECT_TRUE(engine->GetLog().Contains("41 entries of blockState, only 30 restored"));
    EXPECT_TRUE(engine->GetLog().Contains("5 entries of specialGemState, only 3 restored"));
    ASSERT_NE(gm().Player.Get(), nullptr);
    EXPECT_EQ(gm().Player->Health, 1) << "never spawned dead";
}

TEST_F(SaveProgressionTest, AFailedWriteIsLoggedAndTheMoveStillHappens) {
    Start(1, 0, {1, 2});
    Files::Of(*engine).WriteAllText("/savedgame0.json", "old");
    // Writes now fail before their rename, so the target keeps its earlier contents. The move
    // writes two files, slot and level, hence the two errors expected below.
    Files::Of(*engine).SetFaultForTests(Files::Fault::BeforeRename);
    Leave(true, false, "World1");
    EXPECT_EQ(Grid().LevelNumber, 2);
    int errors = 0;
    for (const std::string& line : trace->Lines())
        errors += line.find(" error Save file ") != std::string::npos;
    EXPECT_EQ(errors, 2);
    Files::Of(*engine).SetFaultForTests(Files::Fault::None);
    EXPECT_EQ(File("/savedgame0.json"), "old") << "the old file stays whole";
}

// Builds its own Engine instead of using the fixture because the data folder is the thing under
// test: three nested folders below root do not exist yet.
TEST(SaveProgressionFolder, AMissingDataFolderIsCreated) {
    GlobalVariables::ResetToDefaults();
    LevelVariables::Reset();
    std::string root = testing_support::MakeTempFolder();
    EngineConfig config;
    config.headless = true;
    config.dataDir = root + "/not/there/yet";
    {
        // The inner scope ends the engine before its data folder is deleted.
        Engine engine(config);
        engine.GetLog().SetEcho(false);
        Files& files = Files::Of(engine);
        PickerSave save;
        ASSERT_TRUE(files.WriteAllText(PickerSave::FileName(0), save.Write()));
        EXPECT_TRUE(files.Exists("/savedgame0.json"));
    }
    std::filesystem::remove_all(root);
}

}  // namespace

namespace {

// The headless replays of World 1's first level, played through the input as the game does.
class World1ReplayTest : public SaveProgressionTest {
protected:
    // Unlike Start, this registers no fixture layouts. The replay is loaded before the scene so
    // that its input is ready from the first step.
    void Play(const std::string& replay, int frames) {
        ASSERT_TRUE(engine->Service<InputManager>().LoadReplay(ReadFixture("replays/" + replay)));
        GlobalVariables::WorldIndex = 1;
        GlobalVariables::LevelIndex = 0;
        engine->LoadScene("World1");
        Step(*engine, frames);
    }
};

TEST_F(World1ReplayTest, WalkingThroughTheForwardDoorSavesAndBuildsLevelTwoAtItsBackwardDoor) {
    Play("world1_level_exit.txt", 480);
    EXPECT_EQ(EventNames(), std::vector<std::string>{"level_complete"});
    EXPECT_TRUE(Files::Of(*engine).Exists("/savedgame0.json"));
    EXPECT_TRUE(Files::Of(*engine).Exists("/savedlevel0_1_0.json"));
    EXPECT_EQ(Grid().LevelNumber, 2);
    ASSERT_NE(gm().Player.Get(), nullptr);
    Gateway* spawner = nullptr;
    // A level entered forwards is entered at the door that faces back. If several do, the last one
    // found is used.
    for (Gateway* g : engine->FindObjectsOfType<Gateway>())
        if (g->Direction == DirectionEnum::Backwards) spawner = g;
    ASSERT_NE(spawner, nullptr);
    // Out of the door and a few steps on, as every arrival walks out.
    EXPECT_NEAR(gm().Player->GetTransform().Position().x, spawner->GetTransform().Position().x, 5);
}

TEST_F(World1ReplayTest, FallingIntoThePitRestartsWithTheEntryHealthAndGems) {
    GlobalVariables::StartHealth = 3;
    GlobalVariables::StartEnergy = 120;
    Play("world1_kill_zone.txt", 100);
    gm().AddPointsInstant(200);  // gained in the failed attempt
    gm().Player->Health = 2;
    for (int i = 0; i < 600 && SceneLoads("World1") < 2; ++i) Step(*engine);
    ASSERT_EQ(SceneLoads("World1"), 2);
    Step(*engine, 5);
    ASSERT_NE(gm().Player.Get(), nullptr);
    EXPECT_EQ(gm().Player->Health, 3);
    EXPECT_EQ(gm().Points(), 120);
    EXPECT_FALSE(Files::Of(*engine).Exists("/savedgame0.json"));
}

}  // namespace
