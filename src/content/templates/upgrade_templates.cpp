#include "content/templates/upgrade_templates.h"

#include <array>
#include <string>

#include "content/sounds/sound_bank.h"
#include "content/templates/template_parts.h"
#include "level_objects/pickups/bonus_block.h"
#include "level_objects/pickups/gem.h"
#include "level_objects/pickups/part.h"
#include "level_objects/pickups/stimpack.h"
#include "level_objects/pickups/time_modifier.h"
#include "level_objects/pickups/weapon_upgrade.h"
#include "level_objects/volumes/hidden_area.h"

namespace game {

using namespace platform;
using namespace template_parts;

namespace {

constexpr const char* Sheet = "upgrades";
enum Frame { PartFrames = 0, StimpackFrame = 4, WeaponFrame = 5, HourglassFrame = 6, BlockFrame = 7,
             BlockOffFrame = 8, BurstFrame = 9, HealFrame = 10, TimeRingFrame = 11 };
constexpr int CoverRockFrame = 9;  // of "volumes"

// A floating pickup: its look, drawn smaller than a cell on a child (the level builder sets
// the placed object's own scale), and a round trigger on the items' layer.
Object& Pickup(Object& root, int frame, float scale) {
    root.SetLayer(Gem::ItemLayer);
    Object& look = AddChild(root, "Look", {0, 0, 0});
    look.GetTransform().SetLocalScale({scale, scale, 1});
    AddSprite(look, Sheet, frame, "Between");
    AddCircle(root, 0.6f, true);
    return root;
}
constexpr float PartScale = 0.8f;
constexpr float PowerupScale = 0.6f;

void RegisterPart(Engine& engine, const char* path, Part::UpgradeMode mode) {
    engine.RegisterTemplate(path, [mode](Object& root) {
        Pickup(root, PartFrames + static_cast<int>(mode), PartScale);
        auto& part = root.AddComponent<Part>();
        part.UpgradeType = mode;
        part.Sound = SoundBank::Of(root.GetEngine()).Clip("pickup");
        part.Effect = "FX/PartBurst";
    });
}

AnimatorControllerPtr BlockAnimation(Engine& engine) {
    auto c = std::make_shared<AnimatorController>("BonusBlock");
    c->AddParameter("Off", AnimatorParameterType::Bool).AddParameter("Hit", AnimatorParameterType::Bool);
    c->AddState("Ready", 1).Frames({SheetSprite(engine, Sheet, BlockFrame)});
    c->AddState("Off", 1).Frames({SheetSprite(engine, Sheet, BlockOffFrame)});
    c->AddAnyStateTransition("Off").When("Off", AnimatorCondition::If);
    return c;
}

// The cover over a part's nook: rock three cells wide and two high around the part, which
// lies at minus the world's cover offset from the cover.
void RegisterCover(Engine& engine, int world) {
    engine.RegisterTemplate("Obstacles/HiddenArea" + std::to_string(world), [world](Object& root) {
        root.SetLayer(Layers::NameToLayer("Ignore Raycast"));
        const Vec3 offset = Part::CoverPosition(world, {0, 0});
        const Vec2 part{-offset.x, -offset.y};
        for (int i = -1; i <= 1; ++i)
            for (int j = 0; j <= 1; ++j) {
                Object& rock = AddChild(root, "Rock", {part.x + 2.0f * i, part.y + 2.0f * j, 0});
                AddSprite(rock, "volumes", CoverRockFrame, "Foreground");
            }
        AddBox(root, {6, 4}, {part.x, part.y + 1}, true);
        root.AddComponent<HiddenArea>().FadeSfx = SoundBank::Of(root.GetEngine()).Clip("evaporate");
    });
}

}  // namespace

void RegisterUpgradeTemplates(Engine& engine) {
    RegisterPart(engine, "Items/PartMaxHealth", Part::UpgradeMode::MaxHealth);
    RegisterPart(engine, "Items/PartMaxGems", Part::UpgradeMode::MaxGems);
    RegisterPart(engine, "Items/PartMaxWeapon", Part::UpgradeMode::MaxWeapon);
    RegisterPart(engine, "Items/PartEnableMelee", Part::UpgradeMode::EnableMelee);
    // The one a beaten spear guard leaves where it waited.
    RegisterPart(engine, "Items/PartMelee", Part::UpgradeMode::EnableMelee);
    for (int world = 1; world <= 10; ++world) RegisterCover(engine, world);

    engine.RegisterTemplate("Items/Stimpack", [](Object& root) {
        Pickup(root, StimpackFrame, PowerupScale);
        auto& pack = root.AddComponent<Stimpack>();
        pack.Effect = "FX/Heal";
        pack.HealthToGive = 2;
        pack.HealSfx = SoundBank::Of(root.GetEngine()).Clip("pickup");
    });
    engine.RegisterTemplate("Items/WeaponUpgrade", [](Object& root) {
        Pickup(root, WeaponFrame, PowerupScale);
        auto& weapon = root.AddComponent<WeaponUpgrade>();
        weapon.Effect = "FX/PartBurst";
        weapon.WeaponToGive = "Weapons/Spreader";
    });
    engine.RegisterTemplate("Items/TimeModifier", [](Object& root) {
        Pickup(root, HourglassFrame, PowerupScale);
        root.AddComponent<TimeModifier>().Effect = "FX/TimeRing";
    });

    // The block's solid part stands on the platforms' layer; the trigger that feels the
    // bump reaches a little below it and stays off the layers the controllers' rays see.
    engine.RegisterTemplate("Obstacles/BonusBlock", [](Object& root) {
        Engine& e = root.GetEngine();
        root.SetLayer(Layers::NameToLayer("Ignore Raycast"));
        AddSprite(root, Sheet, BlockFrame);
        root.AddComponent<Animator>().SetController(BlockAnimation(e));
        AddBox(root, {1.8f, 2.25f}, {0, -0.125f}, true);
        Object& solid = AddChild(root, "Solid", {0, 0, 0}, Layers::Platforms);
        AddBox(solid, {2, 2}, {0, 0}, false);
        auto& block = root.AddComponent<BonusBlock>();
        block.SpawnedObject = "Items/BonusGem";
        block.SpawnDestination = {0, 0.25f};
    });

    RegisterEffect(engine, "FX/PartBurst", Sheet, BurstFrame, 0.5f);
    RegisterEffect(engine, "FX/Heal", Sheet, HealFrame, 0.5f);
    RegisterEffect(engine, "FX/TimeRing", Sheet, TimeRingFrame, 0.5f);
}

}  // namespace game
