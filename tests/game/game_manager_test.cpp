/*
 * Runs the game manager in a small engine and checks what it keeps and what it asks the HUD to
 * draw: points, special gems, time scale, freezing and the coming and going of player two. The HUD
 * and its meter are replaced by recorders that note calls, some with their frame, so the tests can
 * check pace as well as result. MakeScene resets the static run state, builds the manager, HUD and
 * player one, and runs one frame. The tests then call the manager and step at 60 frames a second,
 * so 0.1 s is six frames.
 */
#include "game/game_manager.h"

#include <gtest/gtest.h>

#include "game/hud/gui_manager.h"
#include "game/run/global_variables.h"
#include "player/controller/brisk_controller.h"
#include "support/test_engine.h"

using namespace platform;
using game::CharacterBehavior;
using game::GameManager;
using game::GlobalVariables;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

// A HUD that writes down what the manager asks it to draw.
class RecordingHud : public game::GUIManager {
public:
    std::vector<std::pair<std::uint64_t, int>> Displayed;  // frame, count reached
    int Refreshes = 0;
    std::vector<bool> Pauses, Controls, HealthTwo;

    void DisplayPoints() override {
        // The count is read back from the manager at the moment of the call, so the manager has to
        // move its count on before it asks for the redraw.
        Displayed.emplace_back(GetTime().FrameCount(), GameManager::Instance(GetEngine()).CountedPoints());
    }
    void RefreshPoints() override { ++Refreshes; }
    void SetPause(bool paused) override { Pauses.push_back(paused); }
    void SetMobileControlsActive(bool active) override { Controls.push_back(active); }
    void SetHealthTwoActive(bool active) override { HealthTwo.push_back(active); }
    void Start() override {}  // only what the manager asks for is recorded
};

// Stands in for the meter of special gems: it draws and plays nothing, and keeps the frame of each
// request.
class RecordingMeter : public game::GoalMeter {
public:
    std::vector<std::pair<std::uint64_t, bool>> Displays;  // frame, flicker
    std::vector<std::uint64_t> Sounds;
    void DisplayPoints(bool shouldFlicker) override { Displays.emplace_back(GetTime().FrameCount(), shouldFlicker); }
    void PlaySound() override { Sounds.push_back(GetTime().FrameCount()); }
};

// Owns the engine; the other members point into it. Returning a Scene moves the engine's pointer
// and not the engine, so they stay good.
struct Scene {
    std::unique_ptr<Engine> engine;
    GameManager* manager = nullptr;
    RecordingHud* hud = nullptr;
    RecordingMeter* meter = nullptr;
    CharacterBehavior* player = nullptr;
};

// A manager, a HUD and player one standing in the air; one frame run so everything started.
Scene MakeScene(int maxGems = 599) {
    // The globals are static and carry over from test to test, so they are reset first. The
    // capacity is set before player one is created, since the manager goes by the capacity that
    // player holds.
    GlobalVariables::ResetToDefaults();
    GlobalVariables::MaxGems = maxGems;
    Scene s;
    s.engine = MakeEngine();
    Engine& e = *s.engine;
    s.manager = &e.CreateObject("GameManagers").AddComponent<GameManager>();
    Object& hudObject = e.CreateObject("HUD");
    s.hud = &hudObject.AddComponent<RecordingHud>();
    s.meter = &hudObject.AddComponent<RecordingMeter>();
    s.hud->Amulet = s.meter;
    Object* dez = e.Instantiate("PlayableCharacters/Dez", {0, 0, 0});
    s.player = dez->GetComponent<CharacterBehavior>();
    s.manager->Player = s.player;
    Step(e);
    // Clears what starting up has drawn. The other records are not cleared, and tests compare them
    // whole, so starting up must add nothing to them.
    s.hud->Refreshes = 0;
    s.meter->Displays.clear();
    return s;
}

std::vector<int> Counts(const RecordingHud& hud) {
    std::vector<int> out;
    for (auto& [frame, count] : hud.Displayed) out.push_back(count);
    return out;
}

struct CountCase {
    int start;
    int add;
    int expectedPoints;
    std::vector<int> expectedCounts;
};

