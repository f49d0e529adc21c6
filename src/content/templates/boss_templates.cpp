/*
 * Registers the templates of three bosses and of the props in their arenas. Each builder gets an
 * Object and adds its sprite, boxes, components, sounds and tuning values; how a boss fights is
 * left to those components. Guard and king get their look from BossAnimator, which turns a
 * priority list of flags into animator transitions, while the wasp builds a two-layer controller
 * by hand. Shots, effects and partner bosses are named by string, so those names must match the
 * registered templates.
 */
#include "content/templates/boss_templates.h"

#include "content/templates/boss_template_parts.h"

#include <memory>
#include <string>

#include "content/sounds/sound_bank.h"
#include "content/templates/template_parts.h"
#include "enemies/ai/ai_shoot_on_sight.h"
#include "enemies/ai/ai_simple_walk.h"
#include "enemies/bosses/boss_guard.h"
#include "enemies/bosses/boss_king.h"
#include "enemies/bosses/boss_wall.h"
#include "enemies/bosses/boss_wasp.h"
#include "enemies/bosses/wall_opener.h"
#include "enemies/control/ai_react.h"
#include "enemies/control/enemy_controller.h"
#include "enemies/control/flickers.h"
#include "enemies/control/health.h"
#include "game/chat/ai_say_things.h"
#include "level_objects/traps/energy_spike.h"
#include "level_objects/traps/give_damage_to_player.h"
#include "level_objects/traps/popup_spike.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_sheet.h"
#include "platform/render/sprite_trail.h"

