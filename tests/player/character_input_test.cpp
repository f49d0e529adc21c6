// The play input driving a real Dez in the controller arena: keyboard and pads through the
// input service, controller hot-plug, map categories by mode, the pause menu and player
// two joining and leaving.
#include "player/character_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/scenes/play_input_scene.h"
#include "game/hud/mode_menu.h"
#include "game/run/global_variables.h"
#include "platform/input/input_manager.h"
#include "platform/services/analytics.h"
#include "player/controller/brisk_controller.h"
#include "player/joystick_manager.h"
#include "player/player_arena.h"
#include "support/test_engine.h"

using namespace platform;
using game::CharacterInput;
using game::GlobalVariables;
using game::JoystickManager;
using player_tests::PlayerArena;

namespace {

// Stands in for the real menu so tests can read the order of highlighted slots. The override
// appends HighlightedSlot on each call, so a call repeated on one slot would show up as a repeated
// entry.
class RecordingMenu : public game::ModeMenu {
public:
    std::vector<int> Shown;
    void HighlightSlot() override { Shown.push_back(HighlightedSlot); }
};

// Dez standing in the arena, the scripted pad of the fixture switched off, and the play
// input added as a world scene adds it: before the player.
struct PlayInput {
    // Members are destroyed in reverse order, so the trace declared last goes first, while the
    // arena and the engine it was built on still exist. Keep p ahead of trace.
    PlayerArena p;
    RecordingMenu* menu = nullptr;
    InputManager* input = nullptr;
    std::unique_ptr<testing_support::TraceRecorder> trace;

    static PlayInput Make(PlayerArena::Options options = {}) {
        RecordingMenu* menu = nullptr;
        std::unique_ptr<testing_support::TraceRecorder> trace;
        // This hook replaces any beforePlayer the caller passed in. It writes into the two locals
        // by reference, which is fine because PlayerArena::Make runs it before this function
        // returns.
        options.beforePlayer = [&](Engine& e) {
            trace = std::make_unique<testing_support::TraceRecorder>(e);
            Object& screen = e.CreateObject("PauseScreen");
            menu = &e.CreateObject("PauseMenu", &screen).AddComponent<RecordingMenu>();
            game::GUIManager::Instance(e)->PauseScreen = &screen;
            game::AddPlayInput(e);
        };
        // Braced initialisers are evaluated left to right, so Make has run the hook and filled
        // menu and trace before they are read here. Reordering the members or switching to
        // parentheses could pick them up while still null.
        PlayInput t{PlayerArena::Make(options), menu, nullptr, std::move(trace)};
        t.p.pad->Target.Reset();
        t.input = &t.p.engine().Service<InputManager>();
        t.p.Step(2);  // the input takes up the player in its first frame
        return t;
    }
    JoystickManager& joysticks() { return JoystickManager::Instance(p.engine()); }
    // Holds the key for one frame, then runs framesAfter frames with it up. At least one released
    // frame is needed so that a following Tap of the same key counts as a new press.
    void Tap(const char* key, int framesAfter = 1) {
        input->SimulateKey(key, true);
        p.Step();
        input->SimulateKey(key, false);
        p.Step(framesAfter);
    }
    // Searches every line recorded since before the player was created. It tells whether a text
    // was ever logged, not when or how often, so a false result covers the whole test so far.
    bool Logged(const std::string& text) const {
        const auto& lines = trace->Lines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
};

}  // namespace

TEST(CharacterInputDeadZone, CutsTheCentreAndStretchesTheRest) {
    struct Case {
        Vec2 stick;
        Vec2 expected;
    } cases[] = {
        {{0.2f, 0}, {0, 0}},         {{0.625f, 0}, {0.5f, 0}},          {{1, 0}, {1, 0}},
        {{0, -0.625f}, {0, -0.5f}},  {{0.15f, 0.15f}, {0, 0}},          {{-1, 0}, {-1, 0}},
        // two keys on the diagonal reach past the circle, and the stretch goes on past 1
        {{1, 1}, {1.0976311f, 1.0976311f}},
    };
    // The numbers fit a dead zone of 0.25 on the stick's length, with the rest scaled by 1/0.75.
    // For 0.625 that is (0.625 - 0.25) / 0.75 = 0.5. For (1, 1) the length is 1.4142, which
    // becomes 1.5523, or 1.0976 on each axis. (0.15, 0.15) has length 0.212 and is cut to zero.
    for (const Case& c : cases) {
        Vec2 v = CharacterInput::ApplyDeadZone(c.stick);
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << c.stick.x << "," << c.stick.y;
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f) << c.stick.x << "," << c.stick.y;
    }
}

