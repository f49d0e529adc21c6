#include "content/templates/boss_templates.h"

#include <memory>
#include <string>

#include "content/sounds/sound_bank.h"
#include "content/templates/template_parts.h"
#include "enemies/bosses/boss_wall.h"
#include "enemies/bosses/wall_opener.h"
#include "level_objects/traps/energy_spike.h"
#include "level_objects/traps/give_damage_to_player.h"
#include "level_objects/traps/popup_spike.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_sheet.h"

namespace game {

using namespace platform;
using namespace template_parts;

namespace {

constexpr const char* PropSheet = "boss_props";
enum PropFrame { WallFrame = 0, PopupSpikeFrame = 1, EnergySpikeIdleFrame = 2, EnergySpikePopFrame = 3 };

AudioClipPtr Sound(Object& o, const char* name) { return SoundBank::Of(o.GetEngine()).Clip(name); }

// An energy spike shows "Idle" until its bool "Pop" is set.
AnimatorControllerPtr EnergySpikeAnimation(Engine& engine) {
    auto c = std::make_shared<AnimatorController>("EnergySpike");
    c->AddParameter("Pop", AnimatorParameterType::Bool);
    c->AddState("Idle", 1).Frames({SheetSprite(engine, PropSheet, EnergySpikeIdleFrame)});
    c->AddState("Pop", 0.375f).Frames({SheetSprite(engine, PropSheet, EnergySpikePopFrame)});
    c->AddTransition("Idle", "Pop").When("Pop", AnimatorCondition::If);
    c->AddTransition("Pop", "Idle").When("Pop", AnimatorCondition::IfNot);
    return c;
}

void RegisterArenaProps(Engine& engine) {
    // A wall block of an arena, open (passable and invisible) until a boss closes it.
    engine.RegisterTemplate("Obstacles/BossWall", [](Object& root) {
        root.SetLayer(Layers::Foreground);
        AddSprite(root, PropSheet, WallFrame);
        AddBox(root, {2, 2}, {0, 0}, false);
        auto& wall = root.AddComponent<BossWall>();
        wall.ActivateSfx = Sound(root, "wall_close");
        wall.DeactivateSfx = Sound(root, "wall_open");
    });
    // Opens the arena walls around it when a player walks in (a cell wide, a screen tall).
    engine.RegisterTemplate("Obstacles/WallOpener", [](Object& root) {
        AddBox(root, {2, 12}, {0, 4}, true);
        root.AddComponent<WallOpener>();
    });
    // The spear guard's floor spikes: solid, on "Enemies" where its spike wave finds them.
    engine.RegisterTemplate("Obstacles/PopupSpikes", [](Object& root) {
        root.SetLayer(Layers::Enemies);
        AddSprite(root, PropSheet, PopupSpikeFrame, "Background");
        AddBox(root, {1.4f, 1}, {0, -0.1f}, true);  // below the floor at rest
        root.AddComponent<GiveDamageToPlayer>().DamageToGive = 1;
        root.AddComponent<PopupSpike>().PopSfx = Sound(root, "spike_pop");
    });
    // The king's energy spikes: harmless on "Safe" until popped.
    engine.RegisterTemplate("Obstacles/EnergySpike", [](Object& root) {
        AddSprite(root, PropSheet, EnergySpikeIdleFrame);
        root.AddComponent<Animator>().SetController(EnergySpikeAnimation(root.GetEngine()));
        AddBox(root, {1.5f, 1.5f}, {0, 0}, true);
        root.AddComponent<GiveDamageToPlayer>().DamageToGive = 1;
        root.AddComponent<EnergySpike>().PopSfx = Sound(root, "spike_pop");
    });
}

}  // namespace

void RegisterBossTemplates(Engine& engine) { RegisterArenaProps(engine); }

}  // namespace game
