// The main camera and the parallax layers: following player one inside the level box, the
// zoom by aspect, looking up and down and ahead, framing two players, shakes, freezing and
// releasing, and layers that move by a fraction of the camera's motion.
#include <gtest/gtest.h>

#include <cmath>

#include "game/game_manager.h"
#include "game/level/level_limits.h"
#include "game/run/global_variables.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "player/camera_controller.h"
#include "player/character_behavior.h"
#include "player/character_input.h"
#include "player/parallax_camera.h"
#include "player/parallax_element.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::MakeEngine;
using testing_support::Step;
using testing_support::TraceRecorder;

namespace {

// About 1.778. With the usual half height of 5.5 the view is 9.78 units wide to each side of its
// centre.
constexpr float WideAspect = 16.0f / 9.0f;

// Builds a level box, a floor, player one and a camera for each test. Tests then call Setup or
// FollowTarget themselves, since the limits, zoom and target they check are set there.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These two are static and outlive a test's engine, so a two-player flag or player left by
        // an earlier test would leak into this one.
        GlobalVariables::ResetToDefaults();
        CharacterInput::_player1.Reset();
        engine = MakeEngine();
        trace = std::make_unique<TraceRecorder>(*engine);
        manager = &engine->CreateObject("GameManagers").AddComponent<GameManager>();
        Object& cameraObject = engine->CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<Camera>();
        camera->AspectOverride = WideAspect;
        controller = &cameraObject.AddComponent<CameraController>();
        // The rect is corner plus size: x runs from -50 to 50 and y from -20 to 20, centred on the
        // origin.
        SetLevelBox({-50, -20, 100, 40});
        // Player one stands on a floor so it keeps still.
        Object& floor = engine->CreateObject("Floor");
        floor.SetLayer(Layers::Platforms);
        floor.GetTransform().SetPosition({0, -1.5f, 0});
        floor.AddComponent<BoxCollider2D>().Size = {200, 1};
        player = engine->Instantiate("PlayableCharacters/Dez", {0, 0, 0})->GetComponent<CharacterBehavior>();
        // Setup takes the player to follow from the manager; with this empty it logs an error
        // instead.
        manager->Player = player;
        Step(*engine);
        // A plain stand-in the tests move at will, the way bosses point the camera elsewhere.
        target = &engine->CreateObject("Target");
    }
    // The recorder was built on the engine, so it goes first, while the engine is still there.
    void TearDown() override { trace.reset(); }

    // The first call creates the bounds object and later calls resize the same one, so there is a
    // single object with the tag. Call it before Setup when a test needs another box.
    void SetLevelBox(Rect box) {
        if (!bounds) {
            bounds = &engine->CreateObject("LevelBounds");
            bounds->SetTag("LevelBounds");
            bounds->AddComponent<BoxCollider2D>().IsTrigger = true;
            bounds->AddComponent<LevelLimits>();
        }
        bounds->GetTransform().SetPosition({box.Center(), 0});
        bounds->GetComponent<BoxCollider2D>()->SetSize({box.width, box.height});
        // Awake is run again by hand so that the limits are taken from the collider's new place
        // and size.
        bounds->GetComponent<LevelLimits>()->Awake();
    }

    // Set up on player one, then follow the stand-in. Its first jump away from player one would
    // count as a fast move, so the look-ahead is off unless a test wants it.
    void FollowTarget(Vec3 at) {
        controller->Setup();
        controller->LookAheadTrigger = 1000;
        target->GetTransform().SetPosition(at);
        controller->_target = target;
    }

    Vec3 CameraPosition() const { return controller->GetTransform().Position(); }

    // Declared before the recorder, so it is also destroyed after it. The raw pointers below refer
    // to things living in this engine and must not be used once it is gone.
    std::unique_ptr<Engine> engine;
    std::unique_ptr<TraceRecorder> trace;
    GameManager* manager = nullptr;
    Camera* camera = nullptr;
    CameraController* controller = nullptr;
    CharacterBehavior* player = nullptr;
    Object* target = nullptr;
    Object* bounds = nullptr;
};

// One screen shape and the orthographic size, which is half the view's height, that Setup should
// choose for it.
struct ZoomCase {
    const char* name;
    float aspect;
    float halfHeight;
};

// GoogleTest finds this by argument lookup and uses it to print a readable case in failure
// messages rather than raw bytes.
void PrintTo(const ZoomCase& c, std::ostream* os) { *os << c.name << " (aspect " << c.aspect << ")"; }