TEST(CharacterInputScenario, TheKeyboardRunsAndJumpsDezWithPlayerOnesKeysOnly) {
    struct Case {
        const char* key;
        float direction;  // 0: player one does not move
    } cases[] = {{"Right", 1}, {"D", 1}, {"Left", -1}, {"A", -1}, {"L", 0}, {"J", 0}};
    for (const Case& c : cases) {
        // Each key gets its own arena, so speed or position left by the previous key cannot count
        // towards this one.
        PlayInput t = PlayInput::Make({.at = {40, 1}});
        ASSERT_EQ(CharacterInput::_player1.Get(), t.p.player);
        float x0 = t.p.Position().x;
        t.input->SimulateKey(c.key, true);
        t.p.Step(30);
        // Multiplying by the direction below lets one check serve both sides: a run of -2 to the
        // left times -1 is 2, which passes the 1.5 limit.
        float moved = t.p.Position().x - x0;
        if (c.direction == 0) EXPECT_NEAR(moved, 0, 1e-3f) << c.key << " is player two's";
        else EXPECT_GT(moved * c.direction, 1.5f) << c.key;
        t.input->SimulateKey(c.key, false);
    }

    PlayInput t = PlayInput::Make();
    ASSERT_TRUE(t.p.Land());
    // Taken on the ground and used for both jumps, which is why Dez has to land again before Z is
    // tried.
    float y0 = t.p.Position().y;
    t.input->SimulateKey("Space", true);
    t.p.Step(10);
    EXPECT_GT(t.p.Position().y, y0 + 0.5f) << "Space jumps";
    t.input->SimulateKey("Space", false);
    ASSERT_TRUE(t.p.Land());
    // One frame down and eight up puts the check nine frames after the press, while Dez is still
    // in the air.
    t.Tap("Z", 8);
    EXPECT_GT(t.p.Position().y, y0 + 0.5f) << "Z jumps";
}

// Two keys held together reach past the stick's circle: still a move, 1.0976 of a full one.
TEST(CharacterInputScenario, DiagonalKeysMoveDez) {
    // Runs a fresh Dez from the same spot for 30 frames with the given keys held and returns the
    // distance covered along x, so that two runs can be compared directly.
    auto runFor = [](std::initializer_list<const char*> keys) {
        PlayInput t = PlayInput::Make({.at = {40, 1}});
        float x0 = t.p.Position().x;
        for (const char* k : keys) t.input->SimulateKey(k, true);
        t.p.Step(30);
        return t.p.Position().x - x0;
    };
    float straight = runFor({"Right"});
    float diagonal = runFor({"Right", "Down"});
    ASSERT_GT(straight, 1.5f);
    EXPECT_GT(diagonal, straight) << "the diagonal moves, and a little faster";
}

