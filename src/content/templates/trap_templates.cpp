/*
 * Builds the machines and traps that hurt, along with the effects they leave behind. Registration
 * ties each template path to a maker, which receives an empty root object and adds layer, sprites,
 * boxes and animators before setting up the behaviour component that drives them. Parts refer to
 * one another in two ways: by direct pointer, as with the masher's jaws, or by the order in which
 * sprites and animators were added, so that order is part of the contract. Effects and projectiles
 * are named only by path, and each string must match a registered template exactly.
 */
#include "content/templates/trap_templates.h"

#include <memory>

#include "content/sounds/sound_bank.h"
#include "content/templates/template_parts.h"
#include "enemies/control/ai_react.h"
#include "game/audio/pitch_changer.h"
#include "level_objects/effects/auto_delete.h"
#include "level_objects/machines/laser.h"
#include "level_objects/machines/masher.h"
#include "level_objects/machines/turret.h"
#include "level_objects/traps/dissolve_block.h"
#include "level_objects/traps/drip.h"
#include "level_objects/traps/electro_coil.h"
#include "level_objects/traps/fall_on_sight.h"
#include "level_objects/traps/give_damage_to_player.h"
#include "platform/anim/animator.h"
#include "platform/core/layers.h"

namespace game {

using namespace platform;
using namespace template_parts;

namespace {

constexpr const char* Sheet = "traps";

// traps.art
enum Frame { Jaw = 0, JawDust = 1, Emitter = 2, EmitterOn = 3, Beam = 4, WideBeam = 5, BeamSplash = 6,
             BeamSmoke = 7, BeamFade = 8, TurretMount = 10, TurretBarrel = 11, TurretOff = 12, Coil = 16,
             CoilSpark = 17, Arc = 18, Stalactite = 20, RockDust = 21, WaterDrop = 24, WaterSplash = 25,
             LavaSplash = 26, LavaDrop = 27, Block = 28, BlockCracked = 29, BlockCrumbling = 30 };
constexpr int RestLight = Masher::RestLight;

SpritePtr Look(Engine& engine, int frame) { return SheetSprite(engine, Sheet, frame); }
SoundClip Sound(Engine& engine, const char* name) { return SoundBank::Of(engine).Clip(name); }

// A one-shot effect that removes itself once played.
void Effect(Engine& engine, const char* path, std::vector<int> frames, float length, const char* sorting) {
    // The frame list is copied into the factory, but the sorting name is kept as a bare pointer,
    // so callers must pass a string that outlives the template, such as a literal. The list must
    // not be empty, because its first frame becomes the starting sprite.
    engine.RegisterTemplate(path, [frames, length, sorting](Object& root) {
        Engine& e = root.GetEngine();
        AddSprite(root, Sheet, frames.front(), sorting);
        std::vector<SpritePtr> looks;
        for (int f : frames) looks.push_back(Look(e, f));
        // Each spawned effect gets a controller of its own, unlike RegisterEffect, which shares
        // one among all its objects.
        auto c = std::make_shared<AnimatorController>("Effect");
        c->AddState("Play", length).Frames(looks).Loop(false);
        root.AddComponent<Animator>().SetController(c);
        root.AddComponent<AutoDelete>();
    });
}

// One looping look.
void Animate(Object& o, std::vector<int> frames, float length) {
    // Adds only the animator; the callers give the object its sprite renderer first. For an object
    // whose animators are looked up by position, the moment of this call also decides its place.
    std::vector<SpritePtr> looks;
    for (int f : frames) looks.push_back(Look(o.GetEngine(), f));
    auto c = std::make_shared<AnimatorController>("Look");
    c->AddState("Play", length).Frames(looks);
    o.AddComponent<Animator>().SetController(c);
}

// Hurts enemies as well by default; the reference is returned so that a caller can change that, as
// the drip does, or keep hold of the component, as the masher does.
GiveDamageToPlayer& Harm(Object& o, int damage) {
    auto& harm = o.AddComponent<GiveDamageToPlayer>();
    harm.DamageToGive = damage;
    harm.HurtEnemies = true;
    return harm;
}

// The two jaws 3.5 units apart with a status light on each; each closes 1.75 units to meet
// the other at the centre. Turned, it works sideways; flipped upside down (a layout's
// diry=-1), its former bottom jaw alone hangs on top and slams down onto the cell's floor.
void MakeMasher(Object& root) {
    Engine& engine = root.GetEngine();
    root.SetLayer(Layers::Hazards);
    AddBox(root, {2, 2}, {0, 0}, true);  // what the power network's search finds
    auto& react = root.AddComponent<AIReact>();
    react.radius = 3;
    auto& masher = root.AddComponent<Masher>();
    masher.IsSwitchable = true;
    masher.MashSound = Sound(engine, "masher_mash");
    masher.OpenSound = Sound(engine, "masher_open");
    masher.SlamSound = Sound(engine, "masher_slam");
    masher.CollisionEffect = "FX/MasherDust";
    for (bool upper : {true, false}) {
        // The jaw's box is 1 high around y = 2.25, so its inner edge lies at 1.75; the lower jaw
        // mirrors this at -1.75. That is the 3.5 gap, and changing either the position or the box
        // height changes how far a jaw must travel to meet the other.
        Object& jaw = AddChild(root, upper ? "Top" : "Bottom", {0, upper ? 2.25f : -2.25f, 0}, Layers::Hazards);
        auto& look = AddSprite(jaw, Sheet, Jaw, "Between");
        // One sprite serves both jaws, mirrored for the lower one.
        look.FlipY = !upper;
        AddBox(jaw, {1.75f, 1}, {0, 0}, true);
        // The damage is copied from the masher as it stands now, so the masher must be added
        // before the jaws. A later change to its DamageToGive does not reach the jaws by itself;
        // the stored topDamage and bottomDamage pointers give access to them.
        auto& harm = Harm(jaw, masher.DamageToGive);
        Object& light = AddChild(jaw, "Light", {0, upper ? 0.15f : -0.15f, -0.01f});
        auto& lamp = AddSprite(light, "small_details", RestLight, "Between");
        lamp.SetSortingOrder(1);
        if (upper) {
            masher.top = &jaw;
            masher.topDamage = &harm;
            masher.TopLight = &lamp;
        } else {
            masher.bottom = &jaw;
            masher.bottomDamage = &harm;
            masher.BottomLight = &lamp;
        }
    }
}

// Idle, then charging and firing ("On").
AnimatorControllerPtr EmitterAnimation(Engine& engine) {
    // Two opposite transitions on the same flag make the look follow "On" in both directions.
    auto c = std::make_shared<AnimatorController>("Laser");
    c->AddParameter("On", AnimatorParameterType::Bool);
    c->AddParameter("Reacting", AnimatorParameterType::Bool);
    c->AddState("Idle", 1).Frames({Look(engine, Emitter)});
    c->AddState("On", 0.2f).Frames({Look(engine, EmitterOn), Look(engine, Emitter)});
    c->AddTransition("Idle", "On").When("On", AnimatorCondition::If);
    c->AddTransition("On", "Idle").When("On", AnimatorCondition::IfNot);
    return c;
}

// The emitter fires along its own down: a layout's rot=90 fires right, 180 up, 270 left.
// The beam, its splash and its smoke are the second to fourth animators, as the laser finds
// them; the beam's box hurts while it shows.
void MakeLaser(Object& root, bool sensor) {
    Engine& engine = root.GetEngine();
    root.SetLayer(Layers::Hazards);
    AddSprite(root, Sheet, Emitter, "Between").SetSortingOrder(1);
    // This must stay the first animator: root, beam, splash, smoke is the order the laser counts
    // on, so a new animated child belongs after the smoke.
    root.AddComponent<Animator>().SetController(EmitterAnimation(engine));
    AddBox(root, {1.5f, 1.5f}, {0, 0}, true);
    Object& beam = AddChild(root, "Beam", {0, -2, 0.01f}, Layers::Hazards);
    AddSprite(beam, Sheet, sensor ? WideBeam : Beam, "Between");
    Animate(beam, {sensor ? WideBeam : Beam}, 1);
    // With the beam centred at y = -2, the sensor's box spans -3 to -1 and the plain laser's -2.5
    // to -1.5. The sensor's is also twice as wide, 0.8 against 0.4.
    AddBox(beam, sensor ? Vec2{0.8f, 2} : Vec2{0.4f, 1}, {0, 0}, true);
    Harm(beam, 1);
    Object& splash = AddChild(root, "Splash", {0, -3, 0});
    AddSprite(splash, Sheet, BeamSplash, "Between");
    Animate(splash, {BeamSplash}, 1);
    Object& smoke = AddChild(root, "Smoke", {0, -3, 0});
    AddSprite(smoke, Sheet, BeamSmoke, "Between");
    Animate(smoke, {BeamSmoke}, 1);
    if (sensor) {
        auto& react = root.AddComponent<AIReact>();
        react.radius = 6;
    }
    root.AddComponent<PitchChanger>();
    auto& laser = root.AddComponent<Laser>();
    // The mask is a set of layer bits, not a layer number, hence the conversion through Bit.
    laser.WallMask = Layers::Bit(Layers::Platforms);
    laser.FadeEffect = "FX/LaserFade";
    laser.SoundEffect = Sound(engine, "laser_hum");
    laser.ChargeSoundEffect = Sound(engine, "laser_charge");
    laser.OffSoundEffect = Sound(engine, "laser_off");
    // A switch laser burns until its plug is pulled.
    laser.OnTimer = sensor;
}

// "Off" has no transition back to "On", so a turret that has gone dark keeps that look.
AnimatorControllerPtr TurretAnimation(Engine& engine) {
    auto c = std::make_shared<AnimatorController>("Turret");
    c->AddParameter("Shooting", AnimatorParameterType::Bool);
    c->AddParameter("Off", AnimatorParameterType::Bool);
    c->AddState("On", 1).Frames({Look(engine, TurretMount)});
    c->AddState("Off", 1).Frames({Look(engine, TurretOff)});
    c->AddTransition("On", "Off").When("Off", AnimatorCondition::If);
    return c;
}

// Hangs from the ceiling cell it is placed in; the barrel (the second sprite) turns.
void MakeTurret(Object& root) {
    Engine& engine = root.GetEngine();
    root.SetLayer(Layers::Hazards);
    // The mount has to be added before the barrel, since the barrel is found as the second sprite.
    // Sorting order 1 draws the mount over the barrel's root within their shared sorting layer.
    AddSprite(root, Sheet, TurretMount, "Between").SetSortingOrder(1);
    root.AddComponent<Animator>().SetController(TurretAnimation(engine));
    AddBox(root, {1.5f, 1.25f}, {0, 0.25f}, true);
    Object& barrel = AddChild(root, "Barrel", {0, -0.25f, 0.01f});
    AddSprite(barrel, Sheet, TurretBarrel, "Between");
    auto& react = root.AddComponent<AIReact>();
    react.radius = 9;
    auto& turret = root.AddComponent<Turret>();
    turret.TheProjectile = "Enemies/Shot";
    turret.SoundEffect = Sound(engine, "turret_shot");
    turret.WarnSoundEffect = Sound(engine, "turret_warn");
    turret.OffSoundEffect = Sound(engine, "turret_off");
}

// A solid coil on the platforms' layer, where its partner's scan finds it; the tip spark
// is its second sprite.
void MakeCoil(Object& root) {
    Engine& engine = root.GetEngine();
    root.SetLayer(Layers::Platforms);
    AddSprite(root, Sheet, Coil, "Between");
    // Not a trigger, so the coil blocks movement; at 2 units high it fills its cell from top to
    // bottom.
    AddBox(root, {1.25f, 2}, {0, 0}, false);
    Object& tip = AddChild(root, "Tip", {0, 0, -0.01f});
    AddSprite(tip, Sheet, CoilSpark, "VisibleParticles");
    auto& react = root.AddComponent<AIReact>();
    react.radius = 5;
    auto& coil = root.AddComponent<ElectroCoil>();
    coil.SoundEffect = Sound(engine, "coil_hum");
    coil.ChargeSoundEffect = Sound(engine, "coil_charge");
    coil.OffSoundEffect = Sound(engine, "coil_off");
}

void MakeArc(Object& root) {
    root.SetLayer(Layers::Hazards);
    AddSprite(root, Sheet, Arc, "VisibleParticles");
    // Flickers between frames 18 and 19; the second has no name in the enum, so the two must stay
    // adjacent on the sheet.
    Animate(root, {Arc, Arc + 1}, 0.1f);
    AddBox(root, {2, 0.75f}, {0, 0}, true);
    Harm(root, 1);
}

// Shakes when player one passes below, falls, and breaks on the floor.
void MakeStalactite(Object& root) {
    Engine& engine = root.GetEngine();
    root.SetLayer(Layers::Hazards);
    AddSprite(root, Sheet, Stalactite, "Between");
    // Spans y = -0.5 to 1, reaching the top of its 2-unit cell. As a trigger it is not stopped by
    // the floor; the trap is given FloorMask to tell what it lands on.
    AddBox(root, {1, 1.5f}, {0, 0.25f}, true);
    auto& body = root.AddComponent<Rigidbody2D>();
    body.GravityScale = 1;
    Harm(root, 1);
    root.AddComponent<PitchChanger>();
    auto& trap = root.AddComponent<FallOnSight>();
    trap.FloorMask = Layers::Bit(Layers::Platforms);
    trap.PlayerMask = Layers::Bit(Layers::Player);
    trap.ShakeSound = Sound(engine, "trap_shake");
    trap.ImpactSound = Sound(engine, "trap_impact");
    trap.ImpactFX = "FX/RockDust";
    trap.DieOnImpact = true;
    trap.ShakeBeforeFall = true;
    trap.distance = 10;
}

void MakeDrip(Object& root, bool hot) {
    root.SetLayer(Layers::Hazards);
    Object& look = AddChild(root, "Drop", {0, 0, 0});
    // The drop starts fully transparent through its material colour, so it stays unseen until
    // something raises the alpha.
    AddSprite(look, Sheet, hot ? LavaDrop : WaterDrop, "Between").SetMaterialColor({1, 1, 1, 0});
    AddBox(root, {0.4f, 0.5f}, {0, -0.1f}, true);
    root.AddComponent<Rigidbody2D>();
    // Overrides Harm's default: a drip hurts players but not enemies.
    Harm(root, 1).HurtEnemies = false;
    root.AddComponent<Drip>().Hot = hot;
}

AnimatorControllerPtr BlockAnimation(Engine& engine) {
    auto c = std::make_shared<AnimatorController>("DissolveBlock");
    c->AddParameter("Started", AnimatorParameterType::Bool);
    c->AddState("Solid", 1).Frames({Look(engine, Block)});
    // The length comes from the block's own constant, so animation and behaviour keep the same
    // timing. Without Loop(false) the block would go back to its cracked look after crumbling.
    c->AddState("Crumbling", DissolveBlock::GoneTime)
        .Frames({Look(engine, BlockCracked), Look(engine, BlockCrumbling)})
        .Loop(false);
    c->AddTransition("Solid", "Crumbling").When("Started", AnimatorCondition::If);
    return c;
}

void MakeDissolveBlock(Object& root) {
    Engine& engine = root.GetEngine();
    root.SetLayer(Layers::Platforms);
    AddSprite(root, Sheet, Block);
    root.AddComponent<Animator>().SetController(BlockAnimation(engine));
    // Solid and exactly one cell in size, so neighbouring blocks join without a gap.
    AddBox(root, {2, 2}, {0, 0}, false);
    auto& block = root.AddComponent<DissolveBlock>();
    block.TriggerSfx = Sound(engine, "block_crumble");
    block.ExplodeSfx = Sound(engine, "block_break");
}

}  // namespace

void RegisterTrapTemplates(Engine& engine) {
    engine.RegisterTemplate("Obstacles/Masher", MakeMasher);
    // A template's factory takes only the root object, so the lambdas here and for the drips fix
    // the variant flag.
    engine.RegisterTemplate("Obstacles/Laser", [](Object& root) { MakeLaser(root, false); });
    engine.RegisterTemplate("Obstacles/SensorLaser", [](Object& root) { MakeLaser(root, true); });
    engine.RegisterTemplate("Obstacles/Turret", MakeTurret);
    engine.RegisterTemplate("Obstacles/ElectroCoil", MakeCoil);
    // The path comes from the coil's own constant, as the splash paths below come from Drip, so
    // registered name and spawned name cannot drift apart.
    engine.RegisterTemplate(ElectroCoil::ArcTemplate, MakeArc);
    engine.RegisterTemplate("Obstacles/Stalactite", MakeStalactite);
    engine.RegisterTemplate("Obstacles/Drip", [](Object& root) { MakeDrip(root, false); });
    engine.RegisterTemplate("Obstacles/LavaDrip", [](Object& root) { MakeDrip(root, true); });
    engine.RegisterTemplate("Obstacles/DissolveBlock", MakeDissolveBlock);

    Effect(engine, "FX/MasherDust", {JawDust}, 0.5f, "VisibleParticles");
    Effect(engine, "FX/LaserFade", {BeamFade}, 0.333f, "Between");
    Effect(engine, "FX/RockDust", {RockDust}, 0.5f, "VisibleParticles");
    Effect(engine, Drip::WaterSplash, {WaterSplash}, Drip::SplashTime, "Between");
    Effect(engine, Drip::LavaSplash, {LavaSplash}, Drip::SplashTime, "Between");
}

}  // namespace game
