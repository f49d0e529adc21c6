#include "content/templates/crawler_templates.h"

#include <initializer_list>
#include <memory>
#include <vector>

#include "content/sounds/sound_bank.h"
#include "content/templates/template_parts.h"
#include "enemies/ai/ai_omni_walk.h"
#include "enemies/control/ai_react.h"
#include "enemies/control/enemy_behavior.h"
#include "enemies/control/enemy_controller.h"
#include "enemies/control/health.h"
#include "enemies/control/stompable.h"
#include "enemies/creatures/ai_follower.h"
#include "enemies/creatures/ai_interior_climb.h"
#include "enemies/creatures/ai_move_on_sight.h"
#include "level_objects/traps/give_damage_to_player.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/physics/physics.h"
#include "player/character_behavior.h"
#include "player/controller/brisk_controller.h"

namespace game {

using namespace platform;

namespace {

constexpr const char* Sheet = "crawlers";
enum Frame {
    CrawlerCrawl0 = 0,
    CrawlerCrawl1,
    CrawlerHurt,
    ChaserRun0,
    ChaserRun1,
    ChaserHurt,
    PupIdle,
    PupRun,
    PupJump,
    Mite0,
    Mite1,
    MiteHurt,
};
// The pup's own layer, which meets no other: it is a character, and on it it collects no
// gems, opens no doors and takes no hits.
constexpr int PupLayer = 27;  // unnamed, and used by nothing else

std::vector<SpritePtr> Sprites(Engine& engine, std::initializer_list<int> frames) {
    std::vector<SpritePtr> out;
    for (int f : frames) out.push_back(template_parts::SheetSprite(engine, Sheet, f));
    return out;
}

// "Speed" and the flags Health sets; a hurt shows the flash frame until it ends.
AnimatorControllerPtr CreatureAnimator(Engine& engine, const char* name, std::initializer_list<int> moving,
                                       int hurt) {
    auto c = std::make_shared<AnimatorController>(name);
    c->AddParameter("Speed", AnimatorParameterType::Float)
        .AddParameter("Hurt", AnimatorParameterType::Bool)
        .AddParameter("Deflect", AnimatorParameterType::Bool)
        .AddParameter("Dying", AnimatorParameterType::Bool)
        .AddParameter("Dead", AnimatorParameterType::Bool);
    c->AddState("Move", 0.4f).Frames(Sprites(engine, moving), 6);
    c->AddState("Hurt", 0.3f).Frames(Sprites(engine, {hurt}));
    c->AddAnyStateTransition("Hurt").When("Dying", AnimatorCondition::If);
    c->AddTransition("Move", "Hurt").When("Hurt", AnimatorCondition::If);
    c->AddTransition("Hurt", "Move")
        .When("Hurt", AnimatorCondition::IfNot)
        .When("Dying", AnimatorCondition::IfNot);
    return c;
}

Health& AddHealth(Object& root, int health) {
    SoundBank& sounds = SoundBank::Of(root.GetEngine());
    auto& h = root.AddComponent<Health>();
    h.InitialHealth = health;
    h.popResult = Health::PopEnum::PurpleShards;
    h.HurtEffect = h.HurtBurstAnimation = "FX/EnemyHurt";
    h.DestroySmokeAnimation = "FX/EnemySmoke";
    h.DestroyDelay = 0.4f;
    h.flickerCount = 4;
    h.HurtSfx = sounds.Clip("crawler_hurt");
    h.DestroySfx = sounds.Clip("crawler_destroy");
    return h;
}

// A creature on "Enemies" that hurts the player it touches: its look, a trigger box and a
// kinematic body.
void AddCreatureBody(Object& root, const char* name, std::initializer_list<int> moving, int hurt, Vec2 size,
                     Vec2 offset) {
    root.SetLayer(Layers::Enemies);
    template_parts::AddSprite(root, Sheet, *moving.begin(), "Characters");
    root.AddComponent<Animator>().SetController(CreatureAnimator(root.GetEngine(), name, moving, hurt));
    template_parts::AddBox(root, size, offset, true);
    root.AddComponent<Rigidbody2D>().Type = BodyType::Kinematic;
    root.AddComponent<GiveDamageToPlayer>().DamageToGive = 1;
}

// The character controller of those that walk and jump like the players.
void AddCharacterController(Object& root) {
    auto& controller = root.AddComponent<BriskController>();
    controller.PlatformMask = Layers::Bit(Layers::Platforms);
    controller.EdgeColliderPlatformMask = Layers::Bit(Layers::OneWayPlatforms);
    controller.NumberOfHorizontalRays = 3;
    controller.NumberOfVerticalRays = 3;
}

// The crawler: a crystal tick that clings to the floor, ceiling or wall beside it and crawls
// it end to end. Its body fills the bottom of its 2-unit frame, so turned with the frame it
// hugs whatever surface it found. It keeps crawling off screen.
void MakeCrawler(Object& root) {
    AddCreatureBody(root, "Crawler", {CrawlerCrawl0, CrawlerCrawl1}, CrawlerHurt, {1.7f, 1}, {0, -0.5f});
    auto& controller = root.AddComponent<EnemyController>();
    controller.PlatformMask = Layers::Bit(Layers::Platforms);
    controller.NumberOfHorizontalRays = 2;
    controller.NumberOfVerticalRays = 2;
    controller.DefaultParameters.Gravity = 0;  // it clings
    controller.DefaultParameters.MaxVelocity = {20, 20};
    auto& walk = root.AddComponent<AIOmniWalk>();
    walk.Speed = 1.5f;
    walk.AvoidFalling = true;
    walk.wallMask = Layers::Bit(Layers::Platforms) | Layers::Bit(Layers::OneWayPlatforms);
    walk.LookDistance = 1.1f;
    AddHealth(root, 2);
    root.AddComponent<EnemyBehavior>();
}

// The chaser: a crystal-backed rock beast that runs at a player it sees on its own level and
// stops when it loses sight.
void MakeChaser(Object& root) {
    AddCreatureBody(root, "Chaser", {ChaserRun0, ChaserRun1}, ChaserHurt, {1.1f, 1.5f}, {0, -0.25f});
    AddCharacterController(root);
    auto& chase = root.AddComponent<AIMoveOnSight>();
    chase.Speed = 3.5f;
    chase.ViewDistance = 9;
    AddHealth(root, 3);
    auto& stomp = root.AddComponent<Stompable>();
    stomp.NumberOfRays = 3;
    stomp.PlayerMask = Layers::Bit(Layers::Player);
    stomp.DamagePerStomp = 3;
    auto& react = root.AddComponent<AIReact>();
    react.radius = 6;
    react.ReactSfx = react.AltReactSfx = SoundBank::Of(root.GetEngine()).Clip("chaser_react");
    root.AddComponent<EnemyBehavior>();
}

// The mite: scuttles round the inside of a closed chamber, floor, walls and ceiling.
void MakeMite(Object& root) {
    AddCreatureBody(root, "Mite", {Mite0, Mite1}, MiteHurt, {1.1f, 1.1f}, {0, 0});
    root.AddComponent<AIInteriorClimb>().Speed = 0.6f;
    AddHealth(root, 1);
}

AnimatorControllerPtr PupAnimator(Engine& engine) {
    auto c = std::make_shared<AnimatorController>("Pup");
    c->AddParameter("Speed", AnimatorParameterType::Float)
        .AddParameter("vSpeed", AnimatorParameterType::Float)
        .AddParameter("Grounded", AnimatorParameterType::Bool)
        .AddParameter("Jumping", AnimatorParameterType::Bool)
        .AddParameter("Running", AnimatorParameterType::Bool);
    c->AddState("Idle", 1).Frames(Sprites(engine, {PupIdle}));
    c->AddState("Run", 0.3f).Frames(Sprites(engine, {PupIdle, PupRun}), 8);
    c->AddState("Jump", 1).Frames(Sprites(engine, {PupJump}));
    c->AddTransition("Idle", "Run").When("Speed", AnimatorCondition::Greater, 0.1f);
    c->AddTransition("Run", "Idle").When("Speed", AnimatorCondition::Less, 0.1f);
    c->AddAnyStateTransition("Jump").When("Grounded", AnimatorCondition::IfNot);
    c->AddTransition("Jump", "Idle").When("Grounded", AnimatorCondition::If);
    return c;
}

// The pup: Dez's cave companion, a character driven by its follower as a pad would drive it.
void MakePup(Object& root) {
    Engine& engine = root.GetEngine();
    PhysicsWorld& physics = PhysicsWorld::Of(engine);
    for (int layer = 0; layer < Layers::Count; ++layer) physics.IgnoreLayerCollision(PupLayer, layer, true);
    root.SetName("Pup");
    root.SetLayer(PupLayer);
    auto& body = root.AddComponent<Rigidbody2D>();
    body.Type = BodyType::Kinematic;
    body.Constraints.FreezeRotation = true;
    root.AddComponent<BoxCollider2D>().Size = {1, 1};
    AddCharacterController(root);
    auto& pup = root.AddComponent<CharacterBehavior>();
    pup.PlayerNum = CharacterBehavior::PlayerRole::PlayerTwo;
    pup.TakesDamage = false;
    pup.Tuning.MoveThreshold = 0.05f;  // the follower's slow last steps are moves, not a resting stick
    pup.PlayerJumpSfx = SoundBank::Of(engine).Clip("pup_jump");
    Object& look =
        template_parts::AddChild(root, "Ava", {0, 0.5f, 0}, PupLayer);  // its paws on the box's floor
    template_parts::AddSprite(look, Sheet, PupIdle, "Characters");
    look.AddComponent<Animator>().SetController(PupAnimator(engine));
    root.AddComponent<AIFollower>();
}

}  // namespace

void RegisterCrawlerTemplates(Engine& engine) {
    engine.RegisterTemplate("Enemies/Crawler", MakeCrawler);
    engine.RegisterTemplate("Enemies/Chaser", MakeChaser);
    engine.RegisterTemplate("Enemies/Mite", MakeMite);
    engine.RegisterTemplate("Animations/Pup", MakePup);
}

}  // namespace game
