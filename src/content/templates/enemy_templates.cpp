#include "content/templates/enemy_templates.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "content/sounds/sound_bank.h"
#include "content/templates/enemy_parts.h"
#include "content/templates/template_parts.h"
#include "enemies/ai/ai_look.h"
#include "enemies/ai/ai_shoot_on_sight.h"
#include "enemies/ai/ai_simple_climb.h"
#include "enemies/ai/ai_simple_fly.h"
#include "enemies/ai/ai_simple_walk.h"
#include "enemies/control/ai_react.h"
#include "enemies/control/enemy_behavior.h"
#include "enemies/control/enemy_controller.h"
#include "enemies/control/health.h"
#include "enemies/control/optimize.h"
#include "enemies/control/stompable.h"
#include "level_objects/traps/give_damage_to_player.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_sheet.h"
#include "player/simple_projectile.h"

namespace game {

using namespace platform;

namespace {

constexpr const char* Sheet = "enemies";
enum Frame {
    GuardWalk0 = 0, GuardWalk1, GuardHurt, GuardDying, GuardRemains,
    FlierFlap0, FlierFlap1, FlierHurt,
    ClimberClimb0, ClimberClimb1, ClimberHurt,
    ShooterIdle, ShooterShooting, ShooterHurt,
    EnemyShot, HurtBurst0, HurtBurst1, Smoke0, Smoke1,
};
constexpr const char* HurtFx = EnemyHurtFx;
constexpr const char* SmokeFx = EnemySmokeFx;
constexpr const char* ShotTemplate = "Enemies/Shot";

SpritePtr Sprite(Engine& engine, int frame) { return template_parts::SheetSprite(engine, Sheet, frame); }

std::vector<SpritePtr> Sprites(Engine& engine, std::initializer_list<int> frames) {
    return template_parts::SheetSprites(engine, Sheet, frames);
}

SpriteRenderer& AddSprite(Object& o, int frame, const char* sortingLayer = "Characters") {
    return template_parts::AddSprite(o, Sheet, frame, sortingLayer);
}

// The looks of one enemy: its moving frames, the frame of a hurt, and of its fall.
struct Look {
    const char* name;
    std::vector<int> moving;
    int hurt;
    int dying;
    bool shoots = false;
};

// Every enemy's animator: "Speed" and the flags the parts set ("Reacting", "Shooting",
// "Deflect", "Hurt", "Dying", "Dead"). A hurt or a deflection shows the hurt frame; the
// dying frame stays through "Dead".
AnimatorControllerPtr EnemyAnimator(Engine& engine, const Look& look) {
    auto c = std::make_shared<AnimatorController>(look.name);
    c->AddParameter("Speed", AnimatorParameterType::Float)
        .AddParameter("Reacting", AnimatorParameterType::Bool)
        .AddParameter("Shooting", AnimatorParameterType::Bool)
        .AddParameter("Deflect", AnimatorParameterType::Bool)
        .AddParameter("Hurt", AnimatorParameterType::Bool)
        .AddParameter("Dying", AnimatorParameterType::Bool)
        .AddParameter("Dead", AnimatorParameterType::Bool);
    std::vector<SpritePtr> moving;
    for (int f : look.moving) moving.push_back(Sprite(engine, f));
    c->AddState("Move", 0.4f).Frames(moving, 5);
    if (look.shoots) c->AddState("Shoot", 0.3f).Frames(Sprites(engine, {ShooterShooting}));
    c->AddState("Hurt", 0.3f).Frames(Sprites(engine, {look.hurt}));
    c->AddState("Dying", 0.5f).Frames(Sprites(engine, {look.dying})).Loop(false);
    c->AddAnyStateTransition("Dying").When("Dying", AnimatorCondition::If);
    for (const char* flag : {"Hurt", "Deflect"}) {
        c->AddTransition("Move", "Hurt").When(flag, AnimatorCondition::If).When("Dying", AnimatorCondition::IfNot);
        if (look.shoots)
            c->AddTransition("Shoot", "Hurt").When(flag, AnimatorCondition::If).When("Dying", AnimatorCondition::IfNot);
    }
    c->AddTransition("Hurt", "Move")
        .When("Hurt", AnimatorCondition::IfNot)
        .When("Deflect", AnimatorCondition::IfNot)
        .When("Dying", AnimatorCondition::IfNot);
    if (look.shoots) {
        c->AddTransition("Move", "Shoot").When("Shooting", AnimatorCondition::If);
        c->AddTransition("Shoot", "Move").When("Shooting", AnimatorCondition::IfNot);
    }
    return c;
}

struct Body {
    Vec2 size;
    Vec2 offset;
    float gravity;  // 0 for those that fly or cling
};

// The parts every enemy has: its look and animator, a trigger box on "Enemies" that hurts
// the player, and the controller that moves it along the level's solid and one-way tiles.
EnemyController& MakeBody(Object& root, const Look& look, const Body& body) {
    Engine& engine = root.GetEngine();
    root.SetLayer(Layers::Enemies);
    AddSprite(root, look.moving.front());
    root.AddComponent<Animator>().SetController(EnemyAnimator(engine, look));
    template_parts::AddBox(root, body.size, body.offset, true);
    root.AddComponent<Rigidbody2D>().Type = BodyType::Kinematic;
    auto& controller = root.AddComponent<EnemyController>();
    controller.PlatformMask = Layers::Bit(Layers::Platforms);
    controller.EdgeColliderPlatformMask = Layers::Bit(Layers::OneWayPlatforms);
    // Two rays each way meet every tile: tiles are 2 units, taller and wider than the boxes.
    controller.NumberOfHorizontalRays = 2;
    controller.NumberOfVerticalRays = 2;
    controller.DefaultParameters.Gravity = body.gravity;
    controller.DefaultParameters.MaxVelocity = {20, 20};
    root.AddComponent<GiveDamageToPlayer>().DamageToGive = 1;
    return controller;
}

Health& AddHealth(Object& root, int health, Health::PopEnum drop) {
    Health& h = AddEnemyHealth(root, health, drop);
    h.AltDestroySfx = SoundBank::Of(root.GetEngine()).Clip("enemy_alt_hurt");
    return h;
}

void AddStomp(Object& root, int damage) {
    auto& stomp = root.AddComponent<Stompable>();
    stomp.NumberOfRays = 3;
    stomp.PlayerMask = Layers::Bit(Layers::Player);
    stomp.DamagePerStomp = damage;
}

// Notices a player close by with a cry, once.
void AddSensor(Object& root, float radius) {
    SoundBank& sounds = SoundBank::Of(root.GetEngine());
    auto& react = root.AddComponent<AIReact>();
    react.radius = radius;
    react.ReactSfx = sounds.Clip("enemy_react");
    react.AltReactSfx = sounds.Clip("enemy_react_alt");
}

// The walking guard: patrols its ledge, turning at walls and edges; two shots, or one stomp.
void MakeGuard(Object& root) {
    const Look look{"Guard", {GuardWalk0, GuardWalk1}, GuardHurt, GuardDying};
    MakeBody(root, look, {{1.3f, 1.75f}, {0, -0.125f}, -30});
    auto& walk = root.AddComponent<AISimpleWalk>();
    walk.Speed = 2;
    walk.GoesRightInitially = false;  // it faces left, the way its art is drawn
    walk.AvoidFalling = true;
    walk.WallOffset = 0.25f;
    walk.maskLayer = Layers::Bit(Layers::Platforms) | Layers::Bit(Layers::OneWayPlatforms);
    auto& health = AddHealth(root, 2, Health::PopEnum::MiniGems);
    health.Remains = "Enemies/GuardRemains";
    health.AlignDestroyToFloor = true;
    health.StopsWalkOnHit = true;
    health.WalkDelay = 0.2f;
    AddStomp(root, 2);
    AddSensor(root, 4);
    root.AddComponent<EnemyBehavior>();
    root.AddComponent<Optimize>();
}

// The flier: crosses the air between two walls; one hit.
void MakeFlier(Object& root) {
    const Look look{"Flier", {FlierFlap0, FlierFlap1}, FlierHurt, FlierHurt};
    MakeBody(root, look, {{1.2f, 0.9f}, {0, 0.1f}, 0});
    auto& fly = root.AddComponent<AISimpleFly>();
    fly.Speed = 2.5f;
    fly.GoesRightInitially = false;
    AddHealth(root, 1, Health::PopEnum::MiniGems);
    AddStomp(root, 1);
    root.AddComponent<EnemyBehavior>();
    root.AddComponent<Optimize>();
}

// The wall climber: an armoured beetle going up and down the wall at its left. The gun's
// small shots glance off it; a big shot, the melee charge or a stomp hurt it. It keeps
// climbing off screen (no activation switch).
void MakeClimber(Object& root) {
    const Look look{"Climber", {ClimberClimb0, ClimberClimb1}, ClimberHurt, ClimberHurt};
    MakeBody(root, look, {{1.2f, 1.6f}, {0, 0}, 0});
    root.AddComponent<AISimpleClimb>().Speed = 1.5f;
    auto& health = AddHealth(root, 2, Health::PopEnum::Shards);
    health.MinDamageThreshold = 2;
    AddStomp(root, 2);
    root.AddComponent<EnemyBehavior>();
}

// The shooter: stands its ground facing player one and fires when the player is in line.
void MakeShooter(Object& root) {
    SoundBank& sounds = SoundBank::Of(root.GetEngine());
    const Look look{"Shooter", {ShooterIdle}, ShooterHurt, ShooterHurt, true};
    MakeBody(root, look, {{1.4f, 1.5f}, {0, -0.25f}, -30});
    root.AddComponent<AILook>();
    auto& shoot = root.AddComponent<AIShootOnSight>();
    shoot.Projectile = ShotTemplate;
    shoot.FireRate = 1.6f;
    shoot.FireDelay = 0.35f;
    shoot.YOffset = 0.3f;
    shoot.ShootDistance = 11;
    shoot.SoundEffect = sounds.Clip("enemy_shoot");
    shoot.WarnSoundEffect = sounds.Clip("enemy_warn");
    AddHealth(root, 3, Health::PopEnum::Gems);
    AddSensor(root, 6);
    root.AddComponent<EnemyBehavior>();
    root.AddComponent<Optimize>();
}

void MakeShot(Object& root) {
    root.SetLayer(Layers::Projectiles);
    AddSprite(root, EnemyShot, "Foreground");
    template_parts::AddBox(root, {0.4f, 0.4f}, {}, true);
    root.AddComponent<Rigidbody2D>().Type = BodyType::Kinematic;
    auto& shot = root.AddComponent<SimpleProjectile>();
    shot.Speed = 7;
    shot.Damage = 1;
    shot.TimeToLive = 2;
    shot.CollisionMask = Layers::Bit(Layers::Platforms) | Layers::Bit(Layers::Player);
    shot.DestroyedEffect = "FX/ShotHit";
    shot.DestroyedSfx = SoundBank::Of(root.GetEngine()).Clip("hit");
}

// A one-shot effect: its animation's length is how long it lives.
void Effect(Engine& engine, const char* path, std::initializer_list<int> frames, float length) {
    std::vector<int> list(frames);
    engine.RegisterTemplate(path, [list, length](Object& root) {
        AddSprite(root, list.front(), "VisibleParticles");
        auto c = std::make_shared<AnimatorController>("Effect");
        std::vector<SpritePtr> sprites;
        for (int f : list) sprites.push_back(Sprite(root.GetEngine(), f));
        c->AddState("Play", length).Frames(sprites).Loop(false);
        root.AddComponent<Animator>().SetController(c);
    });
}

}  // namespace

void RegisterEnemyTemplates(Engine& engine) {
    engine.RegisterTemplate("Enemies/Guard", MakeGuard);
    engine.RegisterTemplate("Enemies/Flier", MakeFlier);
    engine.RegisterTemplate("Enemies/Climber", MakeClimber);
    engine.RegisterTemplate("Enemies/Shooter", MakeShooter);
    engine.RegisterTemplate(ShotTemplate, MakeShot);
    engine.RegisterTemplate("Enemies/GuardRemains", [](Object& root) { AddSprite(root, GuardRemains, "Between"); });
    Effect(engine, HurtFx, {HurtBurst0, HurtBurst1}, 0.25f);
    Effect(engine, SmokeFx, {Smoke0, Smoke1}, 0.4f);
}

}  // namespace game