TEST(GameManagerTest, AddPointsAddsAtOnceAndCountsTheGaugeUp) {
    // The gauge climbs by ten while more than ten are missing, then by one: 35 shows 10, 20, 30
    // and then 31 to 35. 590 + 20 is first cut to 599, nine away, so it goes in ones. 30 - 50
    // stops at 0 and has nothing to count up.
    const CountCase cases[] = {
        {0, 35, 35, {10, 20, 30, 31, 32, 33, 34, 35}},
        {590, 20, 599, {591, 592, 593, 594, 595, 596, 597, 598, 599}},
        {30, -50, 0, {}},
        {0, 12, 12, {10, 11, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.add));
        Scene s = MakeScene();
        s.manager->SetPoints(c.start);
        // Drops any redraw made by SetPoints, so that the single one expected below belongs to
        // AddPoints.
        s.hud->Refreshes = 0;
        std::uint64_t startFrame = s.engine->GetTime().FrameCount();
        s.manager->AddPoints(c.add);
        // The points are right before any frame has run; what takes time is the gauge following
        // them.
        EXPECT_EQ(s.manager->Points(), c.expectedPoints);
        EXPECT_TRUE(s.manager->AddRoutine);
        // Six frames for each number shown, six more for the routine to finish and one to spare:
        // eight numbers take 55 frames. With no numbers it still runs seven, enough for the
        // closing redraw.
        Step(*s.engine, 6 * static_cast<int>(c.expectedCounts.size() + 1) + 1);
        EXPECT_EQ(Counts(*s.hud), c.expectedCounts);
        // One redraw per 0.1 s: six frames apart, the first 0.1 s after the call.
        for (std::size_t i = 0; i < s.hud->Displayed.size(); ++i)
            EXPECT_EQ(s.hud->Displayed[i].first, startFrame + 6 * (i + 1));
        EXPECT_EQ(s.hud->Refreshes, 1);
        EXPECT_FALSE(s.manager->AddRoutine);
        EXPECT_EQ(s.manager->Points(), c.expectedPoints);
    }
}

TEST(GameManagerTest, GainsDuringACountAreInstantAndLengthenIt) {
    Scene s = MakeScene();
    s.manager->AddPoints(35);
    Step(*s.engine, 12);  // 10, 20 shown
    // A count is already running, so this gain starts no second one. It goes straight onto the
    // points, and the running count aims for the new total.
    s.manager->AddPoints(5);
    EXPECT_EQ(s.manager->Points(), 40);
    EXPECT_EQ(s.hud->Refreshes, 1);  // the instant gain redrew the gauge
    Step(*s.engine, 6 * 12);
    // At 30 exactly ten are missing, and the count already goes in ones. Eleven numbers were left
    // after the first two, so the twelve intervals stepped above also cover the end of the
    // routine.
    EXPECT_EQ(Counts(*s.hud), (std::vector<int>{10, 20, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40}));
    EXPECT_FALSE(s.manager->AddRoutine);
    // The next gain starts a new count.
    s.manager->AddPoints(1);
    EXPECT_TRUE(s.manager->AddRoutine);
}

TEST(GameManagerTest, PointsStayWithinZeroAndPlayerOnesCapacity) {
    Scene s = MakeScene(100);
    s.manager->AddPointsInstant(250);
    EXPECT_EQ(s.manager->Points(), 100);
    s.manager->AddPointsInstant(-1000);
    EXPECT_EQ(s.manager->Points(), 0);
    s.manager->AddPoints(500);
    EXPECT_EQ(s.manager->Points(), 100);
    s.manager->SetPoints(700);  // the door and the death reload store what they have
    EXPECT_EQ(s.manager->Points(), 700);
    // The capacity is player one's, as raised by an upgrade.
    s.player->BehaviorParameters().MaxGems = 150;
    s.manager->SetPoints(0);
    s.manager->AddPointsInstant(200);
    EXPECT_EQ(s.manager->Points(), 150);
}

TEST(GameManagerTest, PointPercentageIsARealFraction) {
    Scene s = MakeScene(599);
    s.manager->SetPoints(300);
    // Dividing the two as whole numbers would give 0 for any count below the capacity.
    EXPECT_FLOAT_EQ(s.manager->PointPercentage(), 300.0f / 599.0f);
    s.manager->SetPoints(1);
    EXPECT_GT(s.manager->PointPercentage(), 0.0f);
    // A capacity of 0 must give an empty gauge and not a division by zero.
    s.player->BehaviorParameters().MaxGems = 0;
    EXPECT_EQ(s.manager->PointPercentage(), 0.0f);
}

TEST(GameManagerTest, OneSpecialGemCountsAtOnceWithFlickerAndSound) {
    Scene s = MakeScene();
    // Starts at the limit, so the gem can't raise the count, yet it still gets its flicker and its
    // sound. No frame is run: a single gem skips the staggering that a batch gets.
    s.manager->SetSpecialPoints(200);
    s.meter->Displays.clear();
    s.manager->AddSpecialPoints(1);
    EXPECT_EQ(s.manager->SpecialPoints(), 200);  // the capacity holds
    ASSERT_EQ(s.meter->Displays.size(), 1u);
    EXPECT_TRUE(s.meter->Displays[0].second);
    EXPECT_EQ(s.meter->Sounds.size(), 1u);
}