TEST(CharacterInputScenario, PadsArePlugggedToPlayerOneThenPlayerTwoAndDriveDez) {
    PlayInput t = PlayInput::Make({.at = {40, 1}});
    InputPlayer& one = *t.input->GetPlayer(0);
    InputPlayer& two = *t.input->GetPlayer(1);
    EXPECT_TRUE(t.joysticks().JoystickConnected()) << "the desktop keyboard counts";
    EXPECT_EQ(one.JoystickCount(), 0) << "the shared keyboard takes no slot";

    const Controller& a = t.input->SimulateControllerConnected("Pad A");
    // A frame after each connection makes the pads arrive one at a time, which fixes who gets
    // which: the first goes to player one, the second to player two.
    t.p.Step();
    const Controller& b = t.input->SimulateControllerConnected("Pad B");
    t.p.Step();
    const Controller& c = t.input->SimulateControllerConnected("Pad C");
    t.p.Step();
    EXPECT_EQ(one.Joysticks(), std::vector<int>{a.Id});
    EXPECT_EQ(two.Joysticks(), std::vector<int>{b.Id});
    EXPECT_TRUE(t.Logged("Assigning Pad A to player 1"));
    EXPECT_TRUE(t.Logged("Assigning Pad B to player 2"));
    EXPECT_FALSE(t.Logged("Assigning Pad C")) << "a third pad is not assigned";
    // Three pads plus the keyboard, which counts as connected although it takes no player's slot.
    EXPECT_TRUE(t.Logged("4 joysticks connected"));
    EXPECT_EQ(t.joysticks().playerTwo, &two);
    (void)c;

    float x0 = t.p.Position().x;
    t.input->SimulatePadAxis(a.Id, "leftx", 1);
    t.p.Step(30);
    EXPECT_GT(t.p.Position().x, x0 + 1.5f) << "player one's pad runs Dez right";
    // 0.2 is below the 0.25 cut, so the stick reads as centred even though the axis is not zero.
    t.input->SimulatePadAxis(a.Id, "leftx", 0.2f);
    // The first 20 frames let the run die out. Only then is x1 taken, and the next 10 frames must
    // show no drift from it.
    t.p.Step(20);
    float x1 = t.p.Position().x;
    t.p.Step(10);
    EXPECT_NEAR(t.p.Position().x, x1, 1e-3f) << "inside the dead zone Dez stands";

    // Player two's pad does not drive player one.
    t.input->SimulatePadAxis(a.Id, "leftx", 0);
    t.input->SimulatePadAxis(b.Id, "leftx", 1);
    // The same settling wait as above, so leftover speed from player one's pad is not mistaken for
    // player two's pad moving Dez.
    t.p.Step(20);
    x1 = t.p.Position().x;
    t.p.Step(10);
    EXPECT_NEAR(t.p.Position().x, x1, 1e-3f);

    ASSERT_TRUE(t.p.Land());
    float y0 = t.p.Position().y;
    t.input->SimulatePadButton(a.Id, "a", true);
    t.p.Step(10);
    EXPECT_GT(t.p.Position().y, y0 + 0.5f) << "the pad's a button jumps";
}

TEST(CharacterInputScenario, TheModePicksTheMapCategoryOfBothControllers) {
    PlayInput t = PlayInput::Make();
    InputPlayer& one = *t.input->GetPlayer(0);
    const Controller& pad = t.input->SimulateControllerConnected("Pad A");
    t.p.Step();
    EXPECT_EQ(t.joysticks().Mode, JoystickManager::JoystickMode::GamePlay) << "the world scene plays";
    // The category number is the mode cast to int, so the 0 in this line stands for GamePlay.
    EXPECT_TRUE(t.Logged("Loading Map for joystick Pad A to player 1 with mode 0"));

    struct Case {
        JoystickManager::JoystickMode mode;
        const char* action;
    } cases[] = {{JoystickManager::JoystickMode::MainMenu, "Nav X"},
                 {JoystickManager::JoystickMode::Story, "Nav X"},
                 {JoystickManager::JoystickMode::GamePlay, "MoveX"}};
    for (const Case& c : cases) {
        t.joysticks().Mode = c.mode;
        // Reset comes after the mode is set, and both controller kinds must then report the new
        // category. The loop ends on GamePlay, so it also covers the way back from the menus.
        t.joysticks().Reset();
        EXPECT_EQ(one.MapCategory(ControllerKind::Keyboard), static_cast<int>(c.mode));
        EXPECT_EQ(one.MapCategory(ControllerKind::Gamepad), static_cast<int>(c.mode));
        // The same key and stick are read under a different action name in each mode: "Nav X" in
        // the menu modes, "MoveX" in play.
        t.input->SimulateKey("Right", true);
        t.p.Step();
        EXPECT_FLOAT_EQ(one.GetAxis(c.action), 1.0f) << c.action;
        t.input->SimulateKey("Right", false);
        // The key is released in the same frame as the stick moves, so the -1 read next can come
        // from the pad alone.
        t.input->SimulatePadAxis(pad.Id, "leftx", -1);
        t.p.Step();
        EXPECT_FLOAT_EQ(one.GetAxis(c.action), -1.0f) << c.action;
        // The stick is centred for a frame before the next case, or its -1 would still be there
        // when the keyboard is expected to give 1.
        t.input->SimulatePadAxis(pad.Id, "leftx", 0);
        t.p.Step();
    }
}