class CameraZoomTest : public CameraTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(CameraZoomTest, NarrowScreensZoomOutDownToTheNarrowestAspect) {
    // The aspect must be in place before Setup, which works out the zoom from it.
    camera->AspectOverride = GetParam().aspect;
    controller->Setup();
    EXPECT_NEAR(camera->OrthographicSize, GetParam().halfHeight, 0.01f);
    // The limits apply to the camera's centre, so the box shrinks by half the view on each side.
    // For the wide case that gives XMin -50 + 9.78 = -40.22 and YMax 20 - 5.5 = 14.5.
    float w = camera->OrthographicSize * GetParam().aspect;
    EXPECT_NEAR(controller->XMin(), -50 + w, 1e-3f);
    EXPECT_NEAR(controller->YMax(), 20 - camera->OrthographicSize, 1e-3f);
}

// Below 16:9 the height grows to keep the width: 5.5 * 1.778 / 1.333 = 7.333. Wider screens stay
// at 5.5. The square case is computed as if its aspect were 1.25, giving 7.82, so zooming out has
// a limit. The names become part of the test names, so they may hold letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(Aspects, CameraZoomTest,
                         ::testing::Values(ZoomCase{"FourByThree", 4.0f / 3.0f, 7.333f},
                                           ZoomCase{"Wide", WideAspect, 5.5f}, ZoomCase{"UltraWide", 2.4f, 5.5f},
                                           ZoomCase{"Square", 1.0f, 1.1f * 5 * WideAspect / 1.25f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, SetupBindsPlayerOneAndFollowsItSmoothly) {
    controller->Setup();
    EXPECT_TRUE(controller->FollowsPlayer);
    EXPECT_EQ(controller->_target.Get(), &player->GetObject());
    EXPECT_NE(trace->Text().find("Setting up camera"), std::string::npos);

    controller->_target = target;
    controller->LookAheadTrigger = 1000;
    // The distance in z that Setup saw. It is added to the target's z of 0 later, so the camera
    // should end at this same value.
    float z = CameraPosition().z - player->GetTransform().Position().z;
    target->GetTransform().SetPosition({10, 3, 0});
    // Three frames are enough to leave the start but far too few to arrive, which rules out both a
    // stuck camera and a snap.
    Step(*engine, 3);
    EXPECT_GT(CameraPosition().x, 0.2f) << "moving toward the target";
    EXPECT_LT(CameraPosition().x, 9.0f) << "but smoothly";
    Step(*engine, 120);
    EXPECT_NEAR(CameraPosition().x, 10, 0.05f);
    EXPECT_NEAR(CameraPosition().y, 3, 0.05f);
    EXPECT_NEAR(CameraPosition().z, z, 0.05f) << "keeps its distance in z from set-up";
}

TEST_F(CameraTest, StillTargetKeepsTheCameraStill) {
    FollowTarget({4, 2, 0});
    Step(*engine, 200);
    Vec2 before = CameraPosition().xy();
    Step(*engine, 30);
    // Exact equality on purpose: after 200 frames the smoothing must have come to rest, not keep
    // creeping by tiny amounts.
    EXPECT_EQ(CameraPosition().xy(), before);
}

TEST_F(CameraTest, SetupWithoutPlayerOneLogsAndDoesNotFollowNothing) {
    // Clears just the manager's reference; the character itself stays in the scene.
    manager->Player.Reset();
    controller->Setup();
    EXPECT_NE(trace->Text().find("ERROR: No player for camera to look at!"), std::string::npos);
    Vec3 before = CameraPosition();
    Step(*engine, 10);
    EXPECT_EQ(CameraPosition(), before);
}

TEST_F(CameraTest, StaysInsideTheLevelBox) {
    // Far outside the box on both axes, to the right and below, so x ends on its upper limit, 50 -
    // 9.78 = 40.22, and y on its lower one, -20 + 5.5 = -14.5.
    FollowTarget({200, -100, 0});
    Step(*engine, 200);
    EXPECT_NEAR(CameraPosition().x, controller->XMax(), 1e-4f);
    EXPECT_NEAR(CameraPosition().y, controller->YMin(), 1e-4f);
    EXPECT_NEAR(controller->XMax(), 50 - 5.5f * WideAspect, 1e-3f);
}

TEST_F(CameraTest, LevelSmallerThanTheViewTakesItsMiddleOnThatAxis) {
    // Here the limits cross: -4 + 9.78 = 5.78 on the left and 4 - 9.78 = -5.78 on the right. A
    // plain clamp would pick one of those edges; the camera has to sit at the box's middle, x 0,
    // although the target is at 3. Checking each frame also catches flipping between the two.
    SetLevelBox({-4, -20, 8, 40});  // 8 wide, the view is nearly 20
    FollowTarget({3, 0, 0});
    for (int i = 0; i < 30; ++i) {
        Step(*engine);
        ASSERT_NEAR(CameraPosition().x, 0, 1e-4f) << "frame " << i;
    }
}

TEST_F(CameraTest, ZeroSmoothingTimeSnapsToTheGoal) {
    FollowTarget({7, 4, 0});
    // Despite its name this is a smoothing time, so smaller is faster. Zero and negative values
    // both place the camera on the goal in one step, with no division by the time spoiling the
    // result.
    controller->CameraSpeed = 0;
    Step(*engine);
    EXPECT_EQ(CameraPosition().x, 7);
    EXPECT_EQ(CameraPosition().y, 4);
    controller->CameraSpeed = -1;
    target->GetTransform().SetPosition({-6, 1, 0});
    Step(*engine);
    EXPECT_EQ(CameraPosition().x, -6);
}

TEST_F(CameraTest, LockXKeepsTheCurrentX) {
    FollowTarget({0, 0, 0});
    Step(*engine, 60);
    float x = CameraPosition().x;
    controller->LockX = true;
    // Both axes of the target change, so the check on y shows that the lock leaves vertical
    // following alone.
    target->GetTransform().SetPosition({12, 5, 0});
    Step(*engine, 120);
    EXPECT_EQ(CameraPosition().x, x);
    EXPECT_NEAR(CameraPosition().y, 5, 0.05f);
}

TEST_F(CameraTest, FastMovesLookAheadAndTheLookAheadReturns) {
    FollowTarget({0, 0, 0});
    controller->LookAheadTrigger = 4;
    // Without smoothing the camera sits exactly at target plus look-ahead, so the offset can be
    // read straight from its position.
    controller->CameraSpeed = 0;
    // Lets the camera register the target at 0, so that the next move is measured from there.
    Step(*engine);
    target->GetTransform().SetPosition({5, 0, 0});  // more than LookAheadTrigger in one step
    Step(*engine);
    EXPECT_NEAR(CameraPosition().x, 5 + controller->HorizontalLookDistance, 1e-4f);
    // The offset shrinks from 3 to 2.5, which puts the camera at 7.5.
    Step(*engine, 60);  // 1 s at ResetSpeed 0.5: half a unit back
    EXPECT_NEAR(CameraPosition().x, 5 + 3 - 0.5f, 0.02f);
    // Six units to the left, again more than the trigger of 4, so the offset flips to -3 and the
    // camera goes to -4.
    target->GetTransform().SetPosition({-1, 0, 0});
    Step(*engine);
    EXPECT_NEAR(CameraPosition().x, -1 - 3, 1e-4f) << "a fast move the other way looks the other way";
}

TEST_F(CameraTest, LooksUpAndDownWhileFollowing) {
    FollowTarget({0, 0, 0});
    controller->LookUp();
    EXPECT_EQ(controller->LookDirectionModifier(), (Vec3{0, 4, 0}));
    // Looking down replaces the upward offset instead of adding to it: 4 becomes -4, not 0.
    controller->LookDown();
    EXPECT_EQ(controller->LookDirectionModifier(), (Vec3{0, -4, 0}));
    controller->CameraSpeed = 0;
    Step(*engine);
    EXPECT_NEAR(CameraPosition().y, -4, 1e-4f);
    controller->ResetLookUpDown();
    EXPECT_EQ(controller->LookDirectionModifier(), (Vec3{}));

    controller->FollowsPlayer = false;
    controller->LookUp();
    EXPECT_EQ(controller->LookDirectionModifier(), (Vec3{})) << "a frozen camera does not look";
}

TEST_F(CameraTest, LookDownFallsBackToGameManagerPlayerAndSkipsWhileAtAPlug) {
    FollowTarget({0, 0, 0});
    // A precondition: SetUp cleared the input's player one, so the state read below can come from
    // the manager's player alone.
    ASSERT_FALSE(CharacterInput::_player1);
    player->BehaviorState.CanPickup = true;  // the input's player one is empty: the manager's counts
    controller->LookDown();
    EXPECT_EQ(controller->LookDirectionModifier(), (Vec3{}));
    player->BehaviorState.CanPickup = false;
    // Being in reach of a plug and being busy pulling one are separate flags, and either must
    // block the look, so they are set one at a time.
    player->BehaviorState.Pickup = true;
    controller->LookDown();
    EXPECT_EQ(controller->LookDirectionModifier(), (Vec3{}));
    player->BehaviorState.Pickup = false;
    controller->LookDown();
    EXPECT_EQ(controller->LookDirectionModifier(), (Vec3{0, -4, 0}));
}

TEST_F(CameraTest, PlayerTwoPullsTheGoalAQuarterOfTheWayUpToTwelveUnits) {
    Object* two = engine->Instantiate("PlayableCharacters/Rorez", {8, 0, 0});
    manager->PlayerTwo = two->GetComponent<CharacterBehavior>();
    FollowTarget({0, 0, 0});
    // The modifier is refreshed while the engine steps, so each change below needs a step before
    // it is read.
    Step(*engine);
    EXPECT_EQ(controller->TwoPlayerModifier(), (Vec3{})) << "only in two-player mode";

    GlobalVariables::TwoPlayer = true;
    Step(*engine);
    Vec3 near = controller->TwoPlayerModifier();
    // With the players about 8 apart the pull is about 2 units.
    EXPECT_NEAR(near.x, 0.25f * (two->GetTransform().Position().x - player->GetTransform().Position().x), 1e-3f);

    // A quarter of 60 would be 15, which the limit cuts to 12.
    two->GetTransform().SetPosition(player->GetTransform().Position() + Vec3{60, 0, 0});
    Step(*engine);
    EXPECT_NEAR(controller->TwoPlayerModifier().x, 12, 0.01f);
    EXPECT_NEAR(controller->TwoPlayerModifier().y, 0, 0.01f);
}

TEST_F(CameraTest, ShakeLastsItsDurationAndShrinks) {
    FollowTarget({0, 0, 0});
    // Lets the smoothing settle first, so that movement measured afterwards comes from the shake.
    Step(*engine, 200);
    Vec3 rest = CameraPosition();
    // The middle value is the duration: 0.5 s, or 30 frames. The loops and steps below add up to
    // exactly that, 6 + 18 + 5 + 1.
    controller->Shake({1, 0.5f, 1});
    float early = 0, late = 0;
    for (int i = 0; i < 6; ++i) {
        Step(*engine);
        early = std::max(early, std::fabs(CameraPosition().x - rest.x) + std::fabs(CameraPosition().y - rest.y));
    }
    EXPECT_GT(early, 0.05f);
    Step(*engine, 18);  // 0.4 s in
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(controller->Shaking());
        Vec3 before = CameraPosition();
        Step(*engine);
        // Measured from frame to frame, unlike the early value, which is the offset from rest on
        // both axes added together.
        late = std::max(late, std::fabs(CameraPosition().x - before.x));
    }
    EXPECT_LT(late, early) << "the amplitude shrinks with the time left";
    Step(*engine);  // 0.5 s of game time
    EXPECT_FALSE(controller->Shaking());
}

