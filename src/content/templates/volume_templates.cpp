#include "content/templates/volume_templates.h"

#include "content/sounds/sound_bank.h"
#include "content/templates/template_parts.h"
#include "game/audio/pitch_changer.h"
#include "game/level/picker_offset.h"
#include "level_objects/pickups/gem.h"
#include "level_objects/pickups/popper.h"
#include "level_objects/volumes/give_partial_damage_to_player.h"
#include "level_objects/volumes/flower_spore.h"
#include "level_objects/volumes/ice_bud.h"
#include "level_objects/volumes/ice_flower_spore.h"
#include "level_objects/volumes/ladder.h"
#include "level_objects/volumes/quicksand.h"
#include "level_objects/volumes/teleporter.h"
#include "level_objects/volumes/underwater.h"
#include "level_objects/volumes/waterfall.h"
#include "platform/render/particle_system.h"
#include "platform/render/pixel_burst.h"

namespace game {

using namespace platform;
using namespace template_parts;

namespace {

constexpr const char* Sheet = "volumes";
enum Frame { WaterFrame = 0, WaterSurfaceFrame = 1, WaterfallFrame = 2, SplashFrame = 3, SandFrame = 4,
             SandSurfaceFrame = 5, IceSporeFrame = 6, FlowerSporeFrame = 7, IceBudFrame = 8, LadderFrame = 10,
             TeleporterFrame = 11, VortexFrame = 12, PoisonFrame = 13, PoisonSurfaceFrame = 14 };

int SensorLayer() { return Layers::NameToLayer("Ignore Raycast"); }

// A volume `cells` wide and high, placed at its top-left cell and centred on its middle, so
// that its trigger box keeps no offset. The fill is one stretched sprite below the top row,
// whose surface lies a quarter of a unit down, where a swimmer floats.
Object& Volume(Object& root, Vec2 cells, int fill, int surface, int layer) {
    root.SetLayer(layer);
    const Vec2 size = cells * 2;
    root.AddComponent<PickerOffset>().Offset = {size.x / 2 - 1, 1 - size.y / 2, 0};
    AddBox(root, size, {0, 0}, true);
    Object& body = AddChild(root, "Fill", {0, -1, 0.1f});
    body.GetTransform().SetLocalScale({cells.x, cells.y - 1, 1});
    AddSprite(body, Sheet, fill, "Foreground").SetColor({1, 1, 1, 0.85f});
    for (int i = 0; i < static_cast<int>(cells.x); ++i) {
        Object& top = AddChild(root, "Surface", {1 - size.x / 2 + 2.0f * i, size.y / 2 - 1, 0.1f});
        AddSprite(top, Sheet, surface, "Foreground").SetColor({1, 1, 1, 0.85f});
    }
    return root;
}

void RegisterSplash(Engine& engine, const char* path) { RegisterEffect(engine, path, Sheet, SplashFrame, 0.6f); }

}  // namespace

void RegisterVolumeTemplates(Engine& engine) {
    // Six cells wide and three deep; its top row is the surface. A player leaving it at the
    // top jumps about three cells high.
    engine.RegisterTemplate("Environment/Water", [](Object& root) {
        Volume(root, {6, 3}, WaterFrame, WaterSurfaceFrame, Layers::Water);
        root.AddComponent<Underwater>().WaterExitForce = 14;
    });
    // The flooded arenas of the squid and the eel: thirteen cells wide, eight deep.
    engine.RegisterTemplate("Environment/ArenaWater", [](Object& root) {
        Volume(root, {13, 8}, WaterFrame, WaterSurfaceFrame, Layers::Water);
        root.AddComponent<Underwater>().WaterExitForce = 14;
    });
    // Four cells of sand one cell deep under a row of air, placed at the air's left cell: it
    // fills a pit one cell deep level with the road, or the floor of a deeper one. The sand
    // only takes hold half a unit under its surface, so a player walking off the edge is
    // already falling when it does, and one jumping over it is not caught.
    engine.RegisterTemplate("Environment/Quicksand", [](Object& root) {
        root.SetLayer(SensorLayer());
        root.AddComponent<PickerOffset>().Offset = {3, -1, 0};
        AddBox(root, {8, 1.5f}, {0, -1.25f}, true);
        for (int i = 0; i < 4; ++i) {
            Object& sand = AddChild(root, "Sand", {2.0f * i - 3, -1, 0.1f});
            AddSprite(sand, Sheet, SandSurfaceFrame, "Foreground").SetColor({1, 1, 1, 0.7f});
        }
        root.AddComponent<Quicksand>();
    });
    // Harmful water ten cells wide, placed at its third cell from the left, one and a half
    // cells deep from the floor under it; it hurts slowly while a player is in it.
    engine.RegisterTemplate("Environment/PoisonWater", [](Object& root) {
        root.SetLayer(Layers::Water);
        AddBox(root, {20, 3}, {5, 0.5f}, true);
        Object& body = AddChild(root, "Fill", {5, -0.5f, 0.1f});
        body.GetTransform().SetLocalScale({10, 0.5f, 1});
        AddSprite(body, Sheet, PoisonFrame, "Foreground").SetColor({1, 1, 1, 0.85f});
        for (int i = 0; i < 10; ++i) {
            Object& top = AddChild(root, "Surface", {2.0f * i - 4, 1, 0.1f});
            AddSprite(top, Sheet, PoisonSurfaceFrame, "Foreground").SetColor({1, 1, 1, 0.85f});
        }
        auto& water = root.AddComponent<GivePartialDamageToPlayer>();
        water.PartialDamage = 0.02f;
        water.DamageColor = Color::Green();
    });
    // The object marks where the fall ends; the water comes from four cells above it.
    engine.RegisterTemplate("Environment/Waterfall", [](Object& root) {
        Object& fall = AddChild(root, "Fall", {0, 3, 0.1f});
        fall.GetTransform().SetLocalScale({1, 4, 1});
        AddSprite(fall, Sheet, WaterfallFrame, "Foreground").SetColor({1, 1, 1, 0.8f});
        root.AddComponent<Waterfall>();
    });
    RegisterSplash(engine, "Environment/WaterFallSplash");
    RegisterSplash(engine, "Environment/SewerFallSplash");

    engine.RegisterTemplate("Environment/IceFlowerSpore", [](Object& root) {
        root.SetLayer(Gem::ItemLayer);
        AddSprite(root, Sheet, IceSporeFrame, "Between");
        AddCircle(root, 0.5f, true);
        AddCircle(root, 0.2f, false);
        auto& body = root.AddComponent<Rigidbody2D>();
        body.GravityScale = 0.1f;
        root.AddComponent<PixelBurst>();
        root.AddComponent<PitchChanger>();
        root.AddComponent<IceFlowerSpore>().LatchSound = SoundBank::Of(root.GetEngine()).Clip("drain");
    });
    engine.RegisterTemplate("Environment/FlowerSpore", [](Object& root) {
        root.SetLayer(SensorLayer());
        AddCircle(root, 0.5f, true);
        root.AddComponent<Rigidbody2D>().Type = BodyType::Kinematic;
        Object& look = AddChild(root, "Pixels", {0, 0, 0});
        AddSprite(look, Sheet, FlowerSporeFrame, "Between");
        look.AddComponent<PixelBurst>();
        root.AddComponent<FlowerSpore>();
    });
    engine.RegisterTemplate("Environment/IceBud", [](Object& root) {
        root.SetLayer(SensorLayer());
        AddSprite(root, Sheet, IceBudFrame);
        AddBox(root, {1.4f, 1.6f}, {0, -0.2f}, true);
        auto& popper = root.AddComponent<Popper>();
        popper.PopOnStart = false;
        popper.Item = {"Items/IceShard"};
        popper.Count = 3;
        root.AddComponent<IceBud>().PuffSound = SoundBank::Of(root.GetEngine()).Clip("evaporate");
    });

    engine.RegisterTemplate("Environment/Ladder", [](Object& root) {
        root.SetLayer(SensorLayer());
        AddSprite(root, Sheet, LadderFrame, "Background");
        AddBox(root, {1.2f, 2}, {0, 0}, true);
        root.AddComponent<Ladder>();
    });
    engine.RegisterTemplate("Environment/LadderTop", [](Object& root) {
        root.SetLayer(SensorLayer());
        AddBox(root, {1.2f, 1}, {0, 0.5f}, true);
        root.AddComponent<LadderTop>();
    });
    // A two-way pair eight cells apart; the far end stands where a mirrored placement puts it.
    engine.RegisterTemplate("Environment/TeleporterPair", [](Object& root) {
        root.SetStatic(true);
        Teleporter* ends[2] = {};
        for (int i = 0; i < 2; ++i) {
            Object& end = AddChild(root, i == 0 ? "Teleporter" : "Destination", {16.0f * i, 0, 0}, SensorLayer());
            AddSprite(end, Sheet, TeleporterFrame);
            AddBox(end, {1, 1.5f}, {0, -0.25f}, true);
            ends[i] = &end.AddComponent<Teleporter>();
        }
        ends[0]->Destination = ends[1];
        ends[1]->Destination = ends[0];
    });
    engine.RegisterTemplate(Teleporter::BurstTemplate, [](Object& root) {
        auto& burst = root.AddComponent<ParticleSystem>();
        burst.ParticleSprite = SheetSprite(root.GetEngine(), Sheet, VortexFrame);
        burst.Duration = 0.2f;
        burst.EmissionRate = 60;
        burst.StartLifetime = 0.5f;
        burst.StartSpeed = 4;
        burst.StartSize = 0.5f;
        burst.StartColor = {0.8f, 0.6f, 1, 1};
        burst.SetSortingLayerName("VisibleParticles");
    });
}

}  // namespace game
