// Player one on a phone: a real "World1" in touch mode (no keyboard), driven by pointer
// events on the HUD's pad and buttons as a finger would.
#include <gtest/gtest.h>

#include "game/audio/sound_manager.h"
#include "game/game_manager.h"
#include "game/hud/gui_manager.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input_manager.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/ui/rect_transform.h"
#include "player/character_behavior.h"
#include "player/character_shoot.h"
#include "player/controller/brisk_controller.h"
#include "player/projectile.h"
#include "player/touch/axis_touch_button.h"
#include "player/touch/button_handler.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

// The expected values follow from two steps: each axis is divided by a quarter of the zone's size
// and limited to 1, then the length between 0.25 and 1 is stretched to run from 0 to 1. For 20 of
// 160 that is 20 / 40 = 0.5, then (0.5 - 0.25) / 0.75 = 1/3; 9.9 gives 0.2475, just under the
// threshold.
TEST(AxisTouchButtonPad, FullAtAQuarterOfTheZoneAndNothingWithinASixteenth) {
    const Vec2 zone{160, 120};
    struct Case {
        Vec2 local;
        Vec2 expected;
    } cases[] = {
        {{40, 0}, {1, 0}},            // a quarter of the width right of the centre
        {{100, 0}, {1, 0}},           // further still
        {{-40, 0}, {-1, 0}},          //
        {{9.9f, 0}, {0, 0}},          // within a sixteenth: the dead zone
        {{20, 0}, {1.0f / 3, 0}},     // half way: 0.5 past the dead zone's 0.25
        {{0, 30}, {0, 1}},            // a quarter of the height up
        {{0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        Vec2 got = AxisTouchButton::PadDeflection(c.local, zone);
        EXPECT_NEAR(got.x, c.expected.x, 1e-5) << c.local.x << ", " << c.local.y;
        EXPECT_NEAR(got.y, c.expected.y, 1e-5) << c.local.x << ", " << c.local.y;
    }
}

// Counts the presses handed to it.
class CountingBehavior : public CharacterBehavior {
public:
    // The overrides don't call the base class, so a press changes nothing but these counts.
    int jumps = 0, stops = 0;
    void JumpStart() override { ++jumps; }
    void JumpStop() override { ++stops; }
};

class TouchControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalVariables::ResetToDefaults();
        LevelVariables::Reset();
        engine = MakeEngine();
        ASSERT_EQ(engine->FindService<InputManager>(), nullptr);
        // Touch mode is switched on before the input service is first asked for; the check above
        // makes sure that no earlier call has already created it.
        engine->MutableConfig().touch = true;
        input = &engine->Service<InputManager>();
        ASSERT_TRUE(input->TouchMode());
        engine->LoadScene("World1");
        ASSERT_TRUE(WaitUntilPlayable());
        gui = GUIManager::Instance(*engine);
        ASSERT_NE(gui, nullptr);
        ASSERT_TRUE(gui->Pad->ActiveInHierarchy()) << "no controller: the touch controls show";
        pad = gui->Pad->GetComponent<AxisTouchButton>();
        ASSERT_NE(pad, nullptr);
    }
    // The globals are static and outlive the engine, so they are put back for whichever test runs
    // next.
    void TearDown() override { GlobalVariables::ResetToDefaults(); }

    // The door spawns Dez and lets go of it a moment later; then the controls show.
    bool WaitUntilPlayable() {
        for (int i = 0; i < 300; ++i) {
            Step(*engine);
            // There is no player until the door has spawned one, so the null check comes first.
            // All three conditions must hold in the same frame.
            if (player() && gm().CanMove && player()->Grounded()) {
                Step(*engine, 30);  // the door closes behind Dez
                return true;
            }
        }
        return false;
    }
    // The manager and the player are looked up on every call, so both helpers still give the
    // current ones after a scene reload.
    GameManager& gm() { return GameManager::Instance(*engine); }
    CharacterBehavior* player() { return gm().Player.Get(); }
    RectTransform& RectNamed(const Ref<Object>& parent, const char* name) {
        Object* o = parent->FindChild(name);
        EXPECT_NE(o, nullptr) << name;
        return *o->GetComponent<RectTransform>();
    }
    RectTransform& Button(const char* name) { return RectNamed(gui->Buttons, name); }
    // A point of a rectangle, as a finger touches the screen (pixels, y down): its centre
    // moved by an offset given in fractions of its size.
    Vec2 ScreenPoint(const RectTransform& rect, Vec2 fraction = {0, 0}) {
        // WorldRect has y pointing up and the pointer has it pointing down, hence the flip: on a
        // screen 540 high, a point at y = 180 becomes 360. A positive fraction.y therefore still
        // means higher on the screen, and 0.5 reaches the rectangle's edge.
        Rect r = rect.WorldRect();
        float height = RenderSystem::Of(*engine).ScreenSize().y;
        Vec2 p = r.Center() + Vec2{fraction.x * r.width, fraction.y * r.height};
        return {p.x, height - p.y};
    }
    // Each event is followed by one frame, so the controls and the player have handled it by the
    // time the caller checks.
    void Finger(PointerPhase phase, Vec2 screen, int id = 0) {
        input->SimulatePointer(phase, screen, id);
        Step(*engine);
    }
    // Buttons use finger 1 and the pad finger 0 by default, so a test can hold both at once.
    void Press(const char* button, int id = 1) { Finger(PointerPhase::Down, ScreenPoint(Button(button)), id); }
    void Release(const char* button, int id = 1) { Finger(PointerPhase::Up, ScreenPoint(Button(button)), id); }
    Vec2 Moves() { return {player()->IntendedMoveX(), player()->VerticalMove()}; }
    // Counts every projectile in the scene, whoever fired it, so tests compare it with an earlier
    // count and not with a fixed number.
    int Shots() { return static_cast<int>(engine->FindObjectsOfType<Projectile>().size()); }

    std::unique_ptr<Engine> engine;
    InputManager* input = nullptr;
    // The engine owns what these pointers refer to. They belong to the loaded scene and must be
    // fetched again after a reload before they are used.
    GUIManager* gui = nullptr;
    AxisTouchButton* pad = nullptr;
};