TEST_F(CameraTest, FreezeAtGlidesToTheFreezePointShakingOnlyUpAndDown) {
    FollowTarget({0, 0, 0});
    Step(*engine, 200);
    controller->FreezeAt({10, 6, 3}, false);
    EXPECT_FALSE(controller->FollowsPlayer);
    Step(*engine);
    // Depth does not glide: after one step z is already 0, and the 3 in the freeze point is not
    // used.
    EXPECT_EQ(CameraPosition().z, 0);
    // Ten seconds, ample for the glide to end. The goal in y is 6 - 1 = 5.
    Step(*engine, 600);
    EXPECT_NEAR(CameraPosition().x, 10, 0.05f);
    EXPECT_NEAR(CameraPosition().y, 5, 0.05f) << "one unit below the point";

    Vec3 rest = CameraPosition();
    controller->Shake({1, 0.5f, 1});
    bool movedY = false;
    // 20 frames stay within the shake's 30, so x is checked while the shake is really running.
    for (int i = 0; i < 20; ++i) {
        Step(*engine);
        EXPECT_NEAR(CameraPosition().x, rest.x, 0.01f) << "no sideways shake while frozen";
        movedY = movedY || std::fabs(CameraPosition().y - rest.y) > 0.05f;
    }
    EXPECT_TRUE(movedY);

    // The position is read without a step, so neither smoothing nor the shake still in progress
    // can alter it. The one-unit drop of the gliding freeze does not apply here.
    controller->FreezeAt({-3, 2, 0}, true);
    EXPECT_EQ(CameraPosition(), (Vec3{-3, 2, 0})) << "instant places it at the point itself";
}

