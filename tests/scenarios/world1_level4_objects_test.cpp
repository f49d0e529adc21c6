// World 1, level 4 played from its replay: player one takes the hidden upgrade part, swims
// the pool, rides the path platform over the pit and goes up the cliff on the jump pad to
// the forward door; coming back, the part stays taken.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/scenes/world_scenes.h"
#include "game/game_manager.h"
#include "game/level/picker_tile_map.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "level_objects/pickups/part.h"
#include "level_objects/platforms/elevator.h"
#include "level_objects/platforms/path_follow.h"
#include "level_objects/volumes/hidden_area.h"
#include "level_objects/volumes/ladder.h"
#include "level_objects/volumes/quicksand.h"
#include "level_objects/volumes/teleporter.h"
#include "platform/input/input_manager.h"
#include "player/character_behavior.h"
#include "player/controller/brisk_controller.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

// Plays level 4 of World 1 in two ways. First a recorded replay is fed to the input manager and
// watched frame by frame until level 5 is built, after which the same engine reloads level 4 to
// see that the part stays gone. Then a fixture starts the level afresh for each test, moves player
// one straight to one device and steps the engine long enough for it to act. Both rely on static
// run and level variables, so these are reset first, the level is chosen next and the scene is
// loaded last.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::string ReplayPath = std::string(DEZ_TEST_FIXTURES) + "/replays/world1_level4.txt";

TEST(World1Level4Scenario, ThePlayerSwimsRidesIsLaunchedAndThePartStaysTaken) {
    GlobalVariables::ResetToDefaults();
    LevelVariables::Reset();
    ASSERT_TRUE(StartInLevel(1, 4));
    auto engine = MakeEngine();
    ASSERT_TRUE(engine->Service<InputManager>().LoadReplay(ReadFile(ReplayPath), ReplayPath));
    engine->LoadScene("World1");
    Step(*engine, 4);
    ASSERT_EQ(engine->FindObjectsOfType<Part>().size(), 1u);
    // Copied before the part is picked up, so that the end of the run can be held against it.
    const int maxHealth = GlobalVariables::MaxHealth;

    bool swam = false, rode = false, launched = false, revealed = false;
    int frame = 0;
    // 1800 frames are 30 s at 60 a second. Reaching level 5 ends the loop early; a replay that
    // goes astray uses up the frames and fails at the level check below.
    for (; frame < 60 * 30; ++frame) {
        Step(*engine);
        PickerTileMap* grid = engine->FindObjectOfType<PickerTileMap>();
        if (grid && grid->LevelNumber == 5) break;
        CharacterBehavior* one = GameManager::Instance(*engine).Player.Get();
        // With no player one there is nothing to sample this frame, and the flags keep what
        // earlier frames found.
        if (!one) continue;
        swam |= one->BehaviorState.Swimming;
        BriskController* controller = one->Controller();
        // The ground counts only while the controller is colliding below, so a platform is not
        // credited in mid-air. PathFollow may sit on a parent of the object stood on, hence the
        // lookup through the parents.
        if (Object* ground = controller->StandingOn.Get(); ground && controller->State.IsCollidingBelow)
            rode |= ground->GetComponentInParent<PathFollow>() != nullptr;
        // Rising at 12 or more, off the ground and not swimming: without the last condition a fast
        // rise through the pool could pass for the launch.
        launched |= controller->Speed().y >= 12 && !controller->State.IsCollidingBelow && !one->BehaviorState.Swimming;
        for (HiddenArea* cover : engine->FindObjectsOfType<HiddenArea>()) revealed |= cover->triggered;
    }
    EXPECT_TRUE(swam);
    EXPECT_TRUE(rode) << "stood on the path platform";
    EXPECT_TRUE(launched) << "the jump pad's boost";
    EXPECT_TRUE(revealed) << "the part's cover faded";
    ASSERT_EQ(engine->FindObjectOfType<PickerTileMap>()->LevelNumber, 5) << "through the forward door";
    EXPECT_EQ(GlobalVariables::MaxHealth, maxHealth + 1) << "the part's gain went into the run";

    // Back into level 4 from level 5: its save remembers the part.
    GlobalVariables::SavedLevelIndex = GlobalVariables::SavedWorldIndex = -1;
    ASSERT_TRUE(StartInLevel(1, 4));
    // Set before the load, so that the scene starts with the player heading back from level 5.
    GlobalVariables::direction = DirectionEnum::Backwards;
    engine->LoadScene("World1");
    Step(*engine, 4);
    ASSERT_EQ(engine->FindObjectOfType<PickerTileMap>()->LevelNumber, 4);
    EXPECT_TRUE(LevelVariables::partFound);
    EXPECT_TRUE(engine->FindObjectsOfType<Part>().empty()) << "the level builder switched it off";
}

}  // namespace