TEST_F(TouchControlsTest, ThePadZoneIsAStickWhoseUpAndDownCountOnlyInWaterOrCharging) {
    RectTransform& zone = *pad->Pad;
    Finger(PointerPhase::Down, ScreenPoint(zone, {0.25f, 0}));
    EXPECT_EQ(Moves(), (Vec2{1, 0})) << "a quarter of the width right: full right";
    // The first 20 frames let Dez get up to speed; only the next 20 are measured.
    Step(*engine, 20);
    float x0 = player()->GetTransform().Position().x;
    Step(*engine, 20);
    EXPECT_GT(player()->GetTransform().Position().x, x0 + 1) << "and Dez runs";

    // 1/32 of the width is 0.125 of full deflection, below the 0.25 where movement begins. The
    // finger is never lifted here, so a held stick must be able to return to zero.
    Finger(PointerPhase::Move, ScreenPoint(zone, {1.0f / 32, 0}));
    EXPECT_EQ(Moves(), (Vec2{0, 0})) << "dragged back within a sixteenth of the centre";
    Finger(PointerPhase::Move, ScreenPoint(zone, {0, 0.3f}));
    EXPECT_EQ(Moves(), (Vec2{0, 0})) << "up on land is dropped";

    player()->BehaviorState.Swimming = true;
    // Both axes reach their limit of 1, so the length is 1.41421. Stretching gives (1.41421 -
    // 0.25) / 0.75 = 1.55228, and each axis takes 0.70711 of that, which is 1.09763. A diagonal
    // can thus exceed 1 on each axis.
    Finger(PointerPhase::Move, ScreenPoint(zone, {-0.3f, 0.3f}));
    // Full on both axes, stretched past the dead zone as the stick's diagonal is.
    EXPECT_NEAR(Moves().x, -1.0976311f, 1e-5);
    EXPECT_NEAR(Moves().y, 1.0976311f, 1e-5) << "swimming keeps it";
    // Swimming is turned off before the charge is turned on, so only the charge can be what lets
    // the downward move through.
    player()->BehaviorState.Swimming = false;
    player()->BehaviorState.MeleeEnergized = true;
    Finger(PointerPhase::Move, ScreenPoint(zone, {0, -0.3f}));
    EXPECT_EQ(Moves(), (Vec2{0, -1})) << "charging keeps it";
    player()->BehaviorState.MeleeEnergized = false;

    // The finger lifts at the same point where it was moving Dez, so it is the lift and not the
    // position that ends the move.
    Finger(PointerPhase::Up, ScreenPoint(zone, {0, -0.3f}));
    EXPECT_EQ(Moves(), (Vec2{0, 0})) << "lifting the finger stops Dez";
}