namespace game {

using namespace platform;
using namespace template_parts;
using namespace boss_template_parts;

namespace {

constexpr const char* PropSheet = "boss_props";
// These values go to the sheet as frame indexes, so they must follow the order of its pictures.
enum PropFrame { WallFrame = 0, PopupSpikeFrame = 1, EnergySpikeIdleFrame = 2, EnergySpikePopFrame = 3, BeamStartFrame = 4,
                 BeamMiddleFrame = 5, BeamEndFrame = 6 };
constexpr const char* BossSheet = "bosses";
// Frame indexes again, with gaps between the bosses: the guard uses 0 to 4, the king 8 to 10 and
// the wasp 16 and 17.
enum BossFrame { GuardStand = 0, GuardAttack = 1, GuardStabUp = 2, GuardCharge = 3, GuardDazed = 4, KingStand = 8,
                 KingShield = 9, KingDash = 10, WaspLeg0 = 16, WaspLeg1 = 17 };
constexpr const char* EnemyShot = "Enemies/Shot";
// Shared by the guard's landing, the king's discharge and the smoke at a boss's death, so a change
// here shows in all three.
constexpr const char* DustEffect = "FX/EnemySmoke";

// A name the sound text does not define gives a null clip and no error, so check the spelling
// against that text.
AudioClipPtr Sound(Object& o, const char* name) { return SoundBank::Of(o.GetEngine()).Clip(name); }

// An energy spike shows "Idle" until its bool "Pop" is set.
AnimatorControllerPtr EnergySpikeAnimation(Engine& engine) {
    auto c = std::make_shared<AnimatorController>("EnergySpike");
    c->AddParameter("Pop", AnimatorParameterType::Bool);
    c->AddState("Idle", 1).Frames({SheetSprite(engine, PropSheet, EnergySpikeIdleFrame)});
    c->AddState("Pop", 0.375f).Frames({SheetSprite(engine, PropSheet, EnergySpikePopFrame)});
    // The first two arguments are states and the one in When is the parameter, although both are
    // called "Pop". The pair of opposite conditions lets the look follow the bool both ways.
    c->AddTransition("Idle", "Pop").When("Pop", AnimatorCondition::If);
    c->AddTransition("Pop", "Idle").When("Pop", AnimatorCondition::IfNot);
    return c;
}

// The builders capture nothing and reach the engine through the object they are given. Sounds are
// looked up when a builder runs.
void RegisterArenaProps(Engine& engine) {
    // A wall block of an arena, open (passable and invisible) until a boss closes it.
    engine.RegisterTemplate("Obstacles/BossWall", [](Object& root) {
        root.SetLayer(Layers::Foreground);
        AddSprite(root, PropSheet, WallFrame);
        AddBox(root, {2, 2}, {0, 0}, false);
        root.AddComponent<Flickers>();
        auto& wall = root.AddComponent<BossWall>();
        wall.ActivateSfx = Sound(root, "wall_close");
        wall.DeactivateSfx = Sound(root, "wall_open");
    });
    // Opens the arena walls around it when a player walks in (a cell wide, a screen tall).
    engine.RegisterTemplate("Obstacles/WallOpener", [](Object& root) {
        // 12 tall and centred 4 up, the box reaches from 2 below the object to 10 above it.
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
        // Each spike gets a controller of its own, built here and not shared between spikes.
        root.AddComponent<Animator>().SetController(EnergySpikeAnimation(root.GetEngine()));
        AddBox(root, {1.5f, 1.5f}, {0, 0}, true);
        root.AddComponent<GiveDamageToPlayer>().DamageToGive = 1;
        root.AddComponent<EnergySpike>().PopSfx = Sound(root, "spike_pop");
    });
}


// --- the bosses ---------------------------------------------------------------------------------

// The spear guard: a body box, then the upward and the forward spear (both off until it
// stabs). It hangs above its arena without gravity until it drops.
void MakeGuard(Object& root) {
    Engine& engine = root.GetEngine();
    SoundBank& sounds = SoundBank::Of(engine);
    BossBody(root, BossSheet, GuardStand);
    // The order is the priority. With "Charging" and "Attack" both set the charge frame shows,
    // because the Attack state also needs Dying, Vulnerable, Charging and PlayerOverhead to be
    // clear. Bools without a state, such as "Taunting", do not change the look.
    root.AddComponent<Animator>().SetController(BossAnimator(
        engine, "BossGuard",
        {"Reacting", "Grounded", "Dying", "Dead", "Attack", "Hurt", "Deflect", "PlayerOverhead", "Pause", "Taunting",
         "Charging", "Vulnerable"},
        {{"Dying", GuardDazed, "Dying"}, {"Dazed", GuardDazed, "Vulnerable"}, {"Charge", GuardCharge, "Charging"},
         {"StabUp", GuardStabUp, "PlayerOverhead"}, {"Attack", GuardAttack, "Attack"}, {"Stand", GuardStand, nullptr}}));
    AddBox(root, {1.6f, 2.6f}, {0.1f, -0.55f}, true);
    AddBox(root, {1.2f, 1.4f}, {0, 1.4f}, true).SetEnabled(false);
    // Meets the body box edge to edge: 1.6 wide around -1.5 it ends at -0.7, where the body, 1.6
    // wide around 0.1, begins. Move one and the other has to follow. It lies on the left, the way
    // the guard first walks.
    AddBox(root, {1.6f, 0.5f}, {-1.5f, -0.75f}, true).SetEnabled(false);
    AddBossController(root, 0);
    auto& walk = root.AddComponent<AISimpleWalk>();
    walk.Speed = 4;
    walk.GoesRightInitially = false;
    walk.maskLayer = Layers::Bit(Layers::Platforms);
    auto& health = AddBossHealth(root, 20, 1.5f);
    // Set through the reference AddBossHealth returns, as only the guard departs from the shared
    // settings here.
    health.flickerCount = 6;
    auto& react = root.AddComponent<AIReact>();
    react.radius = 14;
    react.ReactSfx = sounds.Clip("boss_taunt");
    root.AddComponent<GiveDamageToPlayer>().DamageToGive = 1;
    AddLines(root, {"Who dares enter my hall?", "Enough of this!", "Your gems will do nicely.",
                    "Now taste my spear!"});
    root.AddComponent<SpriteTrail>();
    auto& guard = root.AddComponent<BossGuard>();
    guard.SpeakSfx = sounds.Clip("boss_speak");
    guard.LandSfx = sounds.Clip("boss_land");
    guard.TauntSfx = sounds.Clip("boss_taunt");
    guard.AttackSfx = sounds.Clip("boss_attack");
    guard.ChargeAttackSfx = sounds.Clip("boss_charge");
    guard.ChargeErrorSfx = sounds.Clip("boss_charge_error");
    guard.LandEffect = DustEffect;
}

// One piece of the king's beam: a child off until the beam fires, hurting on contact.
Object& BeamPiece(Object& root, const char* name, int frame, Vec3 at) {
    // The piece gets the Hazards layer of its own, apart from the "Enemies" layer BossBody gives
    // the king.
    Object& piece = AddChild(root, name, at, Layers::Hazards);
    AddSprite(piece, PropSheet, frame, "VisibleParticles");
    AddBox(piece, {2, 0.8f}, {0, 0}, true);
    // DamageToGive is not set here, so the component's own default applies, unlike the bosses'
    // bodies, which set 1.
    piece.AddComponent<GiveDamageToPlayer>();
    return piece;
}

// The king: one box on "Enemies", a bazooka, a shield and a beam of three pieces.
void MakeKing(Object& root) {
    Engine& engine = root.GetEngine();
    SoundBank& sounds = SoundBank::Of(engine);
    BossBody(root, BossSheet, KingStand);
    // "StandUp" shows the same frame as the fallback, yet its place in the list matters: while it
    // is set, the shield frame of "Deflect" and "Hurt" stays hidden. "DashUp" comes before them
    // all.
    root.AddComponent<Animator>().SetController(BossAnimator(
        engine, "BossKing", {"Reacting", "Grounded", "Dying", "Dead", "Hurt", "Deflect", "Shooting", "DashUp", "StandUp"},
        {{"Dash", KingDash, "DashUp"}, {"Beam", KingStand, "StandUp"}, {"Deflect", KingShield, "Deflect"},
         {"Shield", KingShield, "Hurt"}, {"Stand", KingStand, nullptr}}));
    AddBox(root, {1.8f, 2.2f}, {0.1f, -0.8f}, true);
    AddBossController(root, -30);
    // Only the direction is set; speed and mask keep the component's defaults, which the guard
    // overrides.
    root.AddComponent<AISimpleWalk>().GoesRightInitially = false;
    auto& shooter = root.AddComponent<AIShootOnSight>();
    shooter.Projectile = EnemyShot;
    shooter.AimAngle = 180;  // along the way it faces
    shooter.YOffset = -0.5f;
    shooter.ShootDistance = 18;
    shooter.FireRate = 1.2f;
    shooter.FireDelay = 0.3f;
    shooter.SoundEffect = sounds.Clip("enemy_shoot");
    AddBossHealth(root, 20, 1);
    root.AddComponent<GiveDamageToPlayer>().DamageToGive = 1;
    root.AddComponent<SpriteTrail>();
    auto& king = root.AddComponent<BossKing>();
    king.SpeakSfx = sounds.Clip("boss_speak");
    king.BeamSound = sounds.Clip("boss_beam");
    king.DashSound = sounds.Clip("boss_dash");
    king.LandSound = sounds.Clip("boss_land");
    king.DeadSound = sounds.Clip("boss_dead");
    // King and wasp refer to each other by template name, not by object, so neither has to exist
    // while the other is built. Renaming a registration means changing the string here or in
    // MakeWasp too.
    king.Wasp = "Enemies/BossWasp";
    king.DischargeEffect = DustEffect;
    // The pieces are 2 wide and their centres 2 apart, so they join without a gap from -1 to -7 on
    // the king's left. Changing the width in BeamPiece means moving these positions as well.
    king.Beam = BeamPiece(root, "Beam", BeamStartFrame, {-2, -1, -0.1f});
    king.Beam2 = BeamPiece(root, "Beam2", BeamMiddleFrame, {-4, -1, -0.1f});
    king.BeamEnd = BeamPiece(root, "BeamEnd", BeamEndFrame, {-6, -1, -0.1f});
}

// The wasp: a look per leg on animator layers 0 and 1, a sting that fires straight down,
// and the three markers of its sweep.
void MakeWasp(Object& root) {
    Engine& engine = root.GetEngine();
    SoundBank& sounds = SoundBank::Of(engine);
    BossBody(root, BossSheet, WaspLeg0);
    // Built by hand because BossAnimator puts its states on one layer and shows one at a time,
    // whereas the legs need a layer each. The "Speed" and "SpeedY" floats that BossAnimator
    // declares are absent here.
    auto c = std::make_shared<AnimatorController>("BossWasp");
    for (const char* b : {"Reacting", "Hurt", "Deflect", "Dying", "Dead", "Shooting"})
        c->AddParameter(b, AnimatorParameterType::Bool);
    c->AddState("Leg0", 1).Frames({SheetSprite(engine, BossSheet, WaspLeg0)});
    // AddLayer returns the index that AddState needs; without it Leg1 would not land on the second
    // layer.
    const int second = c->AddLayer("Leg1", 0);
    c->AddState("Leg1", 1, second).Frames({SheetSprite(engine, BossSheet, WaspLeg1)});
    root.AddComponent<Animator>().SetController(c);
    AddBox(root, {2.2f, 1.6f}, {0.1f, 0}, true);
    // The wasp skips AddBossController, so it has the kinematic body but no EnemyController, and
    // with it no platform masks or gravity setting.
    root.AddComponent<Rigidbody2D>().Type = BodyType::Kinematic;
    auto& react = root.AddComponent<AIReact>();
    react.radius = 20;
    react.ReactSfx = sounds.Clip("boss_speak");
    auto& shooter = root.AddComponent<AIShootOnSight>();
    shooter.Projectile = EnemyShot;
    shooter.AimAngle = 90;  // straight down
    shooter.ShootDistance = 12;
    shooter.Burst = 3;
    shooter.FireRate = 1.2f;
    shooter.FireDelay = 0.2f;
    shooter.SoundEffect = sounds.Clip("enemy_shoot");
    AddBossHealth(root, 6, 3);
    root.AddComponent<GiveDamageToPlayer>().DamageToGive = 1;
    AddLines(root, {"Bzzz! Those gems are mine!"});
    auto& wasp = root.AddComponent<BossWasp>();
    wasp.SpeakSfx = sounds.Clip("boss_speak");
    wasp.King = "Enemies/BossKing";
    // The three markers are all created at the same default position; this builder does not spread
    // them out.
    wasp.Left = AddChild(root, "Left", {});
    wasp.Right = AddChild(root, "Right", {});
    wasp.Center = AddChild(root, "Center", {});
}

}  // namespace

namespace boss_template_parts {

// Returns the renderer for further tuning; the bosses here use it as it comes.
SpriteRenderer& BossBody(Object& root, const char* sheet, int frame) {
    root.SetTag("Boss");
    root.SetLayer(Layers::Enemies);
    return AddSprite(root, sheet, frame, "Characters");
}

// states must hold at least one entry, because its last one is made the default, and that entry
// should have a null flag. Each flag used in states should also be in bools, since only those and
// the two speeds are declared.
AnimatorControllerPtr BossAnimator(Engine& engine, const char* name, std::initializer_list<const char*> bools,
                                   std::initializer_list<LookState> states, const char* sheet) {
    auto c = std::make_shared<AnimatorController>(name);
    for (const char* b : bools) c->AddParameter(b, AnimatorParameterType::Bool);
    c->AddParameter("Speed", AnimatorParameterType::Float).AddParameter("SpeedY", AnimatorParameterType::Float);
    std::vector<const char*> earlier;
    for (const LookState& s : states) {
        c->AddState(s.name, 1).Frames({SheetSprite(engine, sheet, s.frame)});
        // Transitions start from any state, so a look can change directly to any other without a
        // link for each pair.
        AnimatorTransition& t = c->AddAnyStateTransition(s.name);
        if (s.flag) t.When(s.flag, AnimatorCondition::If);
        for (const char* e : earlier) t.When(e, AnimatorCondition::IfNot);
        // Added only after this state's own conditions are written; earlier, the state would need
        // its flag both set and clear and could not be entered.
        if (s.flag) earlier.push_back(s.flag);
    }
    // The fallback state is entered first: it is the default once it is set so.
    c->SetDefaultState(std::data(states)[states.size() - 1].name);
    return c;
}

// Holds what the bosses have in common; the callers choose only health and delay: 20 and 1.5 for
// the guard, 20 and 1 for the king, 6 and 3 for the wasp.
Health& AddBossHealth(Object& root, int health, float destroyDelay) {
    SoundBank& sounds = SoundBank::Of(root.GetEngine());
    auto& h = root.AddComponent<Health>();
    h.InitialHealth = health;
    h.DestroyDelay = destroyDelay;
    h.popResult = Health::PopEnum::Gems;
    h.HurtEffect = "FX/EnemyHurt";
    h.DestroySmokeAnimation = DustEffect;
    h.ShakeIntensity = 0.5f;
    h.ReallyHurtSfx = sounds.Clip("enemy_really_hurt");
    h.HurtSfx = sounds.Clip("enemy_hurt");
    h.DeflectSfx = sounds.Clip("enemy_deflect");
    h.DestroySfx = sounds.Clip("boss_dead");
    return h;
}

// Gravity is signed: the king passes -30 to be pulled down and the guard 0 to stay hanging. The
// body is kinematic, so this value in the controller, not the physics engine's gravity, is what
// counts.
EnemyController& AddBossController(Object& root, float gravity) {
    root.AddComponent<Rigidbody2D>().Type = BodyType::Kinematic;
    auto& controller = root.AddComponent<EnemyController>();
    controller.PlatformMask = Layers::Bit(Layers::Platforms);
    controller.EdgeColliderPlatformMask = Layers::Bit(Layers::OneWayPlatforms);
    controller.NumberOfHorizontalRays = 4;
    controller.NumberOfVerticalRays = 4;
    controller.DefaultParameters.Gravity = gravity;
    controller.DefaultParameters.MaxVelocity = {20, 30};
    return controller;
}

// Lines are stored in the order given, so reordering a caller's list changes the index of each
// line.
AISayThings& AddLines(Object& root, std::initializer_list<const char*> lines) {
    auto& say = root.AddComponent<AISayThings>();
    for (const char* line : lines) say.thingsToSay.push_back({line, 0});
    return say;
}

}  // namespace boss_template_parts

// Has to run before anything is created under these names, including the king's and wasp's
// references to each other.
void RegisterBossTemplates(Engine& engine) {
    RegisterArenaProps(engine);
    engine.RegisterTemplate("Enemies/BossGuard", MakeGuard);
    engine.RegisterTemplate("Enemies/BossKing", MakeKing);
    engine.RegisterTemplate("Enemies/BossWasp", MakeWasp);
}

}  // namespace game
