#include "content/templates/machine_templates.h"

#include <memory>
#include <string>

#include "content/sounds/sound_bank.h"
#include "content/templates/template_parts.h"
#include "enemies/control/ai_react.h"
#include "enemies/control/flickers.h"
#include "game/chat/ai_say_things.h"
#include "level_objects/machines/critter_cage.h"
#include "level_objects/machines/door.h"
#include "level_objects/machines/zapper.h"
#include "level_objects/power/cord.h"
#include "level_objects/power/fuse.h"
#include "level_objects/power/plug.h"
#include "level_objects/traps/give_damage_to_player.h"
#include "platform/anim/animator.h"
#include "platform/core/layers.h"
#include "platform/render/sprite_sheet.h"

namespace game {

using namespace platform;
using namespace template_parts;

namespace {

constexpr const char* Power = "power";
constexpr const char* SlidingDoor = "sliding_door";
constexpr const char* Critters = "critters";

// critters.art
enum CritterFrame { CritterIdle = 0, CritterCheer = 2, CageOn = 10, CageDark = 11, CageOpen = 12, Rocket = 20 };

// power.art: the plug and fuse, each cable piece's four pulse frames and dark frame, the
// zapper, the prompts.
enum PowerFrame { PlugIn = 0, PlugOut = 1, FuseWhole = 2, FuseBroken = 3, Straight = 10, Corner = 20, Junction = 30,
                  ZapperOn = 40, ZapperOff = 42, ButtonX = 50, ButtonTriangle = 51 };
constexpr int PulseFrames = 4;  // then the dark frame

SpritePtr PowerSprite(Engine& engine, int frame) { return SpriteSheets::Of(engine).Sprite(Power, frame); }

// Where machines are searched: every layer a machine of ours stands on.
std::uint32_t MachineLayers() {
    return Layers::Bit(Layers::Default) | Layers::Bit(Layers::Platforms) | Layers::Bit(Layers::Hazards) |
           Layers::Bit(Layers::Enemies);
}

// In the socket, then out ("Pulled").
AnimatorControllerPtr PlugAnimation(Engine& engine, int in, int out) {
    auto c = std::make_shared<AnimatorController>("Plug");
    c->AddParameter("Pulled", AnimatorParameterType::Bool);
    c->AddState("In", 1).Frames({PowerSprite(engine, in)});
    c->AddState("Out", 1).Frames({PowerSprite(engine, out)});
    c->AddTransition("In", "Out").When("Pulled", AnimatorCondition::If);
    return c;
}

// The current pulse runs from the piece's first end to its other; "Reverse" the other way.
AnimatorControllerPtr PulseAnimation(Engine& engine, int first) {
    std::vector<SpritePtr> frames;
    for (int i = 0; i < PulseFrames; ++i) frames.push_back(PowerSprite(engine, first + i));
    auto c = std::make_shared<AnimatorController>("Cable");
    c->AddState("Pulse", 0.6f).Frames(frames);
    c->AddState("Reverse", 0.6f).Frames({frames.rbegin(), frames.rend()});
    return c;
}

void MakePlug(Object& root, int in, int out) {
    Engine& engine = root.GetEngine();
    AddSprite(root, Power, in).SetSortingLayerName("Between");
    root.AddComponent<Animator>().SetController(PlugAnimation(engine, in, out));
    AddBox(root, {2, 2}, {0, 0}, true);
}

void ConfigurePlug(Plug& plug) {
    plug.PullUpSoundEffect = SoundBank::Of(plug.GetEngine()).Clip("plug_pull");
    plug.DoorMask = MachineLayers();
}

// A cable piece: the lit look animated on the piece itself, the dark look under it, and a
// box a little smaller than the cell that the walks' rays from the next cells reach.
void MakeCable(Object& root, int first) {
    Engine& engine = root.GetEngine();
    AddSprite(root, Power, first).SetSortingLayerName("Default");
    root.AddComponent<Animator>().SetController(PulseAnimation(engine, first));
    Object& dark = engine.CreateObject("Dark", &root);
    AddSprite(dark, Power, first + PulseFrames).SetSortingLayerName("Default");
    dark.GetComponent<SpriteRenderer>()->SetEnabled(false);
    AddBox(root, {1.8f, 1.8f}, {0, 0}, true);
    root.AddComponent<Cord>();
}

// The prompt over a plug, by the kind of pad: X on the first console kind, a triangle on the
// second ("GUI/ButtonY" for every other device comes with the HUD).
void RegisterPrompt(Engine& engine, const char* path, int frame) {
    engine.RegisterTemplate(path, [frame](Object& root) {
        AddSprite(root, Power, frame).SetSortingLayerName("Foreground");
    });
}

// The sliding door, as placed (turned half a turn, so its local up is the world's down):
// the powered panel on the door, the dark panel behind it, and the cap at its top edge. Its
// solid box spans 3.5 units under the cap: a door in a corridor of two cells closes it, and
// an instant opening (3.6) sinks it flush with the floor. The panels draw behind the tiles,
// so a sunk door hides in the ground; the cap stays in front.
void MakeSlidingDoor(Object& root) {
    Engine& engine = root.GetEngine();
    root.SetLayer(Layers::Platforms);
    auto& on = AddSprite(root, SlidingDoor, 0);
    on.SetSortingLayerName("Background");
    on.SetSortingOrder(2);
    Object& off = engine.CreateObject("Off", &root);
    auto& offLook = AddSprite(off, SlidingDoor, 1);
    offLook.SetSortingLayerName("Background");
    offLook.SetSortingOrder(1);
    Object& cap = engine.CreateObject("Cap", &root);
    cap.GetTransform().SetLocalPosition({0, -1, 0});
    AddSprite(cap, SlidingDoor, 2).SetSortingOrder(2);
    AddBox(root, {1.25f, 3.5f}, {0, 1.25f}, false);
    auto& door = root.AddComponent<Door>();
    door.OpenSoundEffect = SoundBank::Of(engine).Clip("slide_door_open");
    door.CloseSoundEffect = SoundBank::Of(engine).Clip("slide_door_close");
}

// Crackles until "Disable", then stays dark.
AnimatorControllerPtr ZapperAnimation(Engine& engine) {
    auto c = std::make_shared<AnimatorController>("Zapper");
    c->AddParameter("Disable", AnimatorParameterType::Bool);
    c->AddState("On", 0.2f).Frames({PowerSprite(engine, ZapperOn), PowerSprite(engine, ZapperOn + 1)});
    c->AddState("Off", 1).Frames({PowerSprite(engine, ZapperOff)});
    c->AddTransition("On", "Off").When("Disable", AnimatorCondition::If);
    return c;
}

void MakeZapper(Object& root) {
    root.SetLayer(Layers::Hazards);
    AddSprite(root, Power, ZapperOn).SetSortingLayerName("Between");
    root.AddComponent<Animator>().SetController(ZapperAnimation(root.GetEngine()));
    AddBox(root, {1.5f, 1.25f}, {0, 0}, true);
    root.AddComponent<GiveDamageToPlayer>().DamageToGive = 1;
    root.AddComponent<Zapper>();
}


SpritePtr CritterSprite(Engine& engine, int frame) { return SheetSprite(engine, Critters, frame); }

// Waiting (with a blink), then cheering once "Celebrate" is set: the creature and its rocket.
AnimatorControllerPtr CelebrateAnimation(Engine& engine, const char* name, int idle, int cheer) {
    auto c = std::make_shared<AnimatorController>(name);
    c->AddParameter("Celebrate", AnimatorParameterType::Bool);
    c->AddState("Idle", 1.5f).Frames({CritterSprite(engine, idle), CritterSprite(engine, idle),
                                      CritterSprite(engine, idle), CritterSprite(engine, idle + 1)});
    c->AddState("Celebrate", 0.3f).Frames({CritterSprite(engine, cheer), CritterSprite(engine, cheer + 1)});
    c->AddTransition("Idle", "Celebrate").When("Celebrate", AnimatorCondition::If);
    return c;
}

// Powered, dark ("Disable"), opened ("Detach").
AnimatorControllerPtr CageAnimation(Engine& engine) {
    auto c = std::make_shared<AnimatorController>("Cage");
    c->AddParameter("Disable", AnimatorParameterType::Bool).AddParameter("Detach", AnimatorParameterType::Bool);
    c->AddState("On", 1).Frames({CritterSprite(engine, CageOn)});
    c->AddState("Dark", 1).Frames({CritterSprite(engine, CageDark)});
    c->AddState("Open", 1).Frames({CritterSprite(engine, CageOpen)});
    c->AddTransition("On", "Dark").When("Disable", AnimatorCondition::If);
    c->AddAnyStateTransition("Open").When("Detach", AnimatorCondition::If);
    return c;
}

// The creature on the cage object (with its sensor, speech and the trigger the machine
// search meets), the bars in front of it, and a health bubble kept hidden as the reward.
void MakeCritterCage(Object& root) {
    Engine& engine = root.GetEngine();
    AddSprite(root, Critters, CritterIdle, "Between");
    root.AddComponent<Animator>().SetController(CelebrateAnimation(engine, "Critter", CritterIdle, CritterCheer));
    AddBox(root, {1.75f, 1.75f}, {0, 0}, true);
    Object& bars = AddChild(root, "Cage", {0, 0, -0.1f});
    AddSprite(bars, Critters, CageOn, "Between").SetSortingOrder(1);
    bars.AddComponent<Animator>().SetController(CageAnimation(engine));
    bars.AddComponent<Flickers>();
    Object* reward = engine.Instantiate("Items/HealthBubble", {0, 1, 0}, 0, &root);
    if (reward) reward->SetActive(false);
    root.AddComponent<AISayThings>().thingsToSay = {{"Help! Over here!", 0}, {"Thank you!", 0}};
    auto& sensor = root.AddComponent<AIReact>();
    sensor.radius = 5;
    sensor.mode = AIReact::ModeEnum::Radial;
    auto& cage = root.AddComponent<CritterCage>();
    cage.Cage = bars;
    cage.CritterRocket = "Obstacles/CritterRocket";
    cage.Reward = reward;
    cage.CheerSound = SoundBank::Of(engine).Clip("critter_cheer");
    cage.TakeOffSound = SoundBank::Of(engine).Clip("rocket_takeoff");
}

}  // namespace

void RegisterMachineTemplates(Engine& engine) {
    engine.RegisterTemplate("Obstacles/Plug", [](Object& root) {
        MakePlug(root, PlugIn, PlugOut);
        ConfigurePlug(root.AddComponent<Plug>());
    });
    engine.RegisterTemplate("Obstacles/Fuse", [](Object& root) {
        MakePlug(root, FuseWhole, FuseWhole);
        auto& fuse = root.AddComponent<Fuse>();
        ConfigurePlug(fuse);
        fuse.Remains = "Obstacles/FuseRemains";
    });
    engine.RegisterTemplate("Obstacles/FuseRemains",
                            [](Object& root) { AddSprite(root, Power, FuseBroken).SetSortingLayerName("Between"); });

    for (auto [path, first] : {std::pair{"Environment/PowerCordStraight", int(Straight)},
                               std::pair{"Environment/PowerCordCorner", int(Corner)},
                               std::pair{"Environment/PowerCordBoth", int(Junction)}})
        engine.RegisterTemplate(path, [first](Object& root) { MakeCable(root, first); });

    RegisterPrompt(engine, "GUI/ButtonX", ButtonX);
    RegisterPrompt(engine, "GUI/ButtonTriangle", ButtonTriangle);

    engine.RegisterTemplate("Obstacles/SlidingDoor", MakeSlidingDoor);
    engine.RegisterTemplate("Obstacles/Zapper", MakeZapper);
    engine.RegisterTemplate("Obstacles/CritterCage", MakeCritterCage);
    engine.RegisterTemplate("Obstacles/CritterRocket", [](Object& root) {
        AddSprite(root, Critters, Rocket, "Between");
        root.AddComponent<Animator>().SetController(CelebrateAnimation(root.GetEngine(), "Rocket", Rocket, Rocket));
    });
}

}  // namespace game
