#include "content/templates/drill_drone_templates.h"

#include "content/sounds/sound_bank.h"
#include "content/templates/boss_template_parts.h"
#include "content/templates/template_parts.h"
#include "enemies/bosses/boss_drill.h"
#include "enemies/bosses/boss_drone.h"
#include "enemies/control/ai_react.h"
#include "enemies/control/enemy_controller.h"
#include "enemies/control/health.h"
#include "level_objects/machines/turret.h"
#include "level_objects/traps/give_damage_to_player.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_trail.h"

namespace game {

using namespace platform;
using namespace template_parts;
using namespace boss_template_parts;

namespace {

constexpr const char* Sheet = "boss_drill_drone";
enum Frame { DrillBody = 0, DrillBroken = 1, DrillBase = 2, WeakPointGlow = 3, WeakPointCracked = 4, DroneFly = 8,
             DroneRam = 9, DroneHurt = 10, DroneDying = 11, DroneBarrel = 12 };
constexpr float SocketDistance = 1.375f;  // from the base's centre to each weak point

// --- the drill ----------------------------------------------------------------------------------

// A weak point on the base: its own look, box, Health and touch, so that its death leaves the
// drill's own colliders, animator and touch alone.
Health& AddWeakPoint(Object& base, const char* name, Vec2 at) {
    Engine& engine = base.GetEngine();
    SoundBank& sounds = SoundBank::Of(engine);
    Object& point = AddChild(base, name, {at, -0.02f}, Layers::Enemies);
    AddSprite(point, Sheet, WeakPointGlow, "Characters").SetSortingOrder(2);
    point.AddComponent<Animator>().SetController(
        BossAnimator(engine, "DrillWeakPoint", {"Hurt", "Dying", "Dead"},
                     {{"Cracked", WeakPointCracked, "Dying"}, {"Glow", WeakPointGlow, nullptr}}, Sheet));
    AddBox(point, {1.25f, 1.25f}, {0, 0}, true);
    auto& health = point.AddComponent<Health>();
    health.InitialHealth = 4;
    health.DestroyDelay = 0.3f;
    health.popResult = Health::PopEnum::None;
    health.ClearsParentColliders = false;
    health.flickerCount = 6;
    health.HurtEffect = "FX/EnemyHurt";
    health.ShakeIntensity = 0.5f;
    health.ReallyHurtSfx = sounds.Clip("enemy_really_hurt");
    health.HurtSfx = sounds.Clip("enemy_hurt");
    health.DestroySfx = sounds.Clip("drill_weak_point_break");
    point.AddComponent<GiveDamageToPlayer>().DamageToGive = 1;
    return health;
}

// The drill: its origin is the centre of the base; the body and its box hang 2 to 6 units
// below it, so it stands at y -20 on the arena floor at y -26. It deflects every hit itself.
void MakeDrill(Object& root) {
    Engine& engine = root.GetEngine();
    SoundBank& sounds = SoundBank::Of(engine);
    BossBody(root, Sheet, DrillBody);
    root.AddComponent<Animator>().SetController(
        BossAnimator(engine, "BossDrill", {"Reacting", "Hurt", "Deflect", "Dying", "Dead"},
                     {{"Broken", DrillBroken, "Dying"}, {"Hop", DrillBody, nullptr}}, Sheet));
    AddBox(root, {3, 4}, BossDrill::StandingOffset, true);
    AddBossController(root, -30);
    auto& health = AddBossHealth(root, 1, BossDrill::DeathDelay + 1);
    health.MinDamageThreshold = 100;
    auto& react = root.AddComponent<AIReact>();
    react.radius = 10;
    react.ReactSfx = sounds.Clip("drill_start");
    root.AddComponent<GiveDamageToPlayer>().DamageToGive = 1;
    AddLines(root, {"Sweet! Fresh gems for my candy press!"});
    auto& drill = root.AddComponent<BossDrill>();
    drill.SpeakSfx = sounds.Clip("boss_speak");
    drill.LandSfx = sounds.Clip("drill_land");
    drill.RotateSfx = sounds.Clip("drill_rotate");
    drill.CollisionEffect = "FX/EnemySmoke";
    drill.RotatonSpeed = -90;

    Object& base = AddChild(root, "Base", {0, 0, -0.01f}, Layers::Enemies);
    AddSprite(base, Sheet, DrillBase, "Characters").SetSortingOrder(1);
    drill.Base = base;
    drill.Top = AddWeakPoint(base, "Top", {0, SocketDistance});
    drill.Left = AddWeakPoint(base, "Left", {-SocketDistance, 0});
    drill.Right = AddWeakPoint(base, "Right", {SocketDistance, 0});
    drill.Bottom = AddWeakPoint(base, "Bottom", {0, -SocketDistance});
}

// --- the drone ----------------------------------------------------------------------------------

// The drone: hull box, a trail for its ramming runs and the turret it fires through, whose
// barrel is its second sprite. It waits high above its arena for the player below.
void MakeDrone(Object& root) {
    Engine& engine = root.GetEngine();
    SoundBank& sounds = SoundBank::Of(engine);
    BossBody(root, Sheet, DroneFly);
    root.AddComponent<Animator>().SetController(BossAnimator(
        engine, "BossDrone", {"Reacting", "Hurt", "Deflect", "Dying", "Dead", "Attack", "Shooting"},
        {{"Dying", DroneDying, "Dying"}, {"Ram", DroneRam, "Attack"}, {"Hurt", DroneHurt, "Hurt"},
         {"Fly", DroneFly, nullptr}},
        Sheet));
    AddBox(root, {2.75f, 2}, {0, 0.25f}, true);  // hull and rotors
    root.AddComponent<Rigidbody2D>().Type = BodyType::Kinematic;
    AddBossHealth(root, 10, BossDrone::DeathDelay + 1);
    auto& react = root.AddComponent<AIReact>();
    react.radius = 19;
    react.ReactSfx = sounds.Clip("drone_alarm");
    root.AddComponent<GiveDamageToPlayer>().DamageToGive = 1;
    auto& trail = root.AddComponent<SpriteTrail>();
    trail.Length = 5;

    Object& barrel = AddChild(root, "Barrel", {0, -0.9f, 0.01f});
    auto& barrelSprite = AddSprite(barrel, Sheet, DroneBarrel, "Characters");
    auto& turret = root.AddComponent<Turret>();
    turret.TheProjectile = "Enemies/Shot";
    turret.WeaponAttachment = barrelSprite;
    turret.FireDelay = 0.5f;
    turret.BurstDelay = 1.5f;
    turret.SoundEffect = sounds.Clip("turret_shot");
    turret.WarnSoundEffect = sounds.Clip("turret_warn");
    turret.OffSoundEffect = sounds.Clip("turret_off");

    auto& drone = root.AddComponent<BossDrone>();
    drone.maskLayer = Layers::Bit(Layers::Platforms);
}

}  // namespace

void RegisterDrillDroneTemplates(Engine& engine) {
    engine.RegisterTemplate("Enemies/BossDrill", MakeDrill);
    engine.RegisterTemplate("Enemies/BossDrone", MakeDrone);
}

}  // namespace game