TEST_F(TouchControlsTest, OffTheZoneTheFirstArrowUnderTheFingerMovesInTheOrderLeftRightUpDown) {
    const std::pair<const char*, Vec2> arrows[] = {
        {"LeftArrow", {-1, 0}}, {"RightArrow", {1, 0}}, {"UpArrow", {0, 1}}, {"DownArrow", {0, -1}}};
    // The finger goes down once and then only slides, so the loop also shows that one touch can
    // pass from arrow to arrow.
    Finger(PointerPhase::Down, ScreenPoint(RectNamed(gui->Pad, "LeftArrow")));
    for (auto [name, move] : arrows) {
        Finger(PointerPhase::Move, ScreenPoint(RectNamed(gui->Pad, name)));
        EXPECT_EQ(Moves(), move) << name << ": the up arrow looks up even on land";
    }
    // A corner of the pad off the zone and the arrows moves nothing.
    Finger(PointerPhase::Move, ScreenPoint(*gui->Pad->GetComponent<RectTransform>(), {0.45f, 0.45f}));
    EXPECT_EQ(Moves(), (Vec2{0, 0}));

    // Arrows laid over one another: left before up, right before down.
    pad->Up = pad->Left.Get();
    pad->Down = pad->Right.Get();
    // Left and Up are now the same rectangle, so both are under the finger. Getting (-1, 0) and
    // not (0, 1) shows that left is tried first; the next check does the same for right and down.
    Finger(PointerPhase::Move, ScreenPoint(*pad->Left));
    EXPECT_EQ(Moves(), (Vec2{-1, 0}));
    Finger(PointerPhase::Move, ScreenPoint(*pad->Right));
    EXPECT_EQ(Moves(), (Vec2{1, 0}));
    Finger(PointerPhase::Up, ScreenPoint(*pad->Right));
    EXPECT_EQ(Moves(), (Vec2{0, 0}));
}

TEST_F(TouchControlsTest, WhileThePlayersAreFrozenThePadGivesNoMove) {
    gm().CanMove = false;
    // The same touch gives (1, 0) when the players may move, so the zero below comes from the
    // freeze alone.
    Finger(PointerPhase::Down, ScreenPoint(*pad->Right));
    EXPECT_EQ(Moves(), (Vec2{0, 0}));
}

TEST_F(TouchControlsTest, UpAndDownArrowsLightWhileStillOrSwimming) {
    // The two states differ only in alpha.
    const Color on{1, 1, 1, 0.375f}, off{1, 1, 1, 0.125f};
    Step(*engine);
    EXPECT_EQ(pad->UpImage->color, on) << "standing still";
    EXPECT_EQ(pad->DownImage->color, on);
    Finger(PointerPhase::Down, ScreenPoint(*pad->Right));
    Step(*engine, 15);
    // Makes sure Dez is really moving, or the dim arrows below would prove nothing.
    ASSERT_GT(std::fabs(player()->Speed().x), 0.1f);
    EXPECT_EQ(pad->UpImage->color, off) << "running";
    EXPECT_EQ(pad->DownImage->color, off);
    // The finger still holds the right arrow, so Dez has not been stopped; swimming alone must
    // light the arrows again.
    player()->BehaviorState.Swimming = true;
    Step(*engine);
    EXPECT_EQ(pad->UpImage->color, on) << "swimming";
}

