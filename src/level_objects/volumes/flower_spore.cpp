/*
 * Bursts a spore on its first contact after a short random delay. Start begins the delay, canStick
 * opens the trigger when it ends, and _burst keeps contacts that come before the delayed
 * destruction from bursting it again.
 */
#include "level_objects/volumes/flower_spore.h"

#include "game/game_manager.h"
#include "game/level/picker_tile_map.h"
#include "platform/physics/physics.h"
#include "platform/render/pixel_burst.h"

namespace game {

using namespace platform;

namespace {
constexpr float DestroyAfter = 0.1f;
}

void FlowerSpore::Start() { StartRoutine(AllowBursting(static_cast<float>(GetEngine().GetRandom().Range(5, 9)) / 10)); }

Routine FlowerSpore::AllowBursting(float delay) {
    co_await Wait(delay);
    canStick = true;
}

// The pixels fly on under the level's grid while the spore itself is gone.
void FlowerSpore::OnTriggerEnter2D(Collider2D&) {
    if (!canStick || _burst) return;
    _burst = true;
    if (auto* pixels = GetComponentInChildren<PixelBurst>()) {
        Object& effect = pixels->GetObject();
        if (PickerTileMap* grid = GameManager::Instance(GetEngine()).Grid.Get())
            if (&effect != &GetObject()) effect.SetParent(&grid->GetObject());
        pixels->Explode();
        // An effect on a child gets its own lifetime; one on the spore itself goes with the spore
        // after DestroyAfter.
        if (&effect != &GetObject()) GetEngine().Destroy(effect, pixels->Lifetime);
    }
    GetEngine().Destroy(GetObject(), DestroyAfter);
}

}  // namespace game