TEST_F(CameraTest, SpeedUpFollowsPlayerOneAgainAfterItsDelay) {
    controller->Setup();
    // Speed and target are both moved away from what Setup chose, so the checks at the end can
    // tell that SpeedUp restored them.
    controller->CameraSpeed = 2;
    controller->FreezeAt({5, 5, 0}, false);
    controller->_target = target;
    controller->StartRoutine(controller->SpeedUp(1));
    // One frame short of the one-second delay, to pin the release to the 60th frame.
    Step(*engine, 59);
    EXPECT_FALSE(controller->FollowsPlayer);
    Step(*engine, 1);
    EXPECT_TRUE(controller->FollowsPlayer);
    EXPECT_EQ(controller->_target.Get(), &player->GetObject());
    EXPECT_EQ(controller->CameraSpeed, 0.3f) << "the speed of set-up";
}

TEST_F(CameraTest, SpeedUpWithoutPlayerOneKeepsTheTargetAndLogs) {
    FollowTarget({2, 2, 0});
    controller->FollowsPlayer = false;
    // Cleared after FollowTarget, whose Setup still needs a player. The routine then has nobody to
    // bind and must resume following with the target it already has.
    manager->Player.Reset();
    controller->StartRoutine(controller->SpeedUp(0.5f));
    // The delay of 0.5 s is 30 frames, plus one to spare.
    Step(*engine, 31);
    EXPECT_TRUE(controller->FollowsPlayer);
    EXPECT_EQ(controller->_target.Get(), target);
    EXPECT_NE(trace->Text().find("No player one for the camera to follow"), std::string::npos);
}

