#include "content/templates/crawler_beetle_templates.h"

#include <memory>
#include <string>

#include "content/sounds/sound_bank.h"
#include "content/templates/boss_template_parts.h"
#include "content/templates/template_parts.h"
#include "enemies/ai/ai_shoot_on_sight.h"
#include "enemies/bosses/boss_beetle.h"
#include "enemies/bosses/boss_crawler.h"
#include "enemies/bosses/boss_pillar.h"
#include "enemies/control/ai_react.h"
#include "enemies/control/enemy_controller.h"
#include "enemies/control/health.h"
#include "game/level/picker_offset.h"
#include "level_objects/traps/give_damage_to_player.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "player/simple_projectile.h"

namespace game {

using namespace platform;
using namespace template_parts;
using namespace boss_template_parts;

namespace {

constexpr const char* Sheet = "boss_crawler_beetle";
enum Frame {
    CrawlerCrawl = 0, CrawlerAim = 1, CrawlerFire = 2, CrawlerHurt = 3, CrawlerClaw = 4, CrawlerClawShooting = 5,
    LaserBeam = 6, LaserSplash = 7, CrawlerShell = 8, BeetleStand = 10, BeetleShoot = 11, BeetleTurn = 12,
    BeetleHurt = 13, BeetleDying = 14, BeetleMouthSplash = 15, PillarTop = 16, PillarShaft = 17, BeetleShell = 18,
};
constexpr const char* CrawlerShot = "Enemies/CrawlerShot";
constexpr const char* BeetleShot = "Enemies/BeetleShot";
constexpr const char* MouthSplash = "FX/BeetleMouthSplash";

// A shot that hurts player one on contact and stops at the arena's walls.
void MakeShot(Object& root, int frame, const char* hitSound) {
    root.SetLayer(Layers::Projectiles);
    AddSprite(root, Sheet, frame, "Foreground");
    AddBox(root, {0.7f, 0.7f}, {}, true);
    root.AddComponent<Rigidbody2D>().Type = BodyType::Kinematic;
    auto& shot = root.AddComponent<SimpleProjectile>();
    shot.Speed = 4;
    shot.Damage = 1;
    shot.TimeToLive = 2;
    shot.CollisionMask = Layers::Bit(Layers::Platforms) | Layers::Bit(Layers::Player);
    shot.DestroyedEffect = "FX/ShotHit";
    shot.DestroyedSfx = SoundBank::Of(root.GetEngine()).Clip(hitSound);
}

// A hit box of the crawler's laser: hurts while it is on.
void LaserBox(Object& beam, Vec2 offset) {
    AddBox(beam, {0.6f, 6}, offset, true).SetEnabled(false);
}

// The crawler, drawn standing with its feet down and its claw up: placed on a wall it is
// turned a quarter, on the ceiling half a turn, so its claw always points into the arena.
// Its parts in the order it finds them: its own sprite, animator and body box; the claw (the
// second sprite and animator); the laser beam (the third sprite, the second and third box)
// and the splash where the beam meets the floor (the fourth sprite).
void MakeCrawler(Object& root) {
    Engine& engine = root.GetEngine();
    SoundBank& sounds = SoundBank::Of(engine);
    BossBody(root, Sheet, CrawlerCrawl);
    root.AddComponent<Animator>().SetController(
        BossAnimator(engine, "BossCrawler", {"Reacting", "Hurt", "Dying", "Dead", "Aiming", "Firing"},
                     {{"Dying", CrawlerHurt, "Dying"}, {"Hurt", CrawlerHurt, "Hurt"}, {"Fire", CrawlerFire, "Firing"},
                     {"Aim", CrawlerAim, "Aiming"}, {"Crawl", CrawlerCrawl, nullptr}},
                     Sheet));
    AddBox(root, {3.6f, 2.8f}, {0, 0.2f}, true);
    // Layout cells sit on odd coordinates; the crawler hangs on the arena's even ones.
    root.AddComponent<PickerOffset>().Offset = {1, -1, 0};
    AddBossHealth(root, 24, 2).flickerCount = 6;
    auto& react = root.AddComponent<AIReact>();
    react.radius = 18;
    react.ReactSfx = sounds.Clip("crawler_wake");
    root.AddComponent<GiveDamageToPlayer>().DamageToGive = 1;

    Object& claw = AddChild(root, "Claw", {0, 1.8f, -0.05f});
    AddSprite(claw, Sheet, CrawlerClaw, "Characters");
    claw.AddComponent<Animator>().SetController(
        BossAnimator(engine, "CrawlerClaw", {"Shooting"},
                     {{"Shooting", CrawlerClawShooting, "Shooting"}, {"Idle", CrawlerClaw, nullptr}}, Sheet));

    Object& beam = AddChild(root, "Laser", {0, 5, 0.05f}, Layers::Hazards);
    AddSprite(beam, Sheet, LaserBeam, "VisibleParticles").SetEnabled(false);
    LaserBox(beam, {-0.3f, 0});
    LaserBox(beam, {0.3f, 0});
    beam.AddComponent<GiveDamageToPlayer>().DamageToGive = 1;
    Object& splash = AddChild(root, "LaserSplash", {0, 7.6f, 0.05f});
    AddSprite(splash, Sheet, LaserSplash, "VisibleParticles").SetEnabled(false);

    auto& crawler = root.AddComponent<BossCrawler>();
    crawler.SpeakSfx = sounds.Clip("boss_speak");
    crawler.Projectile = CrawlerShot;
    crawler.AimFx = sounds.Clip("crawler_aim");
    crawler.ShootFx = sounds.Clip("crawler_shoot");
    crawler.LaserFx = sounds.Clip("crawler_laser");
    crawler.StartFx = sounds.Clip("crawler_start");
    crawler.StopFx = sounds.Clip("crawler_stop");
    crawler.MoveFx = sounds.Clip("crawler_move");
}

// A pillar of the beetle's arena: a solid column two units wide and ten tall, its origin in
// its middle, drawn as a capital over its upper shaft and more shaft below.
void MakePillar(Object& root) {
    root.SetLayer(Layers::Platforms);
    AddBox(root, {2, 10}, {0, 0}, false);
    AddSprite(AddChild(root, "Capital", {0, 2, 0}), Sheet, PillarTop, "Between");
    Object& shaft = AddChild(root, "Shaft", {0, -3, 0});
    AddSprite(shaft, Sheet, PillarShaft, "Between");
    shaft.GetTransform().SetLocalScale({1, 4.0f / 6, 1});
    root.AddComponent<BossPillar>().RiseFallSfx = SoundBank::Of(root.GetEngine()).Clip("pillar_move");
}

// The beetle: a body box its controller stands on, a shooter that fires along the way it
// faces (the level builder mirrors every shooter's sprite, so at scale +1 it faces +x), and a
// death long enough for the arena to open and the pillars to rise.
void MakeBeetle(Object& root) {
    Engine& engine = root.GetEngine();
    SoundBank& sounds = SoundBank::Of(engine);
    BossBody(root, Sheet, BeetleStand);
    root.AddComponent<Animator>().SetController(
        BossAnimator(engine, "BossBeetle", {"Reacting", "Hurt", "Dying", "Dead", "Turning", "Shooting"},
                     {{"Dying", BeetleDying, "Dying"}, {"Hurt", BeetleHurt, "Hurt"}, {"Turn", BeetleTurn, "Turning"},
                      {"Shoot", BeetleShoot, "Shooting"}, {"Stand", BeetleStand, nullptr}},
                     Sheet));
    AddBox(root, {4, 3.2f}, {0, -0.15f}, true);
    // It rides its pillars only: the players' ledges beside them never hold it up.
    AddBossController(root, 0).EdgeColliderPlatformMask = 0;
    auto& shooter = root.AddComponent<AIShootOnSight>();
    shooter.Projectile = BeetleShot;
    shooter.AimAngle = 180;
    shooter.ShootDistance = 20;
    shooter.FireRate = 1.5f;
    shooter.FireDelay = 0.3f;
    shooter.Burst = 2;
    shooter.SoundEffect = sounds.Clip("beetle_shoot");
    AddBossHealth(root, 16, 3.5f);
    auto& react = root.AddComponent<AIReact>();
    react.radius = 17;
    react.ReactSfx = sounds.Clip("beetle_wake");
    root.AddComponent<GiveDamageToPlayer>().DamageToGive = 1;
    auto& beetle = root.AddComponent<BossBeetle>();
    beetle.SpeakSfx = sounds.Clip("boss_speak");
    beetle.MouthSplash = MouthSplash;
}

}  // namespace

void RegisterCrawlerBeetleTemplates(Engine& engine) {
    engine.RegisterTemplate("Enemies/BossCrawler", MakeCrawler);
    engine.RegisterTemplate(CrawlerShot, [](Object& root) { MakeShot(root, CrawlerShell, "hit"); });
    engine.RegisterTemplate("Enemies/BossBeetle", MakeBeetle);
    engine.RegisterTemplate("Obstacles/BossPillar", MakePillar);
    engine.RegisterTemplate(BeetleShot, [](Object& root) { MakeShot(root, BeetleShell, "hit"); });
    RegisterEffect(engine, MouthSplash, Sheet, BeetleMouthSplash, BossBeetle::SplashLife);
}

}  // namespace game
