/*
 * Builds a small live scene around one real player character and steps it under scripted input.
 * Make resets the run's globals and fills them from the options, then creates the manager, HUD,
 * camera and pad, so that they exist before the player is instantiated and takes its first frame.
 * Tests drive the result through Hold, which stores a pad state that ScriptedPad passes to the
 * character on the next step, and Land, which steps until the controller reports ground.
 */
#include "player/player_arena.h"

#include "content/art/authored_art.h"
#include "content/templates/player_templates.h"
#include "game/run/global_variables.h"
#include "player/controller/brisk_controller.h"

namespace player_tests {

using namespace platform;
using game::CharacterBehavior;

void ScriptedPad::Update() {
    CharacterBehavior* c = Target.Get();
    if (!c) return;
    game::GameManager& manager = game::GameManager::Instance(GetEngine());
    if (manager.CanMove) {
        c->SetVerticalMove(Now.v);
        c->SetHorizontalMove(Now.h);
        if (Now.jump) c->JumpStart();
        if (Now.jumpUp) c->JumpStop();
        if (Now.pickup) c->Pickup();
    }
    // Presses are cleared even while CanMove is false, so one made during a freeze is dropped and
    // not delivered later; h and v stay until overwritten.
    Now.jump = Now.jumpUp = Now.pickup = false;
}

PlayerArena PlayerArena::Make(Options options) {
    game::GlobalVariables::ResetToDefaults();
    game::GlobalVariables::CanMelee = options.canMelee;
    game::GlobalVariables::MaxWeapon = options.maxWeapon;
    game::GlobalVariables::WorldIndex = options.world;
    game::GlobalVariables::LevelIndex = options.level;
    game::GlobalVariables::direction = options.backwards ? game::DirectionEnum::Backwards : game::DirectionEnum::Forwards;
    PlayerArena p{fixtures::ControllerArena::Make()};
    Engine& e = p.engine();
    game::RegisterAuthoredArt(e);  // the players' frames, for their animators
    game::RegisterPlayerTemplates(e);

    p.manager = &e.CreateObject("GameManagers").AddComponent<game::GameManager>();
    Object& hud = e.CreateObject("HUD");
    auto& gui = hud.AddComponent<game::GUIManager>();
    // The bars' object is one the HUD may hide, apart from the HUD's own.
    p.bar = &e.CreateObject("HealthBar", &hud).AddComponent<RecordingHealthBar>();
    gui.HealthBar = p.bar;
    gui.HealthBarTwo = p.bar;
    p.chat = &hud.AddComponent<RecordingChat>();
    gui.ChatBar = p.chat;
    Object& camera = e.CreateObject("Camera");
    camera.SetTag("MainCamera");
    p.camera = &camera.AddComponent<RecordingCamera>();
    p.pad = &e.CreateObject("Pad").AddComponent<ScriptedPad>();
    if (options.beforePlayer) options.beforePlayer(e);

    bool two = options.role == CharacterBehavior::PlayerRole::PlayerTwo;
    Object* o = e.Instantiate(two ? "PlayableCharacters/Rorez" : "PlayableCharacters/Dez", {options.at, 0});
    p.player = o->GetComponent<CharacterBehavior>();
    p.controller = p.player->Controller();
    p.pad->Target = p.player;
    if (options.knownToManager) (two ? p.manager->PlayerTwo : p.manager->Player) = p.player;
    p.Step();
    p.manager->CanMove = true;  // what the door spawn does once the player stands
    // Drops the calls recorded during the start-up frame, so a test sees only those it causes.
    p.camera->Calls.clear();
    return p;
}

Vec2 PlayerArena::Position() const { return player->GetTransform().Position().xy(); }

void PlayerArena::Hold(Pad pad, int frames) {
    for (int i = 0; i < frames; ++i) {
        this->pad->Now = pad;
        // The line above copies the presses back in every frame, so they are cleared again here: a
        // jump held for 3 frames is pressed in frame 0 and absent in frames 1 and 2.
        if (i > 0) this->pad->Now.jump = this->pad->Now.jumpUp = this->pad->Now.pickup = false;
        Step();
    }
}

bool PlayerArena::Land(int limit) {
    for (int i = 0; i < limit; ++i) {
        if (controller->State.IsGrounded()) return true;
        Step();
    }
    // The loop checks before each step, so a landing made by the last step is caught here.
    return controller->State.IsGrounded();
}

}  // namespace player_tests