TEST(CharacterInputScenario, ThePauseMenuNavigatesWrapsAndActsOncePerPress) {
    PlayInput t = PlayInput::Make();
    game::GameManager& manager = *t.p.manager;

    t.Tap("Escape");
    ASSERT_TRUE(manager.Paused());
    // Opening the menu highlights slot 0 once, which becomes the first entry in the record checked
    // below.
    EXPECT_EQ(t.menu->Shown, std::vector<int>{0});

    // Holding up moves one slot (wrapping from 0 to 2) until the stick comes back.
    t.input->SimulateKey("Up", true);
    t.p.Step(5);
    EXPECT_EQ(t.menu->HighlightedSlot, 2);
    t.input->SimulateKey("Up", false);
    t.p.Step();
    t.Tap("Down");
    EXPECT_EQ(t.menu->HighlightedSlot, 0) << "down from 2 wraps to 0";
    // Three entries in all: the opening, the wrap to 2 and the wrap back to 0. Five frames of
    // holding Up added only one of them.
    EXPECT_EQ(t.menu->Shown, (std::vector<int>{0, 2, 0}));

    t.Tap("Return");
    EXPECT_FALSE(manager.Paused()) << "slot 0 resumes";

    t.Tap("Escape");
    ASSERT_TRUE(manager.Paused());
    t.Tap("Backspace");
    EXPECT_FALSE(manager.Paused()) << "back resumes";
    t.Tap("Escape");
    ASSERT_TRUE(manager.Paused());
    t.Tap("Escape");
    EXPECT_FALSE(manager.Paused()) << "pause again resumes";

    t.Tap("Escape");
    // Down moves from slot 0 to slot 1, the restart entry. The menu stays open afterwards, so the
    // next Down reaches slot 2, the main menu entry.
    t.Tap("Down");
    t.Tap("Return");
    EXPECT_TRUE(manager.Paused()) << "restart leaves the scene, not the pause";
    EXPECT_TRUE(t.Logged("Pause menu: restart the level"));

    // Without a main menu scene the entry changes nothing: still paused, input kept.
    InputPlayer* one = t.joysticks().playerOne;
    t.Tap("Down");
    t.Tap("Return");
    EXPECT_TRUE(manager.Paused());
    EXPECT_TRUE(t.Logged("Pause menu: there is no main menu yet"));
    EXPECT_EQ(t.joysticks().playerOne, one);
    t.Tap("Escape");
    EXPECT_FALSE(manager.Paused()) << "Escape still resumes";

    // An empty scene is enough: once the name is registered, the same slot 2 that did nothing
    // before leaves the level.
    t.p.engine().RegisterScene("MainMenu", [](Engine&) {});
    t.Tap("Escape");
    ASSERT_EQ(t.menu->HighlightedSlot, 2) << "the menu keeps its slot";
    t.Tap("Return");
    EXPECT_FALSE(manager.Paused());
    EXPECT_TRUE(t.Logged("Pause menu: back to the main menu"));
    EXPECT_EQ(t.joysticks().playerOne, nullptr);
    t.joysticks().Reboot();
    EXPECT_EQ(t.joysticks().playerOne, t.input->GetPlayer(0)) << "the next reboot assigns it again";
}

