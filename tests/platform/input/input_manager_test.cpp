/*
 * Drives the input manager with replay scripts, simulated keys, pads and pointers, raw SDL events
 * and map files, and checks what players read back. Most tests follow one rhythm: feed input, call
 * Step to run a frame, then read, because presses and releases are worked out once per frame and
 * last for that frame only. Text assets and configuration are set before the manager is first
 * asked for, since it takes them up then. Each engine has its own manager and log, so frame
 * numbers and error counts start afresh with it.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/input/input_manager.h"
#include "support/test_engine.h"

using namespace platform;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

// A button's three answers in one frame. The defaulted comparison lets a whole row be checked at
// once.
struct Reading {
    bool down, held, up;
    bool operator==(const Reading&) const = default;
};

// The order must match the fields of Reading: down, held, up. All three are bools, so a swap would
// compile unnoticed.
Reading Read(InputPlayer& p, const char* action) { return {p.GetButtonDown(action), p.GetButton(action), p.GetButtonUp(action)}; }

// A script line gives frame, player number from 0, action name and value. The name may contain a
// blank, as in "Nav X". Lines need not be sorted by frame: those for frames 3 and 4 stand after
// the one for frame 5 here.
TEST(InputReplay, PressAndHoldGiveThePressedHeldReleasedTable) {
    auto engine = MakeEngine({.registerContent = false});
    auto& input = engine->Service<InputManager>();
    ASSERT_TRUE(input.LoadReplay("# a tap of Shoot and a hold of Jump\n"
                                 "2 0 Jump 1\n"
                                 "5 0 Jump 0\n"
                                 "3 1 Nav X -0.75\n"
                                 "4 1 Nav X 0\n"));
    const Reading expected[] = {
        {false, false, false},  // frame 1
        {true, true, false},    // 2: pressed
        {false, true, false},   // 3: held
        {false, true, false},   // 4
        {false, false, true},   // 5: released
        {false, false, false},  // 6
    };
    InputPlayer& one = *input.GetPlayer(0);
    InputPlayer& two = *input.GetPlayer(1);
    // Frames count from 1, so the line for frame 2 plays during the second Step and is checked
    // against expected[1].
    for (int frame = 1; frame <= 6; ++frame) {
        Step(*engine);
        EXPECT_EQ(Read(one, "Jump"), expected[frame - 1]) << "frame " << frame;
        EXPECT_FLOAT_EQ(two.GetAxis("Nav X"), frame == 3 ? -0.75f : 0.0f) << "frame " << frame;
        EXPECT_FALSE(two.GetButton("Jump")) << "player two has its own actions";
    }
}

// A second script loaded mid-run joins the lines still to play; ClearReplay drops those
// first, so only the new script's lines press keys from then on.
TEST(InputReplay, ClearReplayDropsOnlyTheLinesNotPlayedYet) {
    for (bool clear : {false, true}) {
        auto engine = MakeEngine({.registerContent = false});
        auto& input = engine->Service<InputManager>();
        ASSERT_TRUE(input.LoadReplay("1 0 MoveX 1\n2 0 Shoot 1\n6 0 Jump 1\n8 0 MoveX 0\n"));
        // After three frames the lines for 1 and 2 have played and those for 6 and 8 are waiting;
        // only these two can be dropped.
        Step(*engine, 3);
        if (clear) input.ClearReplay();
        ASSERT_TRUE(input.LoadReplay("5 0 Pickup 1\n"));
        Step(*engine, 5);  // to frame 8
        InputPlayer& one = *input.GetPlayer(0);
        // The line that would return MoveX to 0 at frame 8 is one of the dropped ones, so after a
        // clear the axis keeps its 1. Clearing a replay does not release what it has pressed.
        EXPECT_FLOAT_EQ(one.GetAxis("MoveX"), clear ? 1.0f : 0.0f) << "clear " << clear;
        EXPECT_TRUE(one.GetButton("Shoot")) << "a key already pressed stays down; clear " << clear;
        EXPECT_EQ(one.GetButton("Jump"), !clear) << "clear " << clear;
        EXPECT_TRUE(one.GetButton("Pickup")) << "clear " << clear;
    }
}

TEST(InputKeyboard, KeysFeedEachPlayersOwnActionsAndQuickTapsCount) {
    auto engine = MakeEngine({.registerContent = false});
    auto& input = engine->Service<InputManager>();
    InputPlayer& one = *input.GetPlayer(0);
    InputPlayer& two = *input.GetPlayer(1);

    input.SimulateKey("Right", true);
    // Both players share one keyboard: F is player two's Jump and does nothing for player one.
    input.SimulateKey("F", true);
    Step(*engine);
    EXPECT_FLOAT_EQ(one.GetAxis("MoveX"), 1.0f);
    EXPECT_TRUE(two.GetButtonDown("Jump"));
    EXPECT_FALSE(one.GetButton("Jump"));

    // Down and up between two frames still reads as one press, then one release.
    input.SimulateKey("Z", true);
    input.SimulateKey("Z", false);
    Step(*engine);
    EXPECT_EQ(Read(one, "Jump"), (Reading{true, true, false}));
    // No new input before this frame. The release that came in with the press was held back until
    // now, so a tap shorter than a frame is not lost.
    Step(*engine);
    EXPECT_EQ(Read(one, "Jump"), (Reading{false, false, true}));

    // A menu map replaces the play map.
    ASSERT_TRUE(one.LoadMaps(1));
    input.SimulateKey("Return", true);
    Step(*engine);
    EXPECT_TRUE(one.GetButtonDown("Select"));
    // Right has been down since the start of the test. With the menu map loaded the same key stops
    // feeding MoveX and feeds Nav X instead, without a new press.
    EXPECT_FLOAT_EQ(one.GetAxis("MoveX"), 0.0f);
    EXPECT_FLOAT_EQ(one.GetAxis("Nav X"), 1.0f);
    // A failed load leaves the earlier map in place, which the next line confirms.
    EXPECT_FALSE(one.LoadMaps(7)) << "no such category";
    EXPECT_EQ(one.MapCategory(ControllerKind::Keyboard), 1);
}

TEST(InputKeyboard, KeysTypedIntoATextFieldAreNoActions) {
    auto engine = MakeEngine({.registerContent = false});
    auto& input = engine->Service<InputManager>();
    InputPlayer& one = *input.GetPlayer(0);
    ASSERT_TRUE(one.LoadMaps(1));
    input.SimulateKey("Right", true);  // held from before the field took the keys
    Step(*engine);
    input.SetTextInputActive(true);
    input.SimulateKey("D", true);
    input.SimulateKey("Return", true);
    Step(*engine);
    EXPECT_FALSE(one.GetButton("Select"));
    EXPECT_FLOAT_EQ(one.GetAxis("Nav X"), 1.0f) << "only the key held before";
    // The size is asserted first because the next line reads entry 1. Right is missing from the
    // list, as it was pressed before the field took the keys.
    ASSERT_EQ(input.TextEvents().size(), 2u);
    EXPECT_EQ(input.TextEvents()[1].Text, "Return");
    // The edit ends with Return still down: it selects nothing once it is released.
    input.SetTextInputActive(false);
    // Only Right is let go. Return stays down across the end of the edit, the case where a held
    // key could be mistaken for a fresh press.
    input.SimulateKey("Right", false);
    Step(*engine);
    EXPECT_FALSE(one.GetButton("Select"));
    // Release and press arrive within one frame, and that is enough to make Return count as an
    // action again.
    input.SimulateKey("Return", false);
    input.SimulateKey("Return", true);
    Step(*engine);
    EXPECT_TRUE(one.GetButtonDown("Select")) << "a new press counts again";
}

TEST(InputControllers, HotPlugAssignsTheSecondControllerToPlayerTwo) {
    auto engine = MakeEngine({.registerContent = false});
    auto& input = engine->Service<InputManager>();
    std::vector<std::string> seen;
    // The shape of the game's assignment: the next player without a pad gets it.
    input.AddControllerConnectedListener([&](const Controller& c) {
        seen.push_back("+" + c.Name);
        // Lowest player number first, so Pad A goes to player one and Pad B to player two. The
        // test for 0 works because a player's own count leaves out the keyboard, unlike the
        // manager's count below.
        for (int id = 0; id < InputManager::PlayerCount; ++id) {
            InputPlayer* p = input.GetPlayer(id);
            if (p->JoystickCount() == 0) {
                p->AddController(c);
                return;
            }
        }
    });
    input.AddControllerDisconnectedListener([&](const Controller& c) { seen.push_back("-" + c.Name); });

    EXPECT_EQ(input.JoystickCount(), 1) << "the keyboard counts on desktop";
    const Controller& first = input.SimulateControllerConnected("Pad A", DeviceKind::SecondConsole);
    // The id is copied right away, so the later connects have no bearing on what the reference
    // shows.
    int firstId = first.Id;
    Step(*engine);
    int secondId = input.SimulateControllerConnected("Pad B").Id;
    input.SimulateControllerConnected("Pad C");
    Step(*engine);

    EXPECT_EQ(seen, (std::vector<std::string>{"+Pad A", "+Pad B", "+Pad C"}));
    EXPECT_EQ(input.GetPlayer(0)->Joysticks(), std::vector<int>{firstId});
    EXPECT_EQ(input.GetPlayer(1)->Joysticks(), std::vector<int>{secondId});
    // The keyboard and three pads. Pad C counts here although neither of the two players holds it.
    EXPECT_EQ(input.JoystickCount(), 4);

    // Player two's pad drives player two only.
    input.SimulatePadButton(secondId, "a", true);
    // SDL gives stick up as negative, while MoveY is positive upwards, so the sign has to be
    // turned round on the way.
    input.SimulatePadAxis(secondId, "lefty", -1.0f);
    Step(*engine);
    EXPECT_TRUE(input.GetPlayer(1)->GetButtonDown("Jump"));
    EXPECT_FLOAT_EQ(input.GetPlayer(1)->GetAxis("MoveY"), 1.0f) << "stick up reads positive";
    EXPECT_FALSE(input.GetPlayer(0)->GetButton("Jump"));
    // Pad B was connected without naming a kind, and it was the last device used.
    EXPECT_EQ(input.ActiveDeviceKind(), DeviceKind::Other);
    input.SimulatePadButton(firstId, "x", true);
    // Read without a Step in between: the active device changes with the event itself, not with
    // the next frame.
    EXPECT_EQ(input.ActiveDeviceKind(), DeviceKind::SecondConsole);

    // Taking a pad from the other player moves it.
    ASSERT_TRUE(input.GetPlayer(0)->AddController(*input.GetController(secondId)));
    // A pad belongs to one player at a time, so giving it to player one took it from player two.
    EXPECT_EQ(input.GetPlayer(1)->JoystickCount(), 0);
    // With false as second argument a pad held by another player is not taken over, and the call
    // reports failure.
    EXPECT_FALSE(input.GetPlayer(1)->AddController(*input.GetController(secondId), false));

    input.SimulateControllerDisconnected(firstId);
    Step(*engine);
    EXPECT_EQ(seen.back(), "-Pad A");
    // Player one held both pads by now; only the one that disconnected is removed.
    EXPECT_EQ(input.GetPlayer(0)->Joysticks(), std::vector<int>{secondId});
    EXPECT_TRUE(engine->GetLog().Contains("Controller connected: Pad B"));
}

TEST(InputControllers, TouchModeHidesTheKeyboard) {
    auto engine = MakeEngine({.registerContent = false});
    // Set before the manager is first asked for, so it starts out in touch mode. In this mode a
    // simulated key has no effect either.
    engine->MutableConfig().touch = true;
    auto& input = engine->Service<InputManager>();
    EXPECT_TRUE(input.Controllers().empty());
    input.SimulateKey("Z", true);
    Step(*engine);
    EXPECT_FALSE(input.GetPlayer(0)->GetButton("Jump"));
}

TEST(InputMaps, BadFilesFallBackToTheBuiltInMapsWithALogLine) {
    // Pairs of file text and a piece of the log line it must cause. 4294967296 is 2^32 and the
    // negative number is -2^63; the lowest 32 bits of both are zero, so cutting them to an int
    // would quietly give 0. The last case hides a line break in an action name, which could not
    // stand on one line of a replay script.
    const char* cases[][2] = {
        {"{ \"maps\": [ ", "not valid JSON"},
        {"{ \"layouts\": [] }", "no \"maps\" list"},
        {"{ \"maps\": [ { \"category\": \"zero\", \"actions\": {} } ] }", "\"category\" must be an integer"},
        // Out of the field's range must not wrap into it (2^64 - 1 would read as -1, any player).
        {"{ \"maps\": [ { \"player\": 18446744073709551615, \"actions\": {} } ] }", "\"player\" must be an integer"},
        {"{ \"maps\": [ { \"layout\": 4294967296, \"actions\": {} } ] }", "\"layout\" must be an integer"},
        {"{ \"maps\": [ { \"player\": -9223372036854775808, \"actions\": {} } ] }", "\"player\" must be an integer"},
        {"{ \"maps\": [ { \"actions\": { \"Jump\": [\"NoSuchKey\"] } } ] }", "unknown key \"NoSuchKey\""},
        {"{ \"maps\": [ { \"actions\": { \"Jump\": \"Z\" } } ] }", "needs a short list"},
        {"{ \"maps\": [ { \"actions\": { \"Jump\\n9 0 Pause\": [\"Z\"] } } ] }", "printable characters"},
    };
    for (auto& [text, why] : cases) {
        auto engine = MakeEngine({.registerContent = false});
        // Registered before the manager is asked for, because that is when the map file is read.
        // The log adds the .json ending to this name.
        engine->RegisterTextAsset("input/keyboard", text);
        auto& input = engine->Service<InputManager>();
        EXPECT_TRUE(engine->GetLog().Contains("Input map file 'input/keyboard.json' not used: ")) << text;
        EXPECT_TRUE(engine->GetLog().Contains(why)) << text;
        EXPECT_TRUE(engine->GetLog().Contains("using the built-in maps")) << text;
        // One line in all, so one bad entry must not set off further errors.
        EXPECT_EQ(engine->GetLog().ErrorCount(), 1) << text;
        input.SimulateKey("Z", true);
        Step(*engine);
        // Z is Jump in the built-in map. In the cases that try to define Jump themselves, this
        // also shows that the file is dropped as a whole.
        EXPECT_TRUE(input.GetPlayer(0)->GetButtonDown("Jump")) << "built-in map in use for " << text;
    }
}

TEST(InputMaps, DeepNestingUnderActionsIsRefusedWithoutCopiesOrStackOverflow) {
    // A reader that called itself once per bracket would need 200000 nested calls here and could
    // run out of stack.
    constexpr int Depth = 200000;
    std::string text = "{ \"maps\": [ { \"category\": 0, \"actions\": { \"Jump\": ";
    // Opening and closing brackets match, so the text is well-formed JSON and is refused for its
    // nesting, not for its syntax.
    text += std::string(Depth, '[') + std::string(Depth, ']') + " } } ] }";
    auto engine = MakeEngine({.registerContent = false});
    engine->RegisterTextAsset("input/keyboard", text);
    // The result is not needed; asking for the manager is what makes it read the map file.
    engine->Service<InputManager>();
    EXPECT_TRUE(engine->GetLog().Contains("Input map file 'input/keyboard.json' not used: "));
    EXPECT_EQ(engine->GetLog().ErrorCount(), 1);
}

TEST(InputMaps, ShippedFilesLoadCleanlyAndMatchTheBuiltInMaps) {
    // No map text is registered here, so the manager finds the maps that come with the game, and a
    // clean log shows it did not fall back.
    auto engine = MakeEngine({.registerContent = false});
    auto& input = engine->Service<InputManager>();
    EXPECT_EQ(engine->GetLog().ErrorCount(), 0);
    for (ControllerKind kind : {ControllerKind::Keyboard, ControllerKind::Gamepad}) {
        InputMapSet builtIn;
        std::string error;
        ASSERT_TRUE(builtIn.Parse(InputMapSet::BuiltInJson(kind), kind, error)) << error;
        const auto& shipped = input.Maps(kind).Maps();
        // Sizes are asserted, not just expected, because the loops below use the same index in
        // both lists.
        ASSERT_EQ(shipped.size(), builtIn.Maps().size());
        for (std::size_t i = 0; i < shipped.size(); ++i) {
            ASSERT_EQ(shipped[i].Actions.size(), builtIn.Maps()[i].Actions.size());
            for (std::size_t a = 0; a < shipped[i].Actions.size(); ++a) {
                EXPECT_EQ(shipped[i].Actions[a].Name, builtIn.Maps()[i].Actions[a].Name);
                // Compares how many elements an action has, not which ones, so a key swapped for
                // another would pass here.
                EXPECT_EQ(shipped[i].Actions[a].Elements.size(), builtIn.Maps()[i].Actions[a].Elements.size());
            }
        }
    }
    // Every action the game reads exists in the maps of its category.
    const char* play[] = {"MoveX", "MoveY", "Jump", "Shoot", "Melee", "Pickup", "Pause", "PauseSelect", "PauseBack",
                          "Nav Pause"};
    const char* menu[] = {"Nav X", "Nav Y", "Select", "Back", "Stop"};
    // Find gives null when no map fits; that counts as a missing action, so the check fails with
    // the action's name instead of crashing.
    auto has = [&](ControllerKind kind, int category, int player, const char* name) {
        const ActionMap* m = input.Maps(kind).Find(category, 0, player);
        if (!m) return false;
        for (auto& a : m->Actions)
            if (a.Name == name) return true;
        return false;
    };
    for (const char* a : play) {
        EXPECT_TRUE(has(ControllerKind::Keyboard, 0, 0, a)) << a;
        EXPECT_TRUE(has(ControllerKind::Gamepad, 0, 0, a)) << a;
    }
    // Categories 1 and 2 are the menu maps and must offer the same actions in both.
    for (int category : {1, 2})
        for (const char* a : menu) {
            EXPECT_TRUE(has(ControllerKind::Keyboard, category, 0, a)) << a;
            EXPECT_TRUE(has(ControllerKind::Keyboard, category, 1, a)) << a;
            EXPECT_TRUE(has(ControllerKind::Gamepad, category, 1, a)) << a;
        }
}

TEST(InputPointer, TouchIsNotAlsoAMouseClick) {
    auto engine = MakeEngine({.registerContent = false});
    auto& input = engine->Service<InputManager>();
    // SDL gives finger positions as fractions of the window: 0.5 and 0.25 become 480 and 135,
    // which is a window of 960 by 540.
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 3;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    input.HandleEvent(finger);
    SDL_Event copy{};
    copy.type = SDL_MOUSEBUTTONDOWN;
    // SDL can send a mouse event as a copy of a touch and marks it with this id. If it were not
    // filtered out, one tap would count as two presses.
    copy.button.which = SDL_TOUCH_MOUSEID;
    copy.button.button = SDL_BUTTON_LEFT;
    input.HandleEvent(copy);
    Step(*engine);
    ASSERT_EQ(input.PointerEvents().size(), 1u);
    EXPECT_EQ(input.PointerEvents()[0].PointerId, 3);
    EXPECT_FLOAT_EQ(input.PointerEvents()[0].Position.x, 480.0f);
    EXPECT_FLOAT_EQ(input.PointerEvents()[0].Position.y, 135.0f);

    SDL_Event mouse{};
    mouse.type = SDL_MOUSEBUTTONUP;
    // An ordinary mouse, so this event must get through. Its position is already in pixels.
    mouse.button.which = 0;
    mouse.button.button = SDL_BUTTON_LEFT;
    mouse.button.x = 10;
    mouse.button.y = 20;
    input.HandleEvent(mouse);
    Step(*engine);
    // Still one event, not two: the list holds the latest frame's events only, and the finger's is
    // gone.
    ASSERT_EQ(input.PointerEvents().size(), 1u);
    // The mouse always has id -1 here, while a touch keeps its finger id, so the two cannot be
    // confused.
    EXPECT_EQ(input.PointerEvents()[0].PointerId, -1);
    EXPECT_EQ(input.PointerEvents()[0].Phase, PointerPhase::Up);
}

TEST(InputReplay, ARecordedSessionReplaysToTheSameReadings) {
    // The process id in the name keeps test runs going on at the same time from writing to one
    // file.
    auto file = std::filesystem::temp_directory_path() / ("dez_record_" + std::to_string(::getpid()) + ".txt");
    // Plays the same eight frames both times. Input is made only when live is true, so in the
    // second run everything read has to come from the recorded file.
    auto session = [](Engine& engine, InputManager& input, bool live) {
        std::vector<std::string> readings;
        for (int frame = 1; frame <= 8; ++frame) {
            if (live) {
                if (frame == 2) input.SimulateKey("Space", true);
                if (frame == 4) input.SimulateKey("Left", true);
                if (frame == 5) input.SimulateKey("Space", false);
                if (frame == 6) input.SimulatePointer(PointerPhase::Down, {12.5f, 40});
                if (frame == 6) input.SimulatePointer(PointerPhase::Move, {30, 41}, 2);  // a touch
                if (frame == 7) input.SimulateKey("Left", false);
            }
            Step(engine);
            InputPlayer& p = *input.GetPlayer(0);
            readings.push_back(std::to_string(p.GetButtonDown("Jump")) + std::to_string(p.GetButton("Jump")) +
                               std::to_string(p.GetButtonUp("Jump")) + " " + std::to_string(p.GetAxis("MoveX")) + " " +
                               std::to_string(input.PointerEvents().size()));
            for (auto& e : input.PointerEvents())
                readings.back() += " " + std::to_string(e.PointerId) + "@" + std::to_string(e.Position.x);
        }
        return readings;
    };
    std::vector<std::string> live, replayed;
    {
        // Recording is not stopped by hand. The engine goes away at the end of this block, before
        // the file is opened for the replay.
        auto engine = MakeEngine({.registerContent = false});
        auto& input = engine->Service<InputManager>();
        ASSERT_TRUE(input.StartRecording(file.string()));
        live = session(*engine, input, true);
    }
    {
        auto engine = MakeEngine({.registerContent = false});
        auto& input = engine->Service<InputManager>();
        ASSERT_TRUE(input.LoadReplayFile(file.string()));
        replayed = session(*engine, input, false);
        EXPECT_EQ(engine->GetLog().ErrorCount(), 0);
    }
    // Deleted before the comparison, so a mismatch does not leave the file behind.
    std::filesystem::remove(file);
    EXPECT_EQ(live, replayed);
}

TEST(InputReplay, BadLinesAreLoggedAndSkipped) {
    auto engine = MakeEngine({.registerContent = false});
    auto& input = engine->Service<InputManager>();
    // Four lines are wrong: a frame that is no number, a missing value, a player 5 and an unknown
    // pointer phase. The fifth is good and must still play on frame 3, with one error logged for
    // each of the others.
    input.LoadReplay("x 0 Jump 1\n2 0 Jump\n2 5 Jump 1\n2 pointer sideways 1 2\n3 0 Jump 1\n");
    Step(*engine, 3);
    EXPECT_TRUE(input.GetPlayer(0)->GetButtonDown("Jump"));
    EXPECT_EQ(engine->GetLog().ErrorCount(), 4);
}

TEST(InputReplay, ConnectLinesAreCappedAndEachChangeIsLookedUpDirectly) {
    auto engine = MakeEngine({.registerContent = false});
    auto& input = engine->Service<InputManager>();
    int connects = 0;
    // The game's listeners read the controller list on every change.
    input.AddControllerConnectedListener([&](const Controller&) {
        ++connects;
        input.Controllers();
    });
    std::string replay;
    // All of these fall in frame 1. Eight pads are accepted and the other 99992 are refused.
    for (int i = 0; i < 100000; ++i) replay += "1 connect Pad\n";
    replay += "2 disconnect 3\n3 connect Late pad\n";
    // Ids are not reused. Late pad has 9, so the first round disconnects 9 and connects a pad that
    // gets 10, the next round disconnects 10, and so on. Every line therefore hits a pad that
    // exists, and looking each one up by a slow search would show in the running time.
    for (int i = 0; i < 50000; ++i) replay += "4 disconnect " + std::to_string(9 + i) + "\n4 connect Churn\n";
    ASSERT_TRUE(input.LoadReplay(replay));
    Step(*engine, 3);
    // Eight in frame 1 and Late pad in frame 3, for which the disconnect in frame 2 made room.
    // Refused connects never reach the listener.
    EXPECT_EQ(connects, 9);
    EXPECT_EQ(input.JoystickCount(), 1 + 8);
    ASSERT_NE(input.GetController(9), nullptr);
    // Late pad is number 9, straight after the first eight, so refused connects use up no ids.
    EXPECT_EQ(input.GetController(9)->Name, "Late pad");
    // One line for the whole flood, not one per refused pad, or the log would fill up.
    EXPECT_EQ(engine->GetLog().Count("further connects are ignored"), 1);
    Step(*engine);
    EXPECT_EQ(input.JoystickCount(), 1 + 8) << "each disconnect made room for one connect";
}

// A replay is a regular file; a folder or a pipe is an error line, not an empty script.
TEST(InputReplay, ASourceThatIsNotARegularFileIsAnError) {
    auto dir = std::filesystem::temp_directory_path() / ("dez_replay_dir_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto fifo = dir / "pipe";
    // Opening a pipe to read normally waits for a writer, and none comes here. The kind of file
    // has to be looked at first, or the test would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Each path comes with the words its log line must contain, so the three failures can be told
    // apart.
    struct Case {
        std::filesystem::path path;
        const char* why;
    } cases[] = {{dir, "is a folder"}, {fifo, "is not a regular file"}, {dir / "missing", "no such file"}};
    for (const Case& c : cases) {
        auto engine = MakeEngine({.registerContent = false});
        auto& input = engine->Service<InputManager>();
        EXPECT_FALSE(input.LoadReplayFile(c.path.string())) << c.path;
        EXPECT_EQ(engine->GetLog().ErrorCount(), 1) << c.path;
        EXPECT_TRUE(engine->GetLog().Contains(c.why)) << c.path;
    }
    std::filesystem::remove_all(dir);
}

TEST(InputReplay, ARecordOnAFullDiskIsOneErrorAndAFailedWrite) {
    auto engine = MakeEngine({.registerContent = false});
    auto& input = engine->Service<InputManager>();
    // On Linux this device opens normally and then fails each write as if the disk were full, so
    // starting to record succeeds and the trouble comes later.
    ASSERT_TRUE(input.StartRecording("/dev/full"));
    for (int i = 0; i < 5; ++i) {
        // Pressed on even rounds and released on odd ones, so there is something new to record in
        // each frame.
        input.SimulateKey("Space", i % 2 == 0);
        Step(*engine);
    }
    // Written data may sit in a buffer until the file is closed, so the failure need not show
    // before this call. The log is checked only afterwards.
    input.StopRecording();
    EXPECT_EQ(engine->GetLog().Count("Cannot write the record file /dev/full"), 1);
    EXPECT_GT(engine->GetLog().WriteFailures(), 0);
}

TEST(InputReplay, TrailingBlanksAndCarriageReturnsDoNotChangeTheName) {
    const char* lines[] = {"2 0 Jump 1 ", "2 0 Jump 1\t", "2 0 Jump 1\r", "2 0 Jump 1 \t \r", "2 0 Jump\t1\r\r",
                           "2  0  Jump   1  "};
    for (const char* line : lines) {
        auto engine = MakeEngine({.registerContent = false});
        auto& input = engine->Service<InputManager>();
        // "Touch Jump" has a blank inside, so the value must be taken from the end of the line
        // once trailing blanks and carriage returns are cut off.
        ASSERT_TRUE(input.LoadReplay(std::string(line) + "\n2 virtual Touch Jump 1 \r\n"));
        Step(*engine, 2);
        EXPECT_TRUE(input.GetPlayer(0)->GetButtonDown("Jump")) << testing::PrintToString(line);
        // A reader that missed the trailing blank could take "Jump 1" as the name; nothing may be
        // pressed under it.
        EXPECT_FALSE(input.GetPlayer(0)->GetButton("Jump 1")) << testing::PrintToString(line);
        EXPECT_TRUE(input.GetVirtualButton("Touch Jump")) << testing::PrintToString(line);
        EXPECT_EQ(engine->GetLog().ErrorCount(), 0) << testing::PrintToString(line);
    }
}

TEST(InputVirtualButtons, ReadPressedHeldReleasedByName) {
    auto engine = MakeEngine({.registerContent = false});
    auto& input = engine->Service<InputManager>();
    // Virtual buttons are addressed by name alone, with no player number in the line.
    input.LoadReplay("2 virtual Jump 1\n4 virtual Jump 0\n");
    std::string seen;
    for (int i = 0; i < 5; ++i) {
        Step(*engine);
        // Down and up are asked before held, because a button can count as held in the frame it
        // goes down. Frames 1 to 5 give nothing, pressed, held, released, nothing.
        seen += input.GetVirtualButtonDown("Jump") ? 'D' : input.GetVirtualButtonUp("Jump") ? 'U' : input.GetVirtualButton("Jump") ? 'H' : '.';
    }
    EXPECT_EQ(seen, ".DHU.");
}

}  // namespace
