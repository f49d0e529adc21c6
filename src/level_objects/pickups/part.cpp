/*
 * Hands out a level's upgrade. Start fixes the centre of the bob and, for all but the melee part,
 * places a cover; FixedUpdate keeps the part bobbing. The first touch by a character with a
 * controller sets LevelVariables::partFound, which shuts out later touches, and then runs the
 * whole sequence in one call: upgrade and hint, player one's power-up, effect, analytics event,
 * achievement, and the part switching itself off.
 */
#include "level_objects/pickups/part.h"

#include <algorithm>

#include "game/chat/chat_box.h"
#include "game/game_manager.h"
#include "game/hud/gui_manager.h"
#include "game/level/level_manager.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "level_objects/scenery/effects.h"
#include "platform/physics/physics.h"
#include "platform/services/analytics.h"
#include "player/character_behavior.h"
#include "player/character_shoot.h"
#include "player/controller/brisk_controller.h"

namespace game {

using namespace platform;

namespace {
constexpr int PlayerTwoHealthAfterPart = 5;
constexpr int MoreGems = 100;
constexpr int GemsWithPart = 50;
constexpr float HintDelay = 1;
}  // namespace

std::string_view Part::UpgradeName(UpgradeMode mode) {
    switch (mode) {
        case UpgradeMode::MaxHealth: return "MaxHealth";
        case UpgradeMode::MaxGems: return "MaxGems";
        case UpgradeMode::MaxWeapon: return "MaxWeapon";
        case UpgradeMode::EnableMelee: return "EnableMelee";
    }
    // Reached only by a value outside the enum, since each listed mode returns above.
    return "MaxHealth";
}

Vec3 Part::CoverPosition(int world, Vec2 p) {
    // Turns the part's local position into its cover's: in world 4 a part at (10, 3) gets its
    // cover at (16, 7, 7). A world outside 1 to 10 gives a default Vec3, whatever the part's
    // position.
    switch (world) {
        case 1: return {p.x + 4, p.y + 4, 7};
        case 2: case 4: case 5: return {p.x + 6, p.y + 4, 7};
        case 3: return {p.x + 8, p.y + 2, 7};
        case 6: case 7: return {p.x, p.y + 4, 10};
        case 8: return {p.x + 2, p.y, 10};
        case 9: case 10: return {p.x + 4, p.y + 2, 10};
        default: return {};
    }
}

void Part::Start() {
    // 1. the bob around where it was placed
    _orgPosition = GetTransform().LocalPosition().xy();
    // Replaces any speed set before Start.
    FallSpeed = 0.75f;
    _bob.CentreOn(_orgPosition.y, BobHeight);
    // 2. the melee part lies in the open; the others hide behind their world's cover
    if (UpgradeType != UpgradeMode::EnableMelee) SpawnCover();
}

void Part::SpawnCover() {
    const int world = GlobalVariables::WorldIndex;
    const std::string path = "Obstacles/HiddenArea" + std::to_string(world);
    Object* cover = GetEngine().Instantiate(path, {0, 0, 0}, 0, GetObject().Parent());
    if (!cover) {
        GetLog().Info("Warning: " + path + " not found!");
        return;
    }
    // Set as a local position, because _orgPosition is local and the cover shares the part's
    // parent.
    cover->GetTransform().SetLocalPosition(CoverPosition(world, _orgPosition));
}

void Part::FixedUpdate() { _bob.Step(GetTransform(), FallSpeed, GetTime().DeltaTime()); }

void Part::OnTriggerEnter2D(Collider2D& other) {
    if (LevelVariables::partFound || !other.GetObject().GetComponent<BriskController>()) return;
    Engine& engine = GetEngine();
    const Vec3 at = GetTransform().Position();
    // 1.
    if (Sound) SoundManager::Instance(engine).PlaySound(Sound, at, false, 1);
    // 2.
    LevelVariables::partFound = true;
    GameManager& manager = GameManager::Instance(engine);
    if (CharacterBehavior* one = manager.Player.Get()) one->BehaviorState.MeleeEnergized = false;
    // 3.-4. the upgrade and its hint
    Upgrade();
    // 5.
    if (CharacterBehavior* one = manager.Player.Get()) one->Powerup();
    // 6.
    if (!Effect.empty()) SpawnEffect(engine, Effect, at, GetTransform().EulerZ());
    // 7.
    const int world = GlobalVariables::WorldIndex;
    Analytics::Of(engine).CustomEvent("upgrade_found",
                                      {{"level", GlobalVariables::LevelIndex},
                                       {"world", world},
                                       {"type", std::string(UpgradeName(UpgradeType))},
                                       {"time_elapsed", static_cast<float>(GetTime().TimeSinceSceneLoad())}});
    // The key carries the world number, so world 3 saves achievements.upgradefound3; without a
    // level manager nothing is saved.
    if (LevelManager* level = LevelManager::Instance())
        level->SaveAchievement("achievements.upgradefound" + std::to_string(world));
    // 8.
    GetObject().SetActive(false);
}

// Always on player one, whichever player touched the part: its gains go into the run.
void Part::Upgrade() {
    GameManager& manager = GameManager::Instance(GetEngine());
    CharacterBehavior* one = manager.Player.Get();
    CharacterBehavior* two = manager.PlayerTwo.Get();
    // Without player one there is no upgrade and no hint.
    if (!one) return;
    CharacterBehaviorParameters& parameters = one->BehaviorParameters();
    ChatBox::SpeakMode mode = ChatBox::SpeakMode::MoreHealth;
    switch (UpgradeType) {
        case UpgradeMode::MaxHealth:
            parameters.MaxHealth += 1;
            // Fills up to the new maximum: 2 of 4 becomes 5 of 5.
            one->Health = parameters.MaxHealth;
            if (two) two->Health = PlayerTwoHealthAfterPart;
            mode = ChatBox::SpeakMode::MoreHealth;
            break;
        case UpgradeMode::MaxGems:
            // The capacity grows first, so the gems that come with it are never cut.
            parameters.MaxGems += MoreGems;
            manager.AddPoints(GemsWithPart);
            mode = ChatBox::SpeakMode::MoreGems;
            break;
        case UpgradeMode::MaxWeapon:
            if (CharacterShoot* gun = one->shoot()) {
                // Stops at the gun's last weapon: with a last index of 3, a maximum of 2 becomes 3
                // and stays 3 on the next part. Without a gun the maximum is left alone.
                parameters.MaxWeapon = std::min(parameters.MaxWeapon + 1, gun->LastWeaponIndex());
                gun->WeaponIndex = parameters.MaxWeapon;
                gun->MaxWeaponIndex = gun->WeaponIndex;
                // A negative index would turn into a huge number in the cast, so no weapon is
                // changed then.
                if (gun->MaxWeaponIndex >= 0) gun->ChangeWeapon(gun->Weapons[static_cast<std::size_t>(gun->MaxWeaponIndex)]);
            }
            mode = ChatBox::SpeakMode::MoreDamage;
            break;
        case UpgradeMode::EnableMelee:
            one->BehaviorState.CanMelee = true;
            if (two) two->BehaviorState.CanMelee = true;
            mode = ChatBox::SpeakMode::NewMelee;
            break;
    }
    // The hint runs on the HUD, since the part switches itself off before the delay of 1 is over.
    if (GUIManager* hud = GUIManager::Instance(GetEngine()))
        if (ChatBox* chat = hud->ChatBar.Get()) hud->StartRoutine(chat->ChatStart(HintDelay, mode));
}

}  // namespace game
