/*
 * Runs a level door from scene start to the next level change. After a short delay each door works
 * out its direction, and the first that fits the last move spawns the players; the shared
 * GameManager::Player stops the others from doing so too. Trigger contacts then drive the flags: a
 * door the players came out of ignores contacts until a character leaves it, while a closed,
 * unlocked one opens, takes a character through and changes level.
 */
#include "game/level/gateway.h"

#include "enemies/ai/ai_simple_walk.h"
#include "game/game_manager.h"
#include "game/hud/gui_manager.h"
#include "game/level/check_point.h"
#include "game/level/level_manager.h"
#include "game/level/picker_tile_map.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "platform/anim/animator.h"
#include "platform/core/layers.h"
#include "platform/render/sprite_renderer.h"
#include "player/camera_controller.h"
#include "player/character_behavior.h"

namespace game {

using namespace platform;

namespace {
constexpr float SpawnDelay = 0.025f;
}

Transform& Gateway::SpawnPoint() {
    if (SpriteRenderer* marker = GetObject().GetNthComponentInChildren<SpriteRenderer>(3, true))
        return marker->GetTransform();
    if (!_warnedSpawnPoint) {
        _warnedSpawnPoint = true;
        GetLog().Info("Warning: door " + GetObject().Name() + " has no spawn marker; spawning at the door");
    }
    return GetTransform();
}

void Gateway::Start() {
    if (GUIManager* hud = GUIManager::Instance(GetEngine())) hud->FaderOn(true, 0);
    if (Object* cameraObject = GetEngine().FindWithTag("MainCamera"))
        sceneCamera = cameraObject->GetComponent<CameraController>();
    // Every door does this in its own Start, so the door that spawns freezes the camera again at
    // its own spot.
    if (CameraController* camera = sceneCamera.Get()) camera->FreezeAt(SpawnPoint().Position(), true);
    StartRoutine(SpawnRoutine());
}

Routine Gateway::SpawnRoutine() {
    co_await Wait(SpawnDelay);
    Unlock();
    // The x scale is compared exactly: -1 means backwards, or 1 when Reverse is set, and any other
    // scale counts as forwards. SpawnIfChosen needs the result.
    backwards = Reverse ? GetTransform().LocalScale().x == 1 : GetTransform().LocalScale().x == -1;
    Direction = backwards ? DirectionEnum::Backwards : DirectionEnum::Forwards;
    GetLog().Info(std::to_string(GlobalVariables::ForceLevelNumber) + " " +
                  std::to_string(GlobalVariables::LastLevelNumber));
    SpawnIfChosen();
    // The first level has no way back, however the players arrived; the door they came out
    // of locks when it closes behind them.
    if (LeadsOutOfTheGame() && !occupied) Lock();
}

void Gateway::SpawnIfChosen() {
    GameManager& gm = GameManager::Instance(GetEngine());
    // Once one door has spawned, later doors stop here; a failed spawn leaves Player unset, so the
    // next door may still try.
    if (gm.Player) return;
    PickerTileMap* grid = gm.Grid.Get();
    const int levelNumber = grid ? grid->LevelNumber : 0;
    // Without a grid the level number is 0, which is below 1000, so a visited bonus door still
    // locks.
    locked = LevelVariables::bonusVisited && IsBonus && levelNumber < 1000;

    // After a move Forwards the players come out of a Backwards door, and the other way round. A
    // bonus door skips that test but must still match the global bonus flag below.
    const bool candidate = Direction != GlobalVariables::direction || IsBonus;
    if (!candidate) return;
    if (IsBonus != GlobalVariables::IsBonus) {
        GetLog().Info("Bonus ignore");
        return;
    }
    Spawn();
}

bool Gateway::LeadsOutOfTheGame() const {
    return GlobalVariables::WorldIndex == 1 && GlobalVariables::LevelIndex == 0 && Direction == DirectionEnum::Backwards &&
           !IsBonus;
}

void Gateway::Spawn() {
    Engine& engine = GetEngine();
    GameManager& gm = GameManager::Instance(engine);
    Transform& marker = SpawnPoint();
    // Half a unit to one side: a marker at x 10 gives 9.5 for a backwards door and 10.5 otherwise.
    Vec3 p = marker.Position() + Vec3{backwards ? -0.5f : 0.5f, 0, 0};

    Object* one = engine.Instantiate("PlayableCharacters/Dez", p, 0);
    if (CameraController* camera = sceneCamera.Get()) camera->FreezeAt(p, true);
    CharacterBehavior* player = one ? one->GetComponent<CharacterBehavior>() : nullptr;
    if (!player) {
        GetLog().Info("Warning: PlayableCharacters/Dez not found!");
        if (one) engine.Destroy(*one);
        return;
    }
    gm.CanMove = false;
    // This also marks the spawn as done for the other doors, so it waits until the character
    // component is found.
    gm.Player = player;
    player->Health = GlobalVariables::StartHealth;
    gm.SetPoints(GlobalVariables::StartEnergy);
    gm.SetSpecialPoints(GlobalVariables::SavedSpecialGems);

    if (PickerTileMap* grid = gm.Grid.Get()) grid->player = player;
    LevelManager* manager = LevelManager::Instance();
    if (manager) {
        manager->SetPlayer(player);
        if (CameraController* camera = manager->Camera()) camera->Setup();
    }

    CharacterBehavior* two = nullptr;
    if (GlobalVariables::TwoPlayer && GlobalVariables::PlayerTwoHealth >= 1) {
        Object* parent = GetObject().Parent();
        Object* twoObject = engine.Instantiate("PlayableCharacters/Rorez", player->GetTransform().Position(),
                                               GetTransform().EulerZ(), parent);
        two = twoObject ? twoObject->GetComponent<CharacterBehavior>() : nullptr;
        if (two) {
            gm.PlayerTwo = two;
            two->Health = GlobalVariables::PlayerTwoHealth;
        } else {
            GetLog().Info("Warning: PlayableCharacters/Rorez not found!");
        }
    }
    if (GUIManager* hud = GUIManager::Instance(GetEngine())) hud->SetHealthTwoActive(two != nullptr);

    player->Enter();
    if (two) two->Enter();
    if (CheckPoint* checkpoint = GetComponent<CheckPoint>()) {
        // The respawn gets the marker itself, not the shifted point used above. With two players
        // the checkpoint's listeners are told twice.
        checkpoint->SpawnPlayer(*player, marker, 0);
        if (two) checkpoint->SpawnPlayer(*two, marker, 0);
    }
    CheckOpen();

    player->DefaultBehaviorParameters.MaxGems = GlobalVariables::MaxGems;
    if (GUIManager* hud = GUIManager::Instance(GetEngine())) {
        hud->DisplayPoints();
        hud->FaderOn(false, 1);
    }
}

void Gateway::CheckOpen() {
    const bool cameOut = IsBonus || Direction != GlobalVariables::direction;
    // While occupied is set, OnTriggerEnter2D ignores the arriving players; transporting keeps the
    // open door from taking them back in until ReallyClose clears it.
    transporting = open = occupied = cameOut;
    UpdateAnimator();
}

CharacterBehavior* Gateway::CharacterOf(Collider2D& collider) const {
    return collider.GetObject().GetComponentInParent<CharacterBehavior>();
}

void Gateway::OnTriggerEnter2D(Collider2D& other) {
    if (occupied) {
        GetLog().Info("Door is occupied");
        return;
    }
    if (locked) {
        GetLog().Info("Door is locked");
        UpdateAnimator();
        return;
    }
    // Any collider on the open trigger opens the door, not only a character's, and the same
    // contact may go on to pass through below.
    const bool opened = openTrigger && !open && other.IsTouching(*openTrigger);
    if (opened) Open();
    // A character who reaches the doorway of a closed door has walked into it: he goes through
    // at once. He touches the open trigger already (the close of an earlier way out shut the
    // door in front of him), so no later contact would come to take him.
    CharacterBehavior* character = CharacterOf(other);
    if (character && open && !transporting && enterTrigger && other.IsTouching(*enterTrigger)) {
        GameManager& gm = GameManager::Instance(GetEngine());
        CharacterBehavior* one = gm.Player.Get();
        // Only a living player one, or a dead one coming back through, decides the way on.
        if (character->PlayerNum == CharacterBehavior::PlayerRole::PlayerTwo && (!one || one->BehaviorState.IsDead))
            return;
        // Player one decides even when player two touched the door; if there is no player one, the
        // character who touched it stands in.
        if (!one) one = character;
        // Set first, so that a further contact cannot start a second level change.
        transporting = true;
        if (auto* box = GetObject().GetComponent<BoxCollider2D>()) box->SetEnabled(false);
        if (one->Health <= 0) {
            if (LevelManager* manager = LevelManager::Instance()) manager->RestartLevel();
            return;
        }
        one->Exit();
        // Kept for the next scene, whose doors compare it with their own flag in SpawnIfChosen.
        GlobalVariables::IsBonus = IsBonus;
        if (PickerTileMap* grid = gm.Grid.Get()) {
            if (Direction == DirectionEnum::Forwards) grid->NextLevel();
            else grid->PrevLevel();
        }
        return;
    }
    if (opened) return;
    if (auto* walker = other.GetObject().GetComponent<AISimpleWalk>()) walker->ChangeDirection("");
}

void Gateway::OnTriggerExit2D(Collider2D& other) {
    CharacterBehavior* character = CharacterOf(other);
    if (!character || !open) return;
    // Contacts count again at once, but a door the players came out of keeps transporting set
    // until Close ends, so stepping back within 0.25 s does not take them in.
    occupied = false;
    StartRoutine(Close(0.25f, character));
}

Routine Gateway::Close(float duration, Ref<CharacterBehavior> character) {
    co_await Wait(duration);
    // For a visited bonus door SpawnIfChosen sets only the flag; Lock also moves the barrier to
    // the platform layer.
    if (locked) Lock();
    // Two characters leaving start two of these routines; if the first has shut the door, the
    // second does nothing more.
    if (open) {
        SoundManager::Instance(GetEngine()).PlaySound(CloseSound, GetTransform().Position(), false, 1);
        if (CharacterBehavior* c = character.Get()) c->SetHorizontalMove(0);
        ReallyClose();
    }
}

void Gateway::Open() {
    if (open) return;
    open = true;
    SoundManager::Instance(GetEngine()).PlaySound(Sound, GetTransform().Position(), false, 1);
    UpdateAnimator();
}

void Gateway::ReallyClose() {
    transporting = false;
    open = false;
    // SpawnRoutine leaves this door unlocked while the players stand in it, so the lock comes as
    // it shuts.
    if (LeadsOutOfTheGame()) Lock();
    UpdateAnimator();
}

void Gateway::Lock() {
    locked = true;
    if (Object* barrier = Barrier.Get()) barrier->SetLayer(Layers::Platforms);
    UpdateAnimator();
}

void Gateway::Unlock() {
    locked = false;
    if (Object* barrier = Barrier.Get()) barrier->SetLayer(Layers::Safe);
    UpdateAnimator();
}

void Gateway::UpdateAnimator() {
    // The panel carries the door's looks.
    Animator* animator = GetComponentInChildren<Animator>(true);
    if (!animator) return;
    animator->SetBool("Open", open);
    animator->SetBool("Locked", locked);
}

}  // namespace game
