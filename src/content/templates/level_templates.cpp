#include "content/templates/level_templates.h"

#include <array>
#include <string>

#include "content/sounds/sound_bank.h"
#include "content/templates/template_parts.h"
#include "game/level/world_levels.h"
#include "game/level/check_point.h"
#include "game/level/gateway.h"
#include "level_objects/traps/give_damage_to_player.h"
#include "level_objects/traps/kill_player_on_touch.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_sheet.h"

namespace game {

using namespace platform;
using namespace template_parts;

namespace {

// The panel of a door in each state its Gateway sets ("Open", "Locked"): closed, opening
// (then open), open, locked. Door frames: closed, opening, open, locked.
AnimatorControllerPtr DoorAnimator(Engine& engine, std::array<int, 4> frames) {
    auto sprite = [&](int i) { return SpriteSheets::Of(engine).Sprite("doors", frames[static_cast<std::size_t>(i)]); };
    auto c = std::make_shared<AnimatorController>("Door");
    c->AddParameter("Open", AnimatorParameterType::Bool).AddParameter("Locked", AnimatorParameterType::Bool);
    c->AddState("Closed", 1).Frames({sprite(0)});
    c->AddState("Opening", 0.25f).Frames({sprite(1)}).Loop(false);
    c->AddState("Open", 1).Frames({sprite(2)});
    c->AddState("Locked", 1).Frames({sprite(3)});
    c->AddAnyStateTransition("Locked").When("Locked", AnimatorCondition::If);
    c->AddTransition("Locked", "Closed").When("Locked", AnimatorCondition::IfNot).When("Open", AnimatorCondition::IfNot);
    c->AddTransition("Locked", "Open").When("Locked", AnimatorCondition::IfNot).When("Open", AnimatorCondition::If);
    c->AddTransition("Closed", "Opening").When("Open", AnimatorCondition::If);
    c->AddTransition("Opening", "Open").ExitTime(1);
    c->AddTransition("Opening", "Closed").When("Open", AnimatorCondition::IfNot);
    c->AddTransition("Open", "Closed").When("Open", AnimatorCondition::IfNot);
    return c;
}

// A door: the panel on the door itself (its animator follows the Gateway), then the arch,
// lamp and spawn marker sprites (the fourth renderer is where the players appear), the open
// and enter triggers, and a barrier that is solid while locked.
void MakeDoor(Object& root, bool bonus) {
    Engine& engine = root.GetEngine();
    // Door art stands on the floor: its pivot is one unit above its bottom edge.
    AddSprite(root, "doors", bonus ? 4 : 1);
    root.AddComponent<Animator>().SetController(
        DoorAnimator(engine, bonus ? std::array{4, 5, 9, 10} : std::array{1, 2, 7, 8}));
    Object& frame = engine.CreateObject("Frame", &root);
    frame.GetTransform().SetLocalPosition({0, 0, 0.2f});
    AddSprite(frame, "doors", bonus ? 3 : 0);
    Object& lamp = engine.CreateObject("Lamp", &root);
    lamp.GetTransform().SetLocalPosition({0, 2.5f, 0});
    AddSprite(lamp, "lights", bonus ? 1 : 0);
    Object& spawn = engine.CreateObject("Spawn", &root);
    spawn.GetTransform().SetLocalPosition({0, 0, 0});
    AddSprite(spawn, "doors", 6).SetEnabled(false);

    auto& gateway = root.AddComponent<Gateway>();
    gateway.IsBonus = bonus;
    gateway.Sound = SoundBank::Of(engine).Clip("door_open");
    gateway.CloseSound = SoundBank::Of(engine).Clip("door_close");
    gateway.openTrigger = AddBox(root, {6, 3}, {0, 0.5f}, true);
    gateway.enterTrigger = AddBox(root, {0.5f, 2}, {0, 0}, true);
    Object& barrier = engine.CreateObject("Barrier", &root);
    barrier.SetLayer(Layers::Safe);
    AddBox(barrier, {0.5f, 3}, {0, 0.5f}, false);
    gateway.Barrier = barrier;
    root.AddComponent<CheckPoint>();
}

void Simple(Engine& engine, const char* path, const char* sheet, int frame) {
    engine.RegisterTemplate(path, [sheet, frame](Object& root) { AddSprite(root, sheet, frame); });
}

}  // namespace

void RegisterLevelTemplates(Engine& engine) {
    engine.RegisterTemplate("Doors/Gateway", [](Object& root) { MakeDoor(root, false); });
    engine.RegisterTemplate("Doors/BonusGateway", [](Object& root) { MakeDoor(root, true); });

    engine.RegisterTemplate("Obstacles/KillZone", [](Object& root) {
        AddBox(root, {2, 2}, {0, 0}, true);
        root.AddComponent<KillPlayerOnTouch>();
    });

    // Hazards: a spike strip one cell wide that hurts on contact.
    engine.RegisterTemplate("Obstacles/Spikes", [](Object& root) {
        root.SetLayer(Layers::Hazards);
        AddSprite(root, "objects", 94);
        AddBox(root, {2, 1}, {0, -0.5f}, true);
        root.AddComponent<GiveDamageToPlayer>().DamageToGive = 1;
    });

    // Special details and backgrounds.
    Simple(engine, "Environment/CrystalSmall", "details", 5);
    Simple(engine, "Environment/CrystalLarge", "details", 6);
    Simple(engine, "Environment/IceCrystalSmall", "details", 66);
    Simple(engine, "Environment/IceCrystalLarge", "details", 67);
    Simple(engine, "Environment/PurpleCrystalLarge", "details", 177);
    Simple(engine, "Environment/PinkCrystalLarge", "details", 209);
    Simple(engine, "Environment/Vine", "backgrounds", 242);

    // Stand-ins for the placed objects until their own modules give them behaviour.
    // Each world's one-way platform, drawn from its own tile sheet.
    for (int world = FirstWorld; world <= LastWorld; ++world) {
        const std::string sheet = "Tiles/world_" + std::to_string(world);
        engine.RegisterTemplate("World" + std::to_string(world) + "/OneWayPlatform", [sheet](Object& root) {
            root.SetLayer(Layers::OneWayPlatforms);
            AddSprite(root, sheet.c_str(), 4);
            AddBox(root, {2, 0.5f}, {0, 0.75f}, false);
        });
    }

}

}  // namespace game