TEST_F(CameraTest, ParallaxLayersMoveByTheirFactors) {
    controller->GetObject().AddComponent<ParallaxCamera>();
    // Builds a layer with its own factors. The returned pointer stays valid because the engine,
    // not the lambda, holds the object.
    auto layer = [&](Vec2 speed, bool opposite) {
        Object& o = engine->CreateObject("Layer");
        o.GetTransform().SetPosition({0, 0, 30});
        auto& e = o.AddComponent<ParallaxElement>();
        e.HorizontalSpeed = speed.x;
        e.VerticalSpeed = speed.y;
        e.MoveInOppositeDirection = opposite;
        return &o;
    };
    Object* half = layer({0.5f, 0}, false);
    Object* both = layer({0.25f, 1}, true);
    FollowTarget({0, 0, 0});
    controller->CameraSpeed = 0;
    // Lets the camera reach its place and the layers take their starting point, so the snapshots
    // below hold no leftover motion.
    Step(*engine, 2);
    Vec3 camera0 = CameraPosition();
    Vec3 half0 = half->GetTransform().Position(), both0 = both->GetTransform().Position();
    Step(*engine, 10);
    EXPECT_EQ(half->GetTransform().Position(), half0) << "a still camera leaves the layers still";

    target->GetTransform().SetPosition({8, 6, 0});
    Step(*engine, 2);
    Vec3 moved = CameraPosition() - camera0;
    // Guards the comparisons below, which would pass with everything at zero if the camera had not
    // moved.
    ASSERT_GT(moved.x, 1);
    Vec3 h = half->GetTransform().Position() - half0, b = both->GetTransform().Position() - both0;
    // For a camera move of 8 right and 6 up, this layer goes 4 right. The other goes 2 left and 6
    // down, as its direction is reversed.
    EXPECT_NEAR(h.x, 0.5f * moved.x, 1e-4f);
    EXPECT_EQ(h.y, 0);
    EXPECT_EQ(h.z, 0);
    EXPECT_NEAR(b.x, -0.25f * moved.x, 1e-4f);
    EXPECT_NEAR(b.y, -moved.y, 1e-4f);
}

TEST_F(CameraTest, ParallaxTurnedBackOnDoesNotJumpTheLayer) {
    auto& parallax = controller->GetObject().AddComponent<ParallaxCamera>();
    Object& o = engine->CreateObject("Layer");
    // A factor of 1 makes any wrong jump as large as the camera's own move, 30 units.
    o.AddComponent<ParallaxElement>().HorizontalSpeed = 1;
    Step(*engine);
    parallax.MoveParallax = false;
    Step(*engine);
    // Moved while parallax is off, with no step before it is turned back on. The layer must treat
    // the new place as its starting point and not catch up on the distance.
    controller->GetTransform().SetPosition({30, 0, -10});
    controller->SetEnabled(false);  // keep it where it was put
    parallax.MoveParallax = true;
    Step(*engine);
    EXPECT_EQ(o.GetTransform().Position().x, 0) << "the camera position is taken afresh";
}

}  // namespace