TEST(GameManagerTest, SpecialGemBatchesCountOneByOneStaggered) {
    Scene s = MakeScene();
    std::uint64_t start = s.engine->GetTime().FrameCount();
    s.manager->AddSpecialPoints(10);
    // A batch adds nothing during the call. Its sounds are asked for at once, while the count and
    // the redraws follow step by step.
    EXPECT_EQ(s.manager->SpecialPoints(), 0);
    EXPECT_EQ(s.meter->Sounds, (std::vector<std::uint64_t>{start, start}));  // steps 1 and 9, at once
    Step(*s.engine, 40);
    EXPECT_EQ(s.manager->SpecialPoints(), 10);
    ASSERT_EQ(s.meter->Displays.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        // The first and the ninth gem flicker, the same steps that have a sound.
        EXPECT_EQ(s.meter->Displays[i].second, i == 0 || i == 8);
        // Step i + 1 lands 0.05 (i + 1) s after the call: the first frame at or past it.
        double due = 0.05 * static_cast<double>(i + 1);
        // Each step is three frames after the one before, so the tenth lands on frame 30. The
        // small amount taken off keeps a product a hair above a whole number from being rounded up
        // a frame.
        auto frames = static_cast<std::uint64_t>(std::ceil(due * 60 - 1e-4));
        EXPECT_EQ(s.meter->Displays[i].first, start + frames);
    }
}

TEST(GameManagerTest, OnlyOneTimeScaleIsRemembered) {
    Scene s = MakeScene();
    Time& time = s.engine->GetTime();
    s.manager->SetTimeScale(0.5f);
    s.manager->SetTimeScale(0);
    // The first reset goes back from 0 to 0.5. The second changes nothing, where a stack of scales
    // would have gone on to the one before 0.5.
    s.manager->ResetTimeScale();
    s.manager->ResetTimeScale();
    EXPECT_FLOAT_EQ(time.TimeScale(), 0.5f);
}

TEST(GameManagerTest, PauseTogglesOnTimeScaleZero) {
    Scene s = MakeScene();
    Time& time = s.engine->GetTime();
    s.manager->SetTimeScale(0.5f);  // slow motion is on
    s.manager->Pause();
    EXPECT_EQ(time.TimeScale(), 0);
    EXPECT_TRUE(s.manager->Paused());
    EXPECT_TRUE(s.engine->GetLog().Contains("Pausing"));
    Step(*s.engine, 3);  // nothing moves while paused
    // Unpausing returns to the slow motion that was on before, not to normal speed.
    s.manager->Pause();
    EXPECT_FLOAT_EQ(time.TimeScale(), 0.5f);
    EXPECT_FALSE(s.manager->Paused());
    EXPECT_TRUE(s.engine->GetLog().Contains("Unpausing"));
    EXPECT_EQ(s.hud->Pauses, (std::vector<bool>{true, false}));

    // A time scale of 0 set by someone else also reads as paused: the toggle restores.
    s.manager->SetTimeScale(0);
    s.manager->Pause();
    EXPECT_FLOAT_EQ(time.TimeScale(), 0.5f);
    EXPECT_FALSE(s.manager->Paused());
}

TEST(GameManagerTest, FreezeStopsBothPlayersThawReleasesOnlyPlayerOne) {
    Scene s = MakeScene();
    GameManager& m = *s.manager;
    Object* rorez = s.engine->Instantiate("PlayableCharacters/Rorez", {2, 0, 0});
    CharacterBehavior* two = rorez->GetComponent<CharacterBehavior>();
    m.PlayerTwo = two;
    Step(*s.engine);
    // Set by hand so that the freeze has something to turn off.
    m.CanMove = true;
    s.player->SetHorizontalMove(1);
    two->SetHorizontalMove(-1);

    m.FreezeCharacter();
    EXPECT_FALSE(m.CanMove);
    EXPECT_EQ(s.player->HorizontalMove(), 0);
    EXPECT_EQ(two->HorizontalMove(), 0);
    EXPECT_EQ(s.player->Controller()->Speed(), (Vec2{0, 0}));
    EXPECT_EQ(two->Controller()->Speed(), (Vec2{0, 0}));
    EXPECT_EQ(s.hud->Controls, (std::vector<bool>{false}));

    // Both moves are set again after the freeze, so that the thaw shows whose it clears.
    s.player->SetHorizontalMove(1);
    two->SetHorizontalMove(1);
    m.ThawCharacter();
    EXPECT_TRUE(m.CanMove);
    EXPECT_EQ(s.player->HorizontalMove(), 0);
    EXPECT_EQ(two->HorizontalMove(), 1);  // player two is not touched by a thaw
    EXPECT_EQ(s.hud->Controls, (std::vector<bool>{false, true}));
}

