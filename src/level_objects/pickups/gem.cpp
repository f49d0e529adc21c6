#include "level_objects/pickups/gem.h"

#include <array>
#include <string>

#include "game/game_manager.h"

namespace game {

using namespace platform;

void Gem::popIntoMiniGems(Object& source, int count) {
    Engine& engine = source.GetEngine();
    GameManager* manager = GameManager::Current(engine);
    if (count <= 0 || !manager || !manager->Player) return;
    if (!engine.HasTemplate(MiniGemTemplate)) {
        engine.GetLog().Info(std::string("No template ") + MiniGemTemplate);
        return;
    }
    const Vec3 at = source.GetTransform().Position();
    for (int i = 0; i < count; ++i)
        if (Object* gem = engine.Instantiate(MiniGemTemplate, at, 0)) gem->SetName("MiniPopGem");
}

Routine Gem::popIntoMagic(Ref<Object> source, float delay) {
    co_await Wait(delay);
    Object* o = source.Get();
    if (!o) co_return;
    Engine& engine = o->GetEngine();
    if (!engine.HasTemplate(MagicRingTemplate)) co_return;
    constexpr std::array<Vec2, 8> Directions{{{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}};
    const Vec3 at = o->GetTransform().Position();
    for (std::size_t i = 0; i < Directions.size(); ++i) {
        // The straight rings start two units out, the diagonal ones at the source.
        Vec2 offset = i < 4 ? Directions[i] * 2.0f : Vec2{};
        if (Object* ring = engine.Instantiate(MagicRingTemplate, {at.x + offset.x, at.y + offset.y, at.z}, 0,
                                              o->Parent()))
            ring->SetName("MagicRing");
    }
}

}  // namespace game