TEST_F(TouchControlsTest, JumpWorksInTalkZonesAndDoesNotRepeatInWater) {
    player()->BehaviorState.InDialogueZone = true;
    float y0 = player()->GetTransform().Position().y;
    Press("Jump");
    Step(*engine, 10);
    EXPECT_GT(player()->GetTransform().Position().y, y0 + 0.5f) << "the touch jump jumps in a talk zone";
    Release("Jump");
    player()->BehaviorState.InDialogueZone = false;
    // Gives the jump time to end, so the second half starts from the ground.
    Step(*engine, 90);
    ASSERT_TRUE(player()->Grounded());


    // In water one press is one stroke, however long the finger stays.
    auto& counter = engine->CreateObject("Counter").AddComponent<CountingBehavior>();
    counter.BehaviorState.Swimming = true;
    // The handler keeps the player it last drove in this static reference. Without the reset the
    // next press would still go to Dez and not to the counter set as the player below.
    ButtonHandler::_player.Reset();
    gm().Player = &counter;
    Press("Jump");
    // A repeating button would call JumpStart again during these 30 frames and push the count past
    // 1.
    Step(*engine, 30);
    Release("Jump");
    EXPECT_EQ(counter.jumps, 1);
    EXPECT_EQ(counter.stops, 1);
}

TEST_F(TouchControlsTest, FireShootsOnceAndHoldsUntilReleased) {
    CharacterShoot* gun = player()->shoot();
    ASSERT_NE(gun, nullptr);
    int before = Shots();
    Press("Fire");
    // At least one, since the count may rise by more than one shot on a press.
    EXPECT_GE(Shots(), before + 1) << "a shot on the press";
    Step(*engine, 5);
    EXPECT_TRUE(player()->BehaviorState.Firing) << "held, the gun keeps firing";
    Release("Fire");
    EXPECT_FALSE(player()->BehaviorState.Firing);
    // Lets the gun come to rest before the count is taken. Shots in flight may disappear
    // afterwards, so the later count may be lower but must not be higher.
    Step(*engine, 30);
    int settled = Shots();
    Step(*engine, 30);
    EXPECT_LE(Shots(), settled) << "no shots after letting go";
}

TEST_F(TouchControlsTest, MeleeChargesWithGemsElseFlickersAndPlaysTheErrorClip) {
    CharacterBehaviorState& state = player()->BehaviorState;
    // With the upgrade granted, the empty gem count is what the first press is refused for.
    state.CanMelee = true;
    gm().SetPoints(0);
    Press("Melee");
    EXPECT_FALSE(state.MeleeEnergized) << "no gems";
    Step(*engine, 2);
    EXPECT_NE(gui->HealthBar->Frame->color, Color::White()) << "the health bar flickers";
    bool errorClip = false;
    // The clip may play on any source in the scene, so all are searched for one that holds it and
    // is playing now.
    for (AudioSource* s : engine->FindObjectsOfType<AudioSource>())
        if (s->Clip() == player()->PlayerMeleeErrorSfx && s->IsPlaying()) errorClip = true;
    EXPECT_TRUE(errorClip);
    // The refused press is lifted as well, so the next one is a new press by the same finger.
    Release("Melee");

    gm().SetPoints(100);
    Press("Melee");
    ASSERT_TRUE(state.MeleeEnergized);
    // While charged every other press is ignored.
    int shots = Shots();
    float y0 = player()->GetTransform().Position().y;
    // Finger 1 stays on Melee throughout, so each further press needs an id of its own.
    Press("Fire", 2);
    Press("Jump", 3);
    Step(*engine, 8);
    EXPECT_EQ(Shots(), shots);
    // A real jump rises more than 0.5 in about this time, as the jump test shows; 0.2 leaves room
    // for small movement only.
    EXPECT_LT(player()->GetTransform().Position().y, y0 + 0.2f);
    Press("Melee", 4);
    EXPECT_TRUE(state.MeleeEnergized);
    // This lifts finger 1, which began the charge. Finger 4 is still down on the same button, and
    // that does not keep the charge going.
    Release("Melee");
    EXPECT_FALSE(state.MeleeEnergized) << "letting go ends the charge";
}