TEST(GameManagerTest, BeamInBringsPlayerTwoToPlayerOne) {
    Scene s = MakeScene();
    s.player->GetTransform().SetPosition({4, 3, 0});
    s.manager->StartRoutine(s.manager->BeamIn(0.5f));
    // Half a second is 30 frames: player two is still missing after 29 and arrives with the next.
    Step(*s.engine, 29);
    EXPECT_FALSE(s.manager->PlayerTwo);
    Step(*s.engine);
    ASSERT_TRUE(s.manager->PlayerTwo);
    CharacterBehavior& two = *s.manager->PlayerTwo;
    EXPECT_EQ(two.GetObject().Tag(), "PlayerTwo");
    EXPECT_EQ(two.PlayerNum, CharacterBehavior::PlayerRole::PlayerTwo);
    EXPECT_EQ(two.Health, 5);
    EXPECT_TRUE(GlobalVariables::TwoPlayer);
    EXPECT_EQ(s.hud->HealthTwo, (std::vector<bool>{true}));
}

TEST(GameManagerTest, BeamOutRemovesPlayerTwo) {
    Scene s = MakeScene();
    s.manager->StartRoutine(s.manager->BeamIn(0));
    Step(*s.engine, 2);
    // A Ref reads as false once its object is destroyed, which a plain pointer could not tell.
    Ref<Object> old = &s.manager->PlayerTwo->GetObject();
    s.manager->StartRoutine(s.manager->BeamOut(0, false));
    Step(*s.engine, 3);
    EXPECT_FALSE(old);
    EXPECT_FALSE(s.manager->PlayerTwo);
    EXPECT_FALSE(GlobalVariables::TwoPlayer);
    // Looks at the last entry because the beam in has already recorded a true.
    EXPECT_EQ(s.hud->HealthTwo.back(), false);
}

// The old player two goes at the end of the frame in which the new one arrives; its destroy
// handler must leave the newcomer in place.
TEST(GameManagerTest, BeamOutWithAutoBeamInKeepsTheNewPlayerTwo) {
    Scene s = MakeScene();
    s.manager->StartRoutine(s.manager->BeamIn(0));
    Step(*s.engine, 2);
    s.player->GetTransform().SetPosition({-3, 1, 0});
    Ref<Object> old = &s.manager->PlayerTwo->GetObject();
    s.manager->StartRoutine(s.manager->BeamOut(5, true));
    // 300 frames are the whole 5 s delay, and the old player two is still there at its end; the
    // swap falls in the few frames after.
    Step(*s.engine, 300);
    EXPECT_TRUE(old);
    Step(*s.engine, 4);
    EXPECT_FALSE(old);
    ASSERT_TRUE(s.manager->PlayerTwo);
    EXPECT_NE(&s.manager->PlayerTwo->GetObject(), old.Get());
    EXPECT_TRUE(GlobalVariables::TwoPlayer);
    // Exactly one object with the tag: the old one has gone and the newcomer did not arrive twice.
    EXPECT_EQ(s.engine->FindObjectsWithTag("PlayerTwo").size(), 1u);
}

TEST(GameManagerTest, PlayerTwoDestroyedByAnUnloadKeepsTheRunState) {
    Scene s = MakeScene();
    s.manager->StartRoutine(s.manager->BeamIn(0));
    Step(*s.engine, 2);
    ASSERT_TRUE(GlobalVariables::TwoPlayer);
    // Loading a scene also destroys player two, but here the flag has to survive, unlike in the
    // second half, where the same object is destroyed during play.
    s.engine->LoadScene("Sandbox");
    Step(*s.engine, 2);
    EXPECT_TRUE(GlobalVariables::TwoPlayer);  // the next level brings player two back

    // Removed in play, player two leaves two-player mode.
    Scene t = MakeScene();
    t.manager->StartRoutine(t.manager->BeamIn(0));
    Step(*t.engine, 2);
    t.engine->Destroy(t.manager->PlayerTwo->GetObject());
    Step(*t.engine);
    EXPECT_FALSE(GlobalVariables::TwoPlayer);
    EXPECT_FALSE(t.manager->PlayerTwo);
}

}  // namespace
