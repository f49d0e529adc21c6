/*
 * Turns one contact into a whole pickup: sound, payout, effect, and switching the object off.
 * CollidesWithPlayer splits the cases: a player is paid points and special gems, while a boss just
 * makes the gem vanish. A respawn at the checkpoint switches the object on again, unless it was a
 * special gem already collected.
 */
#include "level_objects/pickups/coin.h"

#include <string>

#include "enemies/bosses/boss.h"
#include "game/chat/chat_box.h"
#include "game/game_manager.h"
#include "game/hud/gui_manager.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "level_objects/scenery/effects.h"
#include "platform/physics/physics.h"
#include "player/character_behavior.h"

namespace game {

using namespace platform;

namespace {

constexpr int FirstBonusLevel = 1000;
constexpr int SpecialGemsHintAt = 1;
constexpr int SpecialGemsMaxHintAt = 200;

void StartHint(Engine& engine, ChatBox::SpeakMode mode) {
    GUIManager* hud = GUIManager::Instance(engine);
    if (!hud || !hud->ChatBar) return;
    // Runs on the HUD, not on the coin, which is switched off at the end of the same contact.
    hud->StartRoutine(hud->ChatBar->ChatStart(1, mode));
}

}  // namespace

void Coin::OnTriggerEnter2D(Collider2D& other) {
    // 1. players collect player gems; bosses collect the gems thrown to them
    Object& toucher = other.GetObject();
    CharacterBehavior* player = toucher.GetComponent<CharacterBehavior>();
    if (player && !CollidesWithPlayer) return;
    // Past this line CollidesWithPlayer also means that player is not null; the payout below
    // relies on it.
    if (!player && (CollidesWithPlayer || !toucher.GetComponent<Boss>())) return;

    Engine& engine = GetEngine();
    Vec3 at = GetTransform().Position();
    // 2.
    if (Sound) SoundManager::Instance(engine).PlaySound(Sound, at, false, 1);

    // 3. pay out, count and remember
    if (CollidesWithPlayer) {
        GameManager& manager = GameManager::Instance(engine);
        if (player->BehaviorState.MeleeEnergized) manager.AddPointsInstant(PointsToAdd);
        else manager.AddPoints(PointsToAdd);
        if (Special >= 1) {
            manager.AddSpecialPoints(Special);
            if (manager.SpecialPoints() == SpecialGemsHintAt) StartHint(engine, ChatBox::SpeakMode::SpecialGems);
            else if (manager.SpecialPoints() == SpecialGemsMaxHintAt)
                StartHint(engine, ChatBox::SpeakMode::SpecialGemsMax);
            _specialCollected = true;
        }
        // Level numbers from 1000 up are not recorded, nor is a coin with a negative index.
        if (GlobalVariables::ForceLevelNumber < FirstBonusLevel && SaveIndex >= 0)
            LevelVariables::specialGemState.Set(SaveIndex, true, &GetLog());
        GetLog().Info("Collected " + GetObject().Name() + ": gems " + std::to_string(manager.Points()) +
                      ", special gems " + std::to_string(manager.SpecialPoints()));
    }

    // 4.
    if (!Effect.empty()) SpawnEffect(engine, Effect, at, GetTransform().EulerZ());

    // 5.
    GetObject().SetActive(false);
}

// A special gem counts once: once collected it stays gone, as it does when the level is built
// again.
void Coin::onPlayerRespawnInThisCheckpoint(CheckPoint&, CharacterBehavior&) {
    // An ordinary gem leaves this flag false, so it comes back and can pay again.
    if (_specialCollected) return;
    GetObject().SetActive(true);
}

}  // namespace game
