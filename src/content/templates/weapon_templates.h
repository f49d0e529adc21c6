#pragma once
namespace platform {
class Engine;
}

namespace game {

// The weapon table's weapons ("Weapons/Blaster", "Weapons/Spreader", "Weapons/Storm"), their
// shots and the effects a shot ends in ("FX/ShotHit", "FX/Pebble").
void RegisterWeaponTemplates(platform::Engine& engine);

}  // namespace game