TEST(CharacterInputScenario, MeleeNeedsGemsAndItsChargeShutsTheOtherButtons) {
    PlayInput t = PlayInput::Make({.canMelee = true});
    ASSERT_TRUE(t.p.Land());
    t.Tap("C");
    // The refused press must also be visible to the player, so the bar's last flicker is checked
    // for yellow by its blue part, 0.016.
    EXPECT_FALSE(t.p.player->BehaviorState.MeleeEnergized) << "no gems, no charge";
    ASSERT_FALSE(t.p.bar->Flickers.empty());
    EXPECT_FLOAT_EQ(t.p.bar->Flickers.back().b, Color(1, 0.92f, 0.016f, 1).b) << "yellow";

    t.p.manager->SetPoints(200);
    // Held rather than tapped, because the charge ends when the key is released, as the last check
    // shows.
    t.input->SimulateKey("C", true);
    t.p.Step();
    ASSERT_TRUE(t.p.player->BehaviorState.MeleeEnergized);
    float y0 = t.p.Position().y;
    t.input->SimulateKey("Space", true);
    t.p.Step(10);
    // Ten frames of a real jump lift Dez by more than 0.5 in the other tests, so staying under 0.2
    // means that Space was ignored.
    EXPECT_LT(t.p.Position().y, y0 + 0.2f) << "no jump during the charge";
    t.input->SimulateKey("Space", false);
    t.input->SimulateKey("C", false);
    t.p.Step();
    EXPECT_FALSE(t.p.player->BehaviorState.MeleeEnergized);
}

TEST(CharacterInputScenario, PlayerTwoJoinsForATenthOfTheGemsAndLeaves) {
    PlayInput t = PlayInput::Make({.world = 3, .level = 2});
    // Attached after the arena is built, so the exact event list below holds only what happens
    // from here on.
    RecordingAnalyticsSink analytics(t.p.engine());
    game::GameManager& manager = *t.p.manager;

    // A tenth of 599 is 59.9, so 59 gems are refused. The price taken on joining is the whole
    // part, 59, which leaves 41 of the 100 set below.
    manager.SetPoints(59);  // just under a tenth of 599
    t.Tap("Tab");
    EXPECT_FALSE(manager.Paused()) << "player two's pause does not pause";
    EXPECT_FALSE(GlobalVariables::TwoPlayer);
    EXPECT_FALSE(manager.PlayerTwo);
    auto* hud = game::GUIManager::Instance(t.p.engine());
    EXPECT_TRUE(hud->IsRoutineRunning(hud->PlayerTwoFlickerRoutine)) << "the notice flickers";
    // A refused attempt must not be reported as a two player game.
    EXPECT_TRUE(analytics.Events().empty());

    manager.SetPoints(100);
    t.Tap("Tab", 5);
    EXPECT_EQ(manager.Points(), 41) << "59 gems of 599";
    EXPECT_TRUE(GlobalVariables::TwoPlayer);
    ASSERT_TRUE(manager.PlayerTwo) << "beamed in beside player one";
    ASSERT_EQ(analytics.Names(), std::vector<std::string>{"twoplayer"});
    const AnalyticsEvent& event = analytics.Events()[0];
    // World and level come from the options given to Make. std::get throws if the event stores the
    // value as another type, so these lines pin the types as well.
    EXPECT_EQ(std::get<int>(*event.Find("level")), 2);
    EXPECT_EQ(std::get<int>(*event.Find("world")), 3);
    EXPECT_GT(std::get<float>(*event.Find("time_elapsed")), 0.0f);

    // The manager has its player two first; the play input takes it up within the next frames, as
    // it does with player one at the start.
    t.p.Step(2);
    EXPECT_EQ(CharacterInput::_player2.Get(), manager.PlayerTwo.Get());
    // Q is player two's way out. It has to clear the manager's player, the global flag and the
    // input's own reference together.
    t.Tap("Q", 3);
    EXPECT_FALSE(manager.PlayerTwo) << "player two left";
    EXPECT_FALSE(GlobalVariables::TwoPlayer);
    EXPECT_FALSE(CharacterInput::_player2);
}

namespace {
// Records when the touch controls are switched. Repeated calls with the same value are dropped, so
// tests compare the changes and do not depend on how many frames passed.
class RecordingHud : public game::GUIManager {
public:
    std::vector<bool> Controls;
    void SetMobileControlsActive(bool active) override {
        if (Controls.empty() || Controls.back() != active) Controls.push_back(active);
    }
};
}  // namespace