namespace {

// Behind level 4's forward door: player one put on the elevator, the teleporter, the ladder
// and the quicksand of the real level.
class World1Level4Meadow : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine;
    // Points at an object that belongs to the engine above, so it must not be used once that
    // engine is gone.
    CharacterBehavior* one = nullptr;

    // When an ASSERT fails here gtest skips the test body, so the tests can use the player without
    // a null check. The first 4 steps let the door spawn player one; the 60 after them let the
    // arrival finish before a test moves the player.
    void SetUp() override {
        GlobalVariables::ResetToDefaults();
        LevelVariables::Reset();
        ASSERT_TRUE(StartInLevel(1, 4));
        engine = MakeEngine();
        engine->LoadScene("World1");
        Step(*engine, 4);
        one = GameManager::Instance(*engine).Player.Get();
        ASSERT_NE(one, nullptr);
        Step(*engine, 60);
    }
    void TearDown() override { GlobalVariables::ResetToDefaults(); }
    void Put(Vec2 at) { one->GetTransform().SetPosition({at, 0}); }
    // ASSERT cannot be used in a function that returns a value, so a wrong count is recorded and
    // the call goes on: with two objects it returns the first, with none at(0) throws and the test
    // ends there.
    template <class T> T& Only() {
        auto all = engine->FindObjectsOfType<T>();
        EXPECT_EQ(all.size(), 1u);
        return *all.at(0);
    }
};

TEST_F(World1Level4Meadow, TheElevatorSinksWithThePlayerToTheMeadowAndStops) {
    Elevator& elevator = Only<Elevator>();
    const Vec3 start = elevator.GetTransform().Position();
    Put({start.x, start.y + 2});
    // In all 2 + 16 / 2 = 10 s, which leaves one second of the eleven for coming to rest.
    Step(*engine, 60 * 11);  // 2 s of standing, then sixteen units at 2 per second
    EXPECT_FLOAT_EQ(elevator.FallSpeed, 0) << "stopped for good";
    EXPECT_NEAR(elevator.GetTransform().Position().y, -19, 0.6f) << "on the meadow's floor";
    EXPECT_TRUE(one->Controller()->State.IsCollidingBelow);
    EXPECT_NEAR(one->GetTransform().Position().y - elevator.GetTransform().Position().y, 1.25f, 0.1f);
}

TEST_F(World1Level4Meadow, TheTeleporterSendsThePlayerEightCellsOn) {
    Teleporter* from = nullptr;
    for (Teleporter* t : engine->FindObjectsOfType<Teleporter>())
        if (t->GetObject().Name() == "Teleporter") from = t;
    ASSERT_NE(from, nullptr);
    const Vec3 at = from->GetTransform().Position();
    Put(at.xy());
    Step(*engine, 3);
    // Eight cells of 2 units each make 16. The same x is checked again a second later, when a far
    // end that sent the player back would show.
    EXPECT_FLOAT_EQ(one->GetTransform().Position().x, at.x + 16);
    Step(*engine, 60);
    EXPECT_NEAR(one->GetTransform().Position().x, at.x + 16, 0.01f) << "no bounce back";
}

TEST_F(World1Level4Meadow, TheLadderTakesThePlayerUpOntoThePlatformAtItsTop) {
    const float foot = -20, top = -10;  // the meadow's floor, the one-way platform over the ladder
    Object* ladder = nullptr;
    for (Ladder* l : engine->FindObjectsOfType<Ladder>())
        if (!ladder || l->GetTransform().Position().y < ladder->GetTransform().Position().y) ladder = &l->GetObject();
    ASSERT_NE(ladder, nullptr);
    Put({ladder->GetTransform().Position().x, foot + 1.5f});
    Step(*engine, 30);
    // The single line sets MoveY to 1 and nothing releases it, so up stays held for 6 s until the
    // second replay sets it to 0.
    engine->Service<InputManager>().LoadReplay("0 0 MoveY 1\n");
    Step(*engine, 60 * 6);
    engine->Service<InputManager>().LoadReplay("0 0 MoveY 0\n");
    Step(*engine, 30);
    EXPECT_FALSE(one->BehaviorState.LadderClimbing);
    EXPECT_TRUE(one->Controller()->State.IsCollidingBelow);
    EXPECT_NEAR(one->Controller()->BottomPosition().y, top, 0.1f);
}

TEST_F(World1Level4Meadow, QuicksandSlowsThePlayerThatSinksIntoIt) {
    Quicksand& sand = Only<Quicksand>();
    const Vec2 full = one->Controller()->OriginalParameters().MaxVelocity;
    Put(sand.GetTransform().Position().xy() + Vec2{0, 4});
    Step(*engine, 60);
    EXPECT_EQ(one->Controller()->Parameters().MaxVelocity, one->TopSpeed() * 0.5f);
    // Half the top speed could still equal the original velocity if the top speed were twice that;
    // this check rules it out.
    EXPECT_NE(one->Controller()->Parameters().MaxVelocity, full);
}

}  // namespace