TEST_F(TouchControlsTest, AfterAReloadTheButtonsDriveTheNewPlayer) {
    // This first press makes the handler remember the current player, which is the reference the
    // reload has to invalidate.
    Press("Jump");
    Release("Jump");
    CharacterBehavior* old = player();
    ASSERT_EQ(ButtonHandler::_player.Get(), old);
    engine->ReloadScene();
    // The old player is checked after one frame, before the door has spawned a new one.
    Step(*engine);
    EXPECT_FALSE(ButtonHandler::_player) << "the old player is gone, not dangling";
    ASSERT_TRUE(WaitUntilPlayable());
    // Button reads its rectangles through gui, so the new scene's HUD must be fetched before the
    // next press.
    gui = GUIManager::Instance(*engine);
    float y0 = player()->GetTransform().Position().y;
    Press("Jump");
    Step(*engine, 10);
    EXPECT_EQ(ButtonHandler::_player.Get(), player());
    EXPECT_GT(player()->GetTransform().Position().y, y0 + 0.5f);
}

// Hidden under a held finger (a controller plugged in mid-press): the gun and the player stop.
TEST_F(TouchControlsTest, ControlsHiddenWhileHeldLetGo) {
    // Two fingers are down, one on the pad and one on Fire, so both kinds of control have
    // something to let go of.
    Finger(PointerPhase::Down, ScreenPoint(*pad->Right));
    Press("Fire");
    ASSERT_EQ(Moves(), (Vec2{1, 0}));
    ASSERT_TRUE(player()->BehaviorState.Firing);
    // No finger is lifted and no frame is stepped before the checks, so hiding the controls must
    // itself stop the move and the firing.
    gui->SetMobileControlsActive(false);
    EXPECT_EQ(Moves(), (Vec2{0, 0}));
    EXPECT_FALSE(player()->BehaviorState.Firing);
}

TEST_F(TouchControlsTest, ControlsHideWhenAControllerConnects) {
    EXPECT_EQ(gui->Buttons->GetComponent<RectTransform>()->Scale(), (Vec2{1, 1})) << "16:9 keeps them whole";
    // Connecting is enough; no button or stick on the controller has to be used.
    input->SimulateControllerConnected("Pad A");
    Step(*engine, 2);
    EXPECT_FALSE(gui->Pad->ActiveInHierarchy());
    EXPECT_FALSE(gui->Buttons->ActiveInHierarchy());
}

TEST(TouchControlsLayout, ANarrowScreenShrinksBothGroupsTowardTheirCorners) {
    GlobalVariables::ResetToDefaults();
    auto engine = MakeEngine();
    engine->MutableConfig().touch = true;
    engine->LoadScene("World1");
    // Only the camera's aspect is changed, to 4:3, so the layout must follow the camera; the
    // bounds checked at the end are still 960 by 540.
    engine->FindWithTag("MainCamera")->GetComponent<Camera>()->AspectOverride = 4.0f / 3;
    // The groups are measured after a few frames, once the HUD has had time to react to the new
    // aspect.
    Step(*engine, 8);
    GUIManager* gui = GUIManager::Instance(*engine);
    ASSERT_NE(gui, nullptr);
    RectTransform& analog = *gui->Analog->GetComponent<RectTransform>();
    RectTransform& buttons = *gui->Buttons->GetComponent<RectTransform>();
    // The two groups have their own scales, 0.5 and 0.4, and their own offsets, so a change to one
    // layout does not carry over to the other.
    EXPECT_EQ(analog.Scale(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(analog.AnchoredPosition, (Vec2{160, 160}));
    EXPECT_EQ(buttons.Scale(), (Vec2{0.4f, 0.4f}));
    EXPECT_EQ(buttons.AnchoredPosition, (Vec2{-132, 180}));
    // Both stay whole on the screen.
    Rect screen{0, 0, 960, 540};
    for (RectTransform* r : {&analog, &buttons}) {
        Rect w = r->WorldRect();
        // Two opposite corners are enough: if both lie on the screen, so does the whole upright
        // rectangle.
        EXPECT_TRUE(screen.Contains({w.x, w.y}) && screen.Contains({w.xMax(), w.yMax()}));
    }
}

}  // namespace
