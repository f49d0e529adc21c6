/*
 * Turns swimming on while a player is inside the box and off when it rises out of the top. Start
 * lowers the box's top first, and the exit test measures against that lowered edge. Octopuses and
 * eels share the exit test but have no entry step here.
 */
#include "level_objects/volumes/underwater.h"

#include "enemies/creatures/eel.h"
#include "enemies/creatures/octopus.h"
#include "game/game_manager.h"
#include "platform/physics/physics.h"
#include "player/character_behavior.h"
#include "player/controller/brisk_controller.h"

namespace game {

using namespace platform;

void Underwater::Start() {
    box = GetComponent<BoxCollider2D>();
    if (BoxCollider2D* b = box.Get()) {
        // Losing 1 of height and moving the centre down 0.5 keeps the bottom in place: a centred
        // box from -3 to 3 ends up from -3 to 2.
        b->SetSize({b->Size.x, b->Size.y - 1});
        b->SetOffset({0, -0.5f});
    }
}

void Underwater::OnTriggerStay2D(Collider2D& other) {
    GameManager& manager = GameManager::Instance(GetEngine());
    Object& o = other.GetObject();
    for (CharacterBehavior* player : {manager.Player.Get(), manager.PlayerTwo.Get()}) {
        if (!player || &player->GetObject() != &o) continue;
        // Tested on each stay, so a player whose Swimming flag is cleared inside the water enters
        // it again.
        if (!player->BehaviorState.Swimming) player->EnterWater(PartialDamage, DamageColor);
        return;
    }
}

void Underwater::OnTriggerExit2D(Collider2D& other) {
    BoxCollider2D* b = box.Get();
    if (!b) return;
    Object& o = other.GetObject();
    const float top = b->Bounds().yMax();
    if (auto* player = o.GetComponent<CharacterBehavior>()) {
        // Only through the top, going up: sinking out of the bottom or drifting out sideways
        // keeps it swimming.
        BriskController* controller = player->Controller();
        // A speed of exactly zero, or no controller at all, counts as rising.
        const bool rising = !controller || controller->Speed().y >= 0;
        if (rising && o.GetTransform().Position().y > top) player->ExitWater(WaterExitForce);
        return;
    }
    // A swimmer that rises out of the water gives up the chase.
    if (o.GetTransform().Position().y <= top) return;
    if (auto* octopus = o.GetComponent<Octopus>())
        octopus->ExitWater();
    else if (auto* eel = o.GetComponent<Eel>())
        eel->ExitWater();
}

}  // namespace game
