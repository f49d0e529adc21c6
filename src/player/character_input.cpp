/*
 * Reads both players' controls each frame and passes them to their characters and guns. Update
 * gives the pause menu the first look; if that uses the frame, neither player is driven. The
 * can... flags act as latches that keep one press or push from acting twice. The characters are
 * looked up through the GameManager, which also runs the beam routines for joining and leaving.
 */
#include "player/character_input.h"

#include "game/level/level_manager.h"

#include <cmath>

#include "game/game_manager.h"
#include "game/hud/gui_manager.h"
#include "game/hud/mode_menu.h"
#include "game/run/global_variables.h"
#include "platform/input/input_player.h"
#include "platform/services/analytics.h"
#include "player/character_behavior.h"
#include "player/character_shoot.h"
#include "player/joystick_manager.h"

namespace game {

using platform::InputPlayer;
using platform::Vec2;

namespace {
constexpr float JoinCost = 0.1f;  // of player one's gem capacity
constexpr float BeamDelay = 0.01f;
const platform::Color Cyan{0, 1, 1, 1};
const platform::Color Yellow{1, 0.92f, 0.016f, 1};

Vec2 Stick(const InputPlayer& input) { return {input.GetAxis("MoveX"), input.GetAxis("MoveY")}; }

CharacterBehavior* BehaviorOf(platform::Object* o) { return o ? o->GetComponent<CharacterBehavior>() : nullptr; }
}  // namespace

Vec2 CharacterInput::ApplyDeadZone(Vec2 v) {
    float length = std::sqrt(v.x * v.x + v.y * v.y);
    // Also keeps a centred stick, with length 0, from reaching the division below. A stick at
    // (0.5, 0) passes and gives (0.5 - 0.25) / 0.75, about 0.33.
    if (length < DeadZone) return {0, 0};
    // Uncapped: two keys held on the diagonal (length √2) give 1.0976 on each axis.
    float scaled = (length - DeadZone) / (1 - DeadZone);
    return {v.x / length * scaled, v.y / length * scaled};
}

void CharacterInput::Start() {
    if (GUIManager* hud = GUIManager::Instance(GetEngine()))
        if (platform::Object* screen = hud->PauseScreen.Get()) modeMenu = screen->GetComponentInChildren<ModeMenu>(true);
    // These references are static and outlive the instance, so they are emptied for the lookups to
    // find this scene's characters.
    _player1.Reset();
    _player2.Reset();
    JoystickManager& joysticks = JoystickManager::Instance(GetEngine());
    joysticks.Mode = JoystickManager::JoystickMode::GamePlay;
    joysticks.Reset();
}

void CharacterInput::Update() {
    if (!JoystickManager::Instance(GetEngine()).JoystickConnected()) return;
    GameManager& manager = GameManager::Instance(GetEngine());
    if (HandlePause(manager)) return;
    HandlePlayerOne(manager);
    if (GlobalVariables::TwoPlayer) HandlePlayerTwo(manager);
}

bool CharacterInput::HandlePause(GameManager& manager) {
    JoystickManager& joysticks = JoystickManager::Instance(GetEngine());
    InputPlayer* one = joysticks.playerOne;
    // Without player one's input the frame counts as used, which stops player two as well.
    if (!one) return true;
    bool paused = manager.Paused();
    if (!paused && canPause) {
        if (one->GetButtonDown("Pause")) {
            manager.Pause();
            if (modeMenu) modeMenu->HighlightSlot();
            // Stays off until a menu entry or the back button resumes play and turns it on again.
            canPause = false;
            return true;
        }
        InputPlayer* two = joysticks.playerTwo;
        // Player two's pause button asks to join, and only while the manager has no second
        // character.
        if (two && two->GetButtonDown("Pause") && !manager.PlayerTwo) SpawnPlayer(manager);
        return false;
    }
    if (!paused) return false;

    float nav = one->GetAxis("Nav Pause");
    if (canMove) {
        // A positive axis moves up the list and a negative one down it.
        int step = nav >= DeadZone ? -1 : nav <= -DeadZone ? 1 : 0;
        if (step != 0) {
            if (modeMenu) {
                int slot = modeMenu->HighlightedSlot + step;
                // Wraps at both ends: from slot 0 a step of -1 gives 2, and from slot 2 a step of
                // 1 gives 0.
                modeMenu->HighlightedSlot = slot < 0 ? PauseSlots - 1 : slot >= PauseSlots ? 0 : slot;
                modeMenu->HighlightSlot();
            }
            // One push moves one slot; the axis must fall back under DeadZone before the next step
            // counts.
            canMove = false;
            return true;
        }
    } else if (std::fabs(nav) < DeadZone) {
        canMove = true;
    }

    if (!one->GetButtonDown("PauseSelect")) {
        canSelect = true;
    } else if (canSelect) {
        // Without a menu the select button acts as slot 0 and resumes.
        switch (modeMenu ? modeMenu->HighlightedSlot : 0) {
            case 0:
                manager.Pause();  // toggles back to running
                canPause = true;
                break;
            case 1: RestartLevel(); break;
            case 2:
                // Until the game has a main menu, leaving for it would strand the player
                // without input: the entry leaves everything as it was.
                if (!GetEngine().HasScene("MainMenu")) {
                    GetLog().Info("Pause menu: there is no main menu yet");
                    break;
                }
                // With this cleared, HandlePause ends each later frame early until an input player
                // is assigned again.
                joysticks.playerOne = nullptr;
                manager.UnPause();
                BackToMain();
                canPause = true;
                break;
            default: break;
        }
        canSelect = false;
        return true;
    }

    // Either button closes the menu. The press that opened it cannot also close it, because that
    // frame returned above.
    if (!one->GetButtonDown("PauseBack") && !one->GetButtonDown("Pause")) {
        canBack = true;
    } else if (canBack) {
        manager.Pause();
        canPause = true;
        canBack = false;
        return true;
    }
    return false;
}

void CharacterInput::Actions(const InputPlayer& input, CharacterBehavior& player, bool dialogueBlocksJump) {
    const CharacterBehaviorState& state = player.BehaviorState;
    // In water a held button calls JumpStart every frame. On land only a fresh press counts, and a
    // dialogue zone can block it.
    bool jump = state.Swimming ? input.GetButton("Jump") : input.GetButtonDown("Jump") && !dialogueBlocksJump;
    if (jump) player.JumpStart();
    if (input.GetButtonUp("Jump")) player.JumpStop();
    if (input.GetButtonDown("Pickup")) player.Pickup();
    if (CharacterShoot* gun = player.shoot()) {
        // The gun gets the raw axes, without the dead zone, and they replace any aim that the
        // character's SetVerticalMove passed on earlier in the frame.
        gun->SetHorizontalMove(input.GetAxis("MoveX"));
        gun->SetVerticalMove(input.GetAxis("MoveY"));
        if (input.GetButtonDown("Shoot")) {
            // Must come before ShootStart, which moves nextFire ahead by one interval; in the
            // other order ShootOnce would find itself too early and not fire.
            gun->ShootOnce();
            gun->ShootStart();
        }
        if (input.GetButtonUp("Shoot")) gun->ShootStop();
    }
}

void CharacterInput::PressMelee(GameManager& manager, CharacterBehavior& player) {
    CharacterBehaviorState& state = player.BehaviorState;
    // With permission and gems but no upgrade the press ends silently: no charge, no flicker and
    // no error clip.
    if (player.Permissions.MeleeAttackEnabled && manager.Points() > 0) {
        state.MeleeEnergized = state.CanMelee;  // nothing without the upgrade
        return;
    }
    state.MeleeEnergized = false;
    if (GUIManager* hud = GUIManager::Instance(manager.GetEngine()))
        if (hud->HealthBar) hud->HealthBar->Flicker(state.CoveredInSpores ? Cyan : Yellow);
    player.PlayMeleeErrorSound();
}

void CharacterInput::HandlePlayerOne(GameManager& manager) {
    if (!_player1) {
        // Finding a character takes several frames. With nothing known, the first stores the
        // tagged one in the manager, the second copies it here, and the third drives it.
        if (CharacterBehavior* known = manager.Player.Get()) _player1 = known;
        else if (CharacterBehavior* tagged = BehaviorOf(GetEngine().FindWithTag("Player"))) manager.Player = tagged;
        return;
    }
    InputPlayer* input = JoystickManager::Instance(GetEngine()).playerOne;
    if (!input || !manager.CanMove) return;
    CharacterBehavior& player = *_player1;
    CharacterBehaviorState& state = player.BehaviorState;

    Vec2 v = ApplyDeadZone(Stick(*input));
    // Vertical goes first: during a melee charge it clears LookingUp, which would otherwise zero
    // the horizontal move in the next call.
    player.SetVerticalMove(v.y);
    player.SetHorizontalMove(v.x);
    if (input->GetButtonDown("Melee")) PressMelee(manager, player);
    if (input->GetButtonUp("Melee")) state.MeleeEnergized = false;
    // Zeroes the intended move too, which the call above had set to the stick value.
    if (state.LookingUp) player.SetHorizontalMove(0);
    // While charged, jump, pickup and gun input is not read.
    if (state.MeleeEnergized) return;
    Actions(*input, player, state.InDialogueZone);
}

void CharacterInput::HandlePlayerTwo(GameManager& manager) {
    if (!_player2) {
        if (CharacterBehavior* known = manager.PlayerTwo.Get()) _player2 = known;
        else if (CharacterBehavior* tagged = BehaviorOf(GetEngine().FindWithTag("PlayerTwo"))) manager.PlayerTwo = tagged;
        return;
    }
    InputPlayer* input = JoystickManager::Instance(GetEngine()).playerTwo;
    CharacterBehavior& player = *_player2;
    // The second character can exist while switched off, so its component and object are both
    // checked before it is driven.
    if (!input || !manager.CanMove || !player.Enabled() || !player.GetObject().ActiveInHierarchy()) return;

    Vec2 v = ApplyDeadZone(Stick(*input));
    player.SetHorizontalMove(v.x);
    player.SetVerticalMove(v.y);
    Actions(*input, player, player.BehaviorState.InDialogueZone);
    if (input->GetButtonDown("PauseBack")) {
        player.PlayBeamSound();
        manager.StartRoutine(manager.BeamOut(BeamDelay, false));
        // The next frame starts over with the lookup above.
        _player2.Reset();
    }
}

void CharacterInput::SpawnPlayer(GameManager& manager) {
    CharacterBehavior* one = manager.Player.Get();
    // Below a tenth of the capacity nothing is paid and nobody joins; the notice flickers and
    // player one plays the error clip.
    if (manager.PointPercentage() < JoinCost) {
        if (GUIManager* hud = GUIManager::Instance(GetEngine()))
            if (!hud->IsRoutineRunning(hud->PlayerTwoFlickerRoutine))
                hud->PlayerTwoFlickerRoutine = hud->StartRoutine(hud->FlickerPlayerTwoNotice());
        if (one) one->PlayMeleeErrorSound();
        return;
    }
    int capacity = one ? one->BehaviorParameters().MaxGems : GlobalVariables::MaxGems;
    // The cast cuts toward zero: a capacity of 599 gives -59.9, so 59 gems are taken.
    manager.AddPoints(static_cast<int>(capacity * -static_cast<double>(JoinCost)));
    // Tested before the flag is set below, so a join while TwoPlayer is already on sends no event.
    if (!GlobalVariables::TwoPlayer) {
        platform::Analytics::Of(GetEngine())
            .CustomEvent("twoplayer", {{"level", GlobalVariables::LevelIndex},
                                       {"world", GlobalVariables::WorldIndex},
                                       {"time_elapsed", static_cast<float>(GetTime().TimeSinceSceneLoad())}});
    }
    GlobalVariables::TwoPlayer = true;
    manager.StartRoutine(manager.BeamIn(BeamDelay));
}

// The level manager comes with the world scenes; until it is wired in, say so.
LevelManager* CharacterInput::SceneLevelManager() const {
    LevelManager* lm = LevelManager::Instance();
    // A level manager that belongs to another engine counts as none, and the menu entries then
    // only log.
    return lm && &lm->GetEngine() == &GetEngine() ? lm : nullptr;
}

void CharacterInput::RestartLevel() {
    GetLog().Info("Pause menu: restart the level");
    if (LevelManager* lm = SceneLevelManager()) lm->RestartLevel();
}

void CharacterInput::BackToMain() {
    GetLog().Info("Pause menu: back to the main menu");
    if (LevelManager* lm = SceneLevelManager()) lm->BackToMain();
}

}  // namespace game
