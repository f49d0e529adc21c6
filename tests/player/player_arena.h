#pragma once
// A real player character on its controller in the controller arena, driven by a scripted
// pad that hands it moves and presses the way the play input does.
#include <functional>
#include <vector>

#include "fixtures/controller_arena.h"
#include "game/game_manager.h"
#include "game/hud/gui_manager.h"
#include "player/camera_controller.h"
#include "player/character_behavior.h"

namespace player_tests {

// One frame of input: the stick and the buttons pressed or released in that frame.
struct Pad {
    float h = 0, v = 0;
    bool jump = false, jumpUp = false, pickup = false;
};

// Hands the pad to the character each frame, before the character's own frame, and only
// while the game lets the players move (as the play input does).
class ScriptedPad : public platform::Component {
public:
    platform::Ref<game::CharacterBehavior> Target;
    Pad Now;
    void Update() override;
};

class RecordingCamera : public game::CameraController {
public:
    std::vector<const char*> Calls;
    void LookUp() override { Calls.push_back("up"); }
    void LookDown() override { Calls.push_back("down"); }
    void ResetLookUpDown() override { Calls.push_back("reset"); }
};

class RecordingChat : public game::ChatBox {
public:
    std::vector<SpeakMode> Started;
    platform::Routine ChatStart(float delay, SpeakMode mode) override {
        Started.push_back(mode);
        return game::ChatBox::ChatStart(delay, mode);
    }
};

class RecordingHealthBar : public game::HealthBar {
public:
    std::vector<platform::Color> Flickers;
    void Flicker(platform::Color color) override { Flickers.push_back(color); }
    void Update() override {}  // records what the players ask for, draws nothing itself
};

struct PlayerArena {
    fixtures::ControllerArena arena;
    game::GameManager* manager = nullptr;
    RecordingCamera* camera = nullptr;
    RecordingHealthBar* bar = nullptr;
    RecordingChat* chat = nullptr;
    game::CharacterBehavior* player = nullptr;
    game::BriskController* controller = nullptr;
    ScriptedPad* pad = nullptr;

    struct Options {
        platform::Vec2 at{4, 1};  // box centre; y = 1 stands on the floor
        game::CharacterBehavior::PlayerRole role = game::CharacterBehavior::PlayerRole::PlayerOne;
        bool canMelee = false;      // the run's melee (player two: hover) upgrade
        int maxWeapon = 0;
        bool knownToManager = true;  // the door sets GameManager.Player before the start
        int world = 0, level = -1;
        bool backwards = false;      // the last level move
        // Builds what the scene makes before the player (a world scene's play input).
        std::function<void(platform::Engine&)> beforePlayer = nullptr;
    };
    // A started player with the input released.
    static PlayerArena Make(Options options);
    static PlayerArena Make() { return Make(Options{}); }
    platform::Engine& engine() { return *arena.engine; }
    platform::Vec2 Position() const;
    void Step(int frames = 1) { arena.Step(frames); }
    // Runs the frames with the same pad; presses count in the first frame only.
    void Hold(Pad pad, int frames);
    // Steps until the character stands on the ground (at most `limit` frames); false if never.
    bool Land(int limit = 240);
};

}  // namespace player_tests