TEST(CharacterInputScenario, WithoutAControllerTheTouchControlsShowAndTheInputWaits) {
    auto engine = testing_support::MakeEngine();
    engine->MutableConfig().touch = true;  // a phone: no keyboard
    Engine& e = *engine;
    auto& input = e.Service<InputManager>();
    ASSERT_TRUE(input.TouchMode());
    // This test builds its world without the arena, and these values are static, so what an
    // earlier test left in them has to be cleared by hand.
    GlobalVariables::ResetToDefaults();
    auto& manager = e.CreateObject("GameManagers").AddComponent<game::GameManager>();
    auto& hud = e.CreateObject("HUD").AddComponent<RecordingHud>();
    game::AddPlayInput(e);
    testing_support::Step(e, 2);
    EXPECT_FALSE(JoystickManager::Instance(e).JoystickConnected());
    EXPECT_EQ(hud.Controls, std::vector<bool>{false}) << "nobody to drive yet";

    Object* dez = e.Instantiate("PlayableCharacters/Dez", {{4, 1}, 0});
    // The play input takes its player from the manager, so this assignment is what gives it
    // somebody to drive. The last check compares the two.
    manager.Player = dez->GetComponent<game::CharacterBehavior>();
    testing_support::Step(e);
    manager.CanMove = true;  // as the door spawn does once the player stands
    testing_support::Step(e, 3);
    EXPECT_EQ(hud.Controls, (std::vector<bool>{false, true}));
    EXPECT_FALSE(CharacterInput::_player1) << "the play input does nothing without a controller";

    input.SimulateControllerConnected("Pad A");
    testing_support::Step(e, 3);
    // Connecting a pad does two things: the touch controls go away, and the play input that was
    // waiting takes up the player.
    EXPECT_EQ(hud.Controls, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(CharacterInput::_player1.Get(), manager.Player.Get());
}

TEST(CharacterInputScenario, TheControllerAssignmentOutlivesSceneLoadsAndListensOnce) {
    auto engine = testing_support::MakeEngine();
    Engine& e = *engine;
    testing_support::TraceRecorder trace(e);
    // The builder adds the play input on every load, so the second load would leave two controller
    // managers if the first one were not reused.
    e.RegisterScene("PlayWorld", [](Engine& scene) { game::AddPlayInput(scene); });
    e.LoadScene("PlayWorld");
    testing_support::Step(e, 2);
    JoystickManager* first = &JoystickManager::Instance(e);
    e.LoadScene("PlayWorld");
    testing_support::Step(e, 2);
    EXPECT_EQ(&JoystickManager::Instance(e), first);
    EXPECT_EQ(e.FindObjectsOfType<JoystickManager>().size(), 1u);
    EXPECT_EQ(e.FindObjectsOfType<CharacterInput>().size(), 1u) << "a fresh one with the new scene";

    auto& input = e.Service<InputManager>();
    const Controller& pad = input.SimulateControllerConnected("Pad A");
    testing_support::Step(e);
    int assigned = 0;
    for (const std::string& line : trace.Lines()) assigned += line.find("Assigning Pad A") != std::string::npos;
    // A listener added again by the second load would log the assignment twice. Logged-style
    // searching would miss that, so the lines are counted.
    EXPECT_EQ(assigned, 1);
    EXPECT_EQ(input.GetPlayer(0)->Joysticks(), std::vector<int>{pad.Id});

    // A pad that goes away frees its slot for the next one.
    input.SimulateControllerDisconnected(pad.Id);
    // The disconnect gets a frame of its own, so the slot is free before Pad B arrives. If Pad A
    // still held it, Pad B would go to player two, as the second pad does in the three pad test.
    testing_support::Step(e);
    const Controller& next = input.SimulateControllerConnected("Pad B");
    testing_support::Step(e);
    EXPECT_EQ(input.GetPlayer(0)->Joysticks(), std::vector<int>{next.Id});
}
