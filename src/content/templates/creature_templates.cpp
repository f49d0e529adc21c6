/*
 * Builds the cave creatures, the lava and its splash as templates: the register function at the
 * end ties a name to a builder, and a builder fills the root object it is given with a sprite, an
 * animator, boxes, a body and behaviour components. Most builders are put together from the small
 * helpers above them, which set shared defaults and often return the component so that the caller
 * can change a field. The animators are driven by parameters looked up by name, so a flag's
 * spelling must be the same in the declaration, the transitions and the component that sets it.
 * All pictures come from one sheet, addressed by the frame numbers below.
 */
#include "content/templates/creature_templates.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "content/sounds/sound_bank.h"
#include "content/templates/enemy_parts.h"
#include "content/templates/template_parts.h"
#include "enemies/ai/ai_simple_walk.h"
#include "enemies/control/ai_react.h"
#include "enemies/control/enemy_behavior.h"
#include "enemies/control/enemy_controller.h"
#include "enemies/control/flickers.h"
#include "enemies/control/health.h"
#include "enemies/control/optimize.h"
#include "enemies/control/stompable.h"
#include "enemies/creatures/alarm_bot.h"
#include "enemies/creatures/bat.h"
#include "enemies/creatures/eel.h"
#include "enemies/creatures/fireball.h"
#include "enemies/creatures/guard.h"
#include "enemies/creatures/lunar.h"
#include "enemies/creatures/moth.h"
#include "enemies/creatures/octopus.h"
#include "enemies/creatures/shield_selenite.h"
#include "enemies/creatures/wheel.h"
#include "game/chat/ai_say_things.h"
#include "game/level/picker_offset.h"
#include "level_objects/traps/give_damage_to_player.h"
#include "level_objects/traps/kill_player_on_touch.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/physics/physics.h"
#include "platform/render/light_2d.h"
#include "platform/render/pixel_burst.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_trail.h"

