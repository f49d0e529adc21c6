#include "level_objects/pickups/time_modifier.h"

#include "game/game_manager.h"
#include "game/hud/gui_manager.h"
#include "level_objects/scenery/effects.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "player/character_behavior.h"

namespace game {

using namespace platform;

void TimeModifier::OnTriggerEnter2D(Collider2D& other) {
    if (!other.GetObject().GetComponent<CharacterBehavior>()) return;
    StartRoutine(ChangeTime());
    SpawnEffect(GetEngine(), Effect, GetTransform().Position(), GetTransform().EulerZ());
    // The object stays on so that the routine runs.
    ShowPickup(false);
}

// The time scale it ends on is the one the game had before any slow motion began, not the
// game manager's single remembered value: a pause taken meanwhile overwrites that one, and
// an overlapping pickup would restore the other's half speed.
Routine TimeModifier::ChangeTime() {
    _manager = &GameManager::Instance(GetEngine());
    const TimeModifier* running = OtherSlowing();
    _foundTimeScale = running ? running->_foundTimeScale : GetTime().TimeScale();
    _slowing = true;
    // 1.
    _manager->SetTimeScale(TimeSpeed);
    if (GUIManager* hud = GUIManager::Instance(GetEngine())) hud->SetTimeSplash(true);
    // 2.
    co_await Wait(TimeSpeed * Duration);
    // A pause that began in this very frame keeps the game paused; the speed comes back
    // once it ends.
    co_await Until([this] { return !_manager || !_manager->Paused(); });
    // 3.
    _slowing = false;
    if (!OtherSlowing()) {
        GetTime().SetTimeScale(_foundTimeScale);
        if (GUIManager* hud = GUIManager::Instance(GetEngine())) hud->SetTimeSplash(false);
    }
    ShowPickup(true);
    GetObject().SetActive(false);
}

const TimeModifier* TimeModifier::OtherSlowing() const {
    for (const TimeModifier* other : GetEngine().FindObjectsOfType<TimeModifier>())
        if (other != this && other->_slowing) return other;
    return nullptr;
}

void TimeModifier::ShowPickup(bool on) {
    if (auto* sprite = GetComponentInChildren<SpriteRenderer>(true)) sprite->SetEnabled(on);
    if (auto* circle = GetComponent<CircleCollider2D>()) circle->SetEnabled(on);
}

void TimeModifier::onPlayerRespawnInThisCheckpoint(CheckPoint&, CharacterBehavior&) { GetObject().SetActive(true); }

}  // namespace game