namespace game {

using namespace platform;
using template_parts::AddBox;
using template_parts::AddChild;

namespace {

constexpr const char* Sheet = "creatures";
// Positions in the sheet; a name without a value counts on from the one before it, so inserting a
// name shifts those after it up to the next explicit number. GuardLooks is not a picture but the
// number of frames per armour: the looks start at 0, 3 and 6, and GuardDying follows at 9.
enum Frame {
    GuardWalk0 = 0, GuardWalk1, GuardHurt, GuardLooks = 3, GuardDying = 9,
    AlarmWalk0 = 10, AlarmWalk1, AlarmHurt,
    SeleniteWalk0 = 13, SeleniteWalk1, SeleniteShield, SeleniteHurt,
    Rider = 17, WheelFrame, RiderHurt,
    Lunar0 = 20, Lunar1, Perch,
    Fire0 = 23, Fire1,
    MothRest = 25, MothFly0, MothFly1, MothGlow, MothHurt,
    BatRest = 30, BatFlap0, BatFlap1, BatHurt,
    Egg = 34, OctopusSwim0, OctopusSwim1, OctopusHurt,
    EelSwim0 = 38, EelSwim1, EelHurt,
    Splash0 = 41, Splash1, LavaFrame,
};

SpritePtr Sprite(Engine& engine, int frame) { return template_parts::SheetSprite(engine, Sheet, frame); }

std::vector<SpritePtr> Sprites(Engine& engine, std::initializer_list<int> frames) {
    return template_parts::SheetSprites(engine, Sheet, frames);
}

// Returns the renderer so that a caller can go on to set its sorting order or colour, as the wheel
// rider and the moth's glow do.
SpriteRenderer& AddSprite(Object& o, int frame, const char* sortingLayer = "Characters") {
    return template_parts::AddSprite(o, Sheet, frame, sortingLayer);
}

// A creature's looks: its moving frames and the frame of a hurt and of its fall.
struct Look {
    // Names the controller that AddAnimator makes. AddLookStates does not read it, so builders
    // that call that directly name their controller themselves.
    const char* name;
    std::vector<int> moving;
    int hurt;
    // Creatures without a picture of their own for the fall pass the hurt frame here a second
    // time.
    int dying;
};

// The states of one look on one layer: moving, hurt (or deflecting), dying.
void AddLookStates(AnimatorController& c, Engine& engine, const Look& look, int layer) {
    // The frames are looked up one by one because Sprites takes only a braced list, not a vector.
    std::vector<SpritePtr> moving;
    for (int f : look.moving) moving.push_back(Sprite(engine, f));
    c.AddState("Move", 0.4f, layer).Frames(moving, 5);
    c.AddState("Hurt", 0.3f, layer).Frames(Sprites(engine, {look.hurt}));
    // No transition leads out of this state, so once Dying has been set the fall stays on show.
    c.AddState("Dying", 0.5f, layer).Frames(Sprites(engine, {look.dying})).Loop(false);
    // Starts from any state, so states added later, such as a flag state or the octopus's egg,
    // need no transition to Dying of their own.
    c.AddAnyStateTransition("Dying", layer).When("Dying", AnimatorCondition::If);
    // One transition per flag, so that either of them is enough to show the hurt frame. The check
    // on Dying keeps a killing blow from also asking for the Hurt state.
    for (const char* flag : {"Hurt", "Deflect"})
        c.AddTransition("Move", "Hurt", layer).When(flag, AnimatorCondition::If).When("Dying", AnimatorCondition::IfNot);
    // Both flags must be clear before it moves again. With only Hurt checked, a deflected shot
    // would send it back to Move while Deflect is still set, and from there straight into Hurt
    // again.
    c.AddTransition("Hurt", "Move", layer)
        .When("Hurt", AnimatorCondition::IfNot)
        .When("Deflect", AnimatorCondition::IfNot)
        .When("Dying", AnimatorCondition::IfNot);
}

// The flags every creature's parts set ("Reacting" by the sensor, the rest by Health), then
// the creature's own.
std::shared_ptr<AnimatorController> CreatureAnimator(const char* name,
                                                     std::initializer_list<std::pair<const char*, AnimatorParameterType>> own) {
    auto c = std::make_shared<AnimatorController>(name);
    for (const char* flag : {"Reacting", "Deflect", "Hurt", "Dying", "Dead"}) c->AddParameter(flag, AnimatorParameterType::Bool);
    for (auto [param, type] : own) c->AddParameter(param, type);
    return c;
}

using Params = std::initializer_list<std::pair<const char*, AnimatorParameterType>>;

// A state shown while the creature's own flag is set, between moving and a hurt.
struct FlagState {
    // Serves as the parameter's name and as the state's name. The parameter itself is not declared
    // by AddAnimator, so the caller must also list it among the creature's own.
    const char* flag;
    std::vector<int> frames;
    // Zero where the state has a single frame and nothing to step through, as with the selenite's
    // shield.
    float framesPerSecond;
};

// Makes the usual one-layer animator: the common flags, the creature's own parameters, the look's
// states and, if shown is not null, one flag state. The flag state is read only during the call,
// so callers can pass the address of a local.
void AddAnimator(Object& root, const Look& look, Params own = {}, const FlagState* shown = nullptr) {
    Engine& engine = root.GetEngine();
    auto c = CreatureAnimator(look.name, own);
    AddLookStates(*c, engine, look, 0);
    if (shown) {
        std::vector<SpritePtr> frames;
        for (int f : shown->frames) frames.push_back(Sprite(engine, f));
        c->AddState(shown->flag, 0.4f).Frames(frames, shown->framesPerSecond);
        // The flag state is entered from Move only, so a hurt creature returns to Move first and
        // then, if its flag is still set, to the flag state: a bat hit in flight goes Flying,
        // Hurt, Move, Flying.
        c->AddTransition("Move", shown->flag).When(shown->flag, AnimatorCondition::If);
        c->AddTransition(shown->flag, "Move").When(shown->flag, AnimatorCondition::IfNot);
        // Only Hurt breaks the flag state, not Deflect, so a selenite that deflects a shot behind
        // its shield keeps showing the shield.
        c->AddTransition(shown->flag, "Hurt").When("Hurt", AnimatorCondition::If);
    }
    root.AddComponent<Animator>().SetController(c);
}

// Hands back the Health so that a caller can adjust it further, as the selenite does with its
// damage threshold.
Health& AddHealth(Object& root, int health, Health::PopEnum drop) { return AddEnemyHealth(root, health, drop); }

// Adds the component that notices a player within the radius; the cry is a sound bank clip name,
// and creatures with a voice of their own pass another.
AIReact& AddSensor(Object& root, float radius, const char* cry = "enemy_react") {
    auto& react = root.AddComponent<AIReact>();
    react.radius = radius;
    react.ReactSfx = SoundBank::Of(root.GetEngine()).Clip(cry);
    return react;
}

// The callers pass the creature's full health as the damage, 2 for the guard and 1 for the alarm
// bot and the bat. Raise the one with the other if a single stomp should still be worth all of it.
void AddStomp(Object& root, int damage) {
    auto& stomp = root.AddComponent<Stompable>();
    stomp.NumberOfRays = 3;
    stomp.PlayerMask = Layers::Bit(Layers::Player);
    stomp.DamagePerStomp = damage;
}

// The walkers: a trigger box on "Enemies" that hurts the player, on the controller that walks
// it along the level's solid and one-way tiles.
AISimpleWalk& MakeWalker(Object& root, Vec2 size, float speed) {
    root.SetLayer(Layers::Enemies);
    AddBox(root, size, {0, 0}, true);
    // A kinematic body is not moved by the physics world's gravity; the fall comes from the
    // controller's own Gravity below.
    root.AddComponent<Rigidbody2D>().Type = BodyType::Kinematic;
    auto& controller = root.AddComponent<EnemyController>();
    controller.PlatformMask = Layers::Bit(Layers::Platforms);
    controller.EdgeColliderPlatformMask = Layers::Bit(Layers::OneWayPlatforms);
    controller.NumberOfHorizontalRays = 2;
    controller.NumberOfVerticalRays = 2;
    controller.DefaultParameters.Gravity = -30;
    controller.DefaultParameters.MaxVelocity = {20, 20};
    root.AddComponent<GiveDamageToPlayer>().DamageToGive = 1;
    auto& walk = root.AddComponent<AISimpleWalk>();
    walk.Speed = speed;
    walk.GoesRightInitially = false;  // drawn facing left
    walk.AvoidFalling = true;
    walk.WallOffset = 0.25f;
    // The walk gets solid and one-way tiles joined in one mask, while the controller above takes
    // them in two separate fields.
    walk.maskLayer = Layers::Bit(Layers::Platforms) | Layers::Bit(Layers::OneWayPlatforms);
    return walk;
}

// The guard: one of three armours, one animator layer each; it follows a player it has seen
// off its ledge, a little faster.
void MakeGuard(Object& root) {
    Engine& engine = root.GetEngine();
    AddSprite(root, GuardWalk0);
    auto c = CreatureAnimator("CreatureGuard", {{"Grounded", AnimatorParameterType::Bool},
                                                {"vSpeed", AnimatorParameterType::Float},
                                                {"Colliding", AnimatorParameterType::Bool}});
    // The same three states are built once per armour, each set on its own layer, and all layers
    // read the same flags.
    for (int layer = 0; layer < 3; ++layer) {
        // For layer 2 this gives 0 + 3 * 2 = 6, so it walks with frames 6 and 7 and is hurt with
        // frame 8. The fall, frame 9, is shared by all three armours.
        const int first = GuardWalk0 + GuardLooks * layer;
        // Layer 0 comes with the controller, so only the second and third are added, and each must
        // exist before its states are.
        if (layer > 0) c->AddLayer("Look" + std::to_string(layer));
        AddLookStates(*c, engine, {"Guard", {first, first + 1}, first + 2, GuardDying}, layer);
    }
    root.AddComponent<Animator>().SetController(c);
    MakeWalker(root, {1.3f, 1.75f}, 2);
    AddHealth(root, 2, Health::PopEnum::MiniGems);
    AddStomp(root, 2);
    AddSensor(root, 5);
    auto& guard = root.AddComponent<Guard>();
    guard.SpeedUpToAttack = true;
    // Solid tiles only, unlike the walk's mask, which also takes in the one-way platforms.
    guard.WallMask = Layers::Bit(Layers::Platforms);
    root.AddComponent<EnemyBehavior>();
    root.AddComponent<Optimize>();
}

// The alarm bot: wails when it sees a player and runs away from it.
void MakeAlarmBot(Object& root) {
    AddSprite(root, AlarmWalk0);
    AddAnimator(root, {"AlarmBot", {AlarmWalk0, AlarmWalk1}, AlarmHurt, AlarmHurt});
    MakeWalker(root, {1.2f, 1.75f}, 2.5f);
    AddHealth(root, 1, Health::PopEnum::Gems);
    AddStomp(root, 1);
    // Passes its own wail in place of the default cry.
    AddSensor(root, 5, "creature_alarm");
    root.AddComponent<AlarmBot>();
    root.AddComponent<EnemyBehavior>();
    root.AddComponent<Optimize>();
}

// The shielded selenite: a crystal crab, drawn facing right; it walks right at first.
void MakeSelenite(Object& root) {
    AddSprite(root, SeleniteWalk0);
    // A single frame at rate 0: the shield is a still picture for as long as Shielding is set.
    const FlagState shield{"Shielding", {SeleniteShield}, 0};
    AddAnimator(root, {"ShieldSelenite", {SeleniteWalk0, SeleniteWalk1}, SeleniteHurt, SeleniteHurt},
                {{"Shielding", AnimatorParameterType::Bool}}, &shield);
    AISimpleWalk& walk = MakeWalker(root, {1.6f, 1.4f}, 1.5f);
    // Has to come after MakeWalker, which sets the walk to start leftwards for creatures drawn
    // facing left.
    walk.GoesRightInitially = true;
    // The threshold is ShieldSelenite's own constant, so the health and the shield's behaviour
    // work from the same number.
    AddHealth(root, 3, Health::PopEnum::IceShards).MinDamageThreshold = ShieldSelenite::OpenThreshold;
    root.AddComponent<ShieldSelenite>();
    root.AddComponent<EnemyBehavior>();
    root.AddComponent<Optimize>();
}

// The wheel rider: the rider, drawn above the walker's middle, sits on a wheel of its own that
// spins, flashes and bursts.
void MakeWheelRider(Object& root) {
    SoundBank& sounds = SoundBank::Of(root.GetEngine());
    // Rider and wheel share a sorting layer, so the higher order draws the rider in front of its
    // wheel.
    AddSprite(root, Rider).SetSortingOrder(1);
    AddAnimator(root, {"Wheel", {Rider}, RiderHurt, RiderHurt}, {{"Direction", AnimatorParameterType::Float}});
    // A separate child, so that the wheel can turn without turning the rider or the root's box.
    Object& wheel = AddChild(root, "WheelObject", {0, 0, 0.05f});
    AddSprite(wheel, WheelFrame);
    wheel.AddComponent<Flickers>();
    wheel.AddComponent<PixelBurst>();
    MakeWalker(root, {1.8f, 2}, 2.5f);
    AddHealth(root, 3, Health::PopEnum::Gems);
    AddSensor(root, 8);
    auto& w = root.AddComponent<Wheel>();
    w.WheelObject = wheel;
    w.WheelSpeed = 180;
    w.SlamSound = sounds.Clip("creature_wheel_slam");
    w.RevSound = sounds.Clip("creature_wheel_rev");
    root.AddComponent<EnemyBehavior>();
    root.AddComponent<Optimize>();
}

// The lunar: friendly, bobbing by its moon rock (what keeps it in the level); it tells the
// player about the ice and, once the secret nook is open, that it was found.
void MakeLunar(Object& root) {
    // It shares the enemies' layer but gets neither GiveDamageToPlayer nor Health, so touching it
    // does no harm through those parts.
    root.SetLayer(Layers::Enemies);
    AddSprite(root, Lunar0);
    // Not made with CreatureAnimator: without Health there is nothing to set the hurt and dying
    // flags, so Reacting is enough.
    auto c = std::make_shared<AnimatorController>("Lunar");
    c->AddParameter("Reacting", AnimatorParameterType::Bool);
    c->AddState("Bob", 0.8f).Frames(Sprites(root.GetEngine(), {Lunar0, Lunar1}), 2.5f);
    root.AddComponent<Animator>().SetController(c);
    AddBox(root, {1.6f, 1.6f}, {0, 0}, true);
    root.AddComponent<Rigidbody2D>().Type = BodyType::Kinematic;
    Object& perch = AddChild(root, "Perch", {0, -1.5f, 0.1f}, Layers::Projectiles);
    AddSprite(perch, Perch, "Between");
    // Measured from the lunar's middle the box is centred at -1.5 - 0.75 = -2.25 and reaches from
    // -2.5 up to -2, under the rock's picture.
    AddBox(perch, {1, 0.5f}, {0, -0.75f}, true);
    AddSensor(root, 4, "creature_lunar_hello");
    root.AddComponent<AISayThings>().thingsToSay = {{"Hello, traveller!", 0},
                                                    {"The ice is slippery: let go early.", 0},
                                                    {"Some walls here are not walls at all.", 0},
                                                    {"You found my secret nook!", 0}};
    root.AddComponent<Lunar>();
}

// The fireball: it rises out of the lava 4 units below where it is placed.
void MakeFireball(Object& root) {
    root.SetLayer(Layers::Hazards);
    AddBox(root, {1.2f, 1.2f}, {0, 0}, true);
    root.AddComponent<Rigidbody2D>().Type = BodyType::Kinematic;
    root.AddComponent<GiveDamageToPlayer>().DamageToGive = 1;
    // Sprite, animator and trail sit on a child, so the flame can be turned or scaled without
    // changing the hit box on the root.
    Object& look = AddChild(root, "Look", {0, 0, 0});
    AddSprite(look, Fire0, "Foreground");
    auto c = std::make_shared<AnimatorController>("Fireball");
    c->AddParameter("SpeedY", AnimatorParameterType::Float);
    c->AddState("Burn", 0.2f).Frames(Sprites(root.GetEngine(), {Fire0, Fire1}), 10);
    look.AddComponent<Animator>().SetController(c);
    auto& trail = look.AddComponent<SpriteTrail>();
    trail.TrailColor = {1, 0.6f, 0.2f, 0.5f};
    root.AddComponent<Fireball>().LaunchSfx = SoundBank::Of(root.GetEngine()).Clip("creature_fireball_launch");
}

// Lava: a cell that burns whoever falls in.
void MakeLava(Object& root) {
    AddSprite(root, LavaFrame, "Foreground");
    // The box reaches from -1 to 0.5 about the object's middle, so its top lies half a unit lower
    // than that of a full two-unit cell.
    AddBox(root, {2, 1.5f}, {0, -0.25f}, true);
    root.AddComponent<KillPlayerOnTouch>();
}

// The moth: rests on the ground and flutters up, glowing, when a player comes near. It stands
// where its feet are: its ground rays start there.
void MakeMoth(Object& root) {
    root.SetLayer(Layers::Enemies);
    // Comes to -0.98, which leaves the origin slightly above the cell's floor at -1 instead of
    // level with it.
    root.AddComponent<PickerOffset>().Offset = {0, 0.02f - 1, 0};  // on the floor of its cell
    AddSprite(root, MothRest);
    const FlagState fly{"Flying", {MothFly0, MothFly1}, 10};
    // The resting picture takes the place of the moving frames, so Move is the moth at rest and
    // Flying is the state that flutters.
    AddAnimator(root, {"Moth", {MothRest}, MothHurt, MothHurt}, {{"Flying", AnimatorParameterType::Bool}}, &fly);
    Object& glow = AddChild(root, "Glow", {0, 0.5f, 0.1f});
    glow.GetTransform().SetLocalScale({2, 2, 1});
    AddSprite(glow, MothGlow, "Between").SetColor({1, 1, 1, 0.35f});
    auto& light = root.AddComponent<Light2D>();
    light.LightColor = {1, 0.9f, 0.5f, 1};
    light.Intensity = 0.5f;
    light.Radius = 3;
    // Raised by half a unit because the origin is at the feet: the box spans 0.05 to 0.95 above
    // them and stays clear of the ground.
    AddBox(root, {1.2f, 0.9f}, {0, 0.5f}, true);
    root.AddComponent<Rigidbody2D>().Type = BodyType::Kinematic;
    root.AddComponent<GiveDamageToPlayer>().DamageToGive = 1;
    AddHealth(root, 1, Health::PopEnum::MiniGems);
    AddSensor(root, 4);
    auto& moth = root.AddComponent<Moth>();
    moth.FlutterSpeed = 0.6f;
    moth.mask = Layers::Bit(Layers::Platforms) | Layers::Bit(Layers::OneWayPlatforms);
    root.AddComponent<Optimize>();
}

// The bat: hangs asleep until a player comes near, then flies after it.
void MakeBat(Object& root) {
    root.SetLayer(Layers::Enemies);
    AddSprite(root, BatRest);
    // As with the moth, the Move state holds the resting picture and the wings beat only while
    // Flying is set.
    const FlagState fly{"Flying", {BatFlap0, BatFlap1}, 8};
    AddAnimator(root, {"Bat", {BatRest}, BatHurt, BatHurt},
                {{"Flying", AnimatorParameterType::Bool}, {"Underwater", AnimatorParameterType::Bool}}, &fly);
    AddBox(root, {1.2f, 0.9f}, {0, 0}, true);
    root.AddComponent<Rigidbody2D>().Type = BodyType::Kinematic;
    root.AddComponent<GiveDamageToPlayer>().DamageToGive = 1;
    AddHealth(root, 1, Health::PopEnum::MiniGems);
    AddStomp(root, 1);
    AddSensor(root, 7);
    auto& bat = root.AddComponent<Bat>();
    bat.FlutterSpeed = 2.5f;
    bat.YOffset = 2;
    root.AddComponent<Optimize>();
}

// The swimmers: a dynamic body whose solid box rests on the pool floor, and a trigger box that
// bites and takes the shots.
void MakeSwimmerBody(Object& root, Vec2 size) {
    root.SetLayer(Layers::Enemies);
    AddBox(root, size, {0, 0}, true);
    // The solid box is four fifths of the trigger, 1.12 to 1.4 for the octopus, so the trigger
    // stands out 0.14 on each side and a player can be bitten before the solid box is reached.
    AddBox(root, size * 0.8f, {0, 0}, false);
    auto& body = root.AddComponent<Rigidbody2D>();
    // Dynamic, because a kinematic body would not be stopped by the pool's walls and floor. With
    // no gravity it does not sink, and with its rotation frozen a bump cannot tip it over.
    body.Type = BodyType::Dynamic;
    body.GravityScale = 0;
    body.Constraints.FreezeRotation = true;
    root.AddComponent<GiveDamageToPlayer>().DamageToGive = 1;
}

// Builds both the free swimmer and the egg; they share every part and differ in the first sprite,
// the animator's starting state and the Hatched field.
void MakeOctopus(Object& root, bool egg) {
    AddSprite(root, egg ? Egg : OctopusSwim0);
    auto c = CreatureAnimator("Octopus", {{"Hatched", AnimatorParameterType::Bool}});
    AddLookStates(*c, root.GetEngine(), {"Octopus", {OctopusSwim0, OctopusSwim1}, OctopusHurt, OctopusHurt}, 0);
    // Added in both cases, though only the egg starts in it. From here Hatched leads to Move and
    // Dying to the fall, but there is no transition to Hurt, so a hit that does not kill leaves
    // the egg's picture as it is.
    c->AddState("Egg", 1).Frames(Sprites(root.GetEngine(), {Egg}));
    c->AddTransition("Egg", "Move").When("Hatched", AnimatorCondition::If);
    if (egg) c->SetDefaultState("Egg");
    root.AddComponent<Animator>().SetController(c);
    MakeSwimmerBody(root, {1.4f, 1.4f});
    AddHealth(root, 2, Health::PopEnum::Gems);
    AddSensor(root, 8);
    auto& octopus = root.AddComponent<Octopus>();
    octopus.FlutterSpeed = 2;
    // Must agree with the starting state chosen above: an egg begins unhatched in Egg, a swimmer
    // hatched in Move.
    octopus.Hatched = !egg;
}

// The eel: the octopus's kind of body made long and low, with the plain moving, hurt and dying
// states and no state of its own.
void MakeEel(Object& root) {
    AddSprite(root, EelSwim0);
    AddAnimator(root, {"Eel", {EelSwim0, EelSwim1}, EelHurt, EelHurt});
    MakeSwimmerBody(root, {1.8f, 0.8f});
    AddHealth(root, 3, Health::PopEnum::Gems);
    AddSensor(root, 7);
    root.AddComponent<Eel>().FlutterSpeed = 1.5f;
}

}  // namespace

// The names are the keys by which templates are asked for, so renaming one means changing its
// users too.
void RegisterCreatureTemplates(Engine& engine) {
    engine.RegisterTemplate("Creatures/Guard", MakeGuard);
    engine.RegisterTemplate("Creatures/AlarmBot", MakeAlarmBot);
    engine.RegisterTemplate("Creatures/ShieldSelenite", MakeSelenite);
    engine.RegisterTemplate("Creatures/WheelRider", MakeWheelRider);
    engine.RegisterTemplate("Creatures/Lunar", MakeLunar);
    engine.RegisterTemplate("Creatures/Fireball", MakeFireball);
    engine.RegisterTemplate("Creatures/Lava", MakeLava);
    engine.RegisterTemplate("Creatures/Moth", MakeMoth);
    engine.RegisterTemplate("Creatures/Bat", MakeBat);
    // The two octopus entries are wrapped in lambdas because a template's builder takes only the
    // root, while MakeOctopus also needs to know whether to make an egg.
    engine.RegisterTemplate("Creatures/Octopus", [](Object& root) { MakeOctopus(root, false); });
    engine.RegisterTemplate("Creatures/OctopusEgg", [](Object& root) { MakeOctopus(root, true); });
    engine.RegisterTemplate("Creatures/Eel", MakeEel);
    // Registered under the name that Fireball itself declares, so the class and its template
    // cannot drift apart.
    engine.RegisterTemplate(Fireball::SplashTemplate, [](Object& root) {
        AddSprite(root, Splash0, "VisibleParticles");
        auto c = std::make_shared<AnimatorController>("LavaSplash");
        // Plays once, for the length that Fireball declares, so a change to SplashTime also
        // changes the animation.
        c->AddState("Play", Fireball::SplashTime).Frames(Sprites(root.GetEngine(), {Splash0, Splash1})).Loop(false);
        root.AddComponent<Animator>().SetController(c);
    });
}

}  // namespace game
