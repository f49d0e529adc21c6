/*
 * Gives a gem its look, points and target, then carries it from a throw to whoever collects it.
 * Awake caches the parts and freezes the body; a spawner sets the flags, calls Init where a type
 * is wanted, and uses Throw to start Collect and push the gem off. Collect times the phases and
 * finally sets _collecting, which lets Update home in on _target. The Coin on the same object
 * holds the points and decides who may collect, so Init and Collect write to it.
 */
#include "level_objects/pickups/gem.h"

#include <algorithm>
#include <string>

#include "game/game_manager.h"
#include "game/run/global_variables.h"
#include "level_objects/pickups/coin.h"
#include "level_objects/pickups/magic_ring.h"
#include "level_objects/scenery/effects.h"
#include "platform/anim/animator.h"
#include "platform/physics/physics.h"
#include "platform/render/light_2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_trail.h"
#include "player/character_behavior.h"

namespace game {

using namespace platform;

namespace {

constexpr float MaxHomingSpeed = 7.5f;
constexpr float ArrivedOnAxis = 0.3f;  // closer than this on an axis, the gem stops on it
constexpr float DriftSpeed = 0.75f;    // a gem that does not home drifts right
constexpr float FreeAfter = 0.1f;      // frozen this long before it starts homing
constexpr float PlayerTwoFullHealth = 5;

// The tint a thrower gives colour types 1 to 3.
Color TintFor(int c) {
    switch (c) {
        case 3: return Color::Yellow();
        case 2: return {0, 1, 1, 1};
        default: return {1, 0, 1, 1};
    }
}

// + when a draw from 1 to 4 is 1 or 2, else -.
float RandomSign(Random& random) { return random.Range(1, 4) <= 2 ? 1.0f : -1.0f; }

CharacterBehavior* PlayerOne(Engine& engine) { return GameManager::Instance(engine).Player.Get(); }

void HiccupPlayerOne(Engine& engine, float time) {
    if (CharacterBehavior* one = PlayerOne(engine)) one->Hiccup(time);
}

// What every burst spawner does with each thrown object once it is made and set up.
void Throw(Gem& gem, float collectDelay, bool twoPlayer, Vec2 impulse) {
    gem.StartRoutine(gem.Collect(collectDelay, twoPlayer));
    if (auto* body = gem.GetComponent<Rigidbody2D>()) {
        // Awake froze the body without gravity, so both are undone before the impulse; a body
        // still held on x and y would not answer it.
        body->SetGravityScale(1);
        body->SetConstraints({false, false, true});
        body->AddImpulse(impulse);
    }
}

// hiccup is the time handed to player one's Hiccup, collectDelay the seconds of free flight before
// Collect stops the object, and twoPlayer lets Collect choose the weaker player.
struct Burst {
    const char* templatePath;
    const char* name;
    float hiccup;
    bool sparkles;
    float collectDelay;
    bool twoPlayer;
};

// Shards and health bubbles: thrown as they are, with the points of their templates.
void PopSimple(Object& source, int count, const Burst& burst) {
    Engine& engine = source.GetEngine();
    HiccupPlayerOne(engine, burst.hiccup);
    Random& random = engine.GetRandom();
    Transform& at = source.GetTransform();
    for (int i = 0; i < count; ++i) {
        Object* o = engine.Instantiate(burst.templatePath, at.Position(), at.EulerZ(), source.Parent());
        if (!o) {
            engine.GetLog().Info(std::string("Warning: ") + burst.templatePath + " not found!");
            return;
        }
        o->SetName(burst.name);
        Gem* gem = o->GetComponent<Gem>();
        if (!gem) continue;
        gem->TracksPlayer = true;
        // No Init here: unless Awake already ran it for a random colour, Collect picks the target.
        Throw(*gem, burst.collectDelay, burst.twoPlayer, Gem::SmallThrow(random));
        if (burst.sparkles) Gem::Sparkles(source);
    }
}

}  // namespace

Vec2 Gem::SmallThrow(Random& random) {
    float s = RandomSign(random);
    float x = static_cast<float>(random.Range(1, 2));
    float y = 2.0f * static_cast<float>(random.Range(1, 2));
    return {s * x, y};
}

// --- creation, type and target ---------------------------------------------------------------

void Gem::Awake() {
    _animator = GetComponentInChildren<Animator>();
    _collider = GetComponent<CircleCollider2D>();
    _body = GetComponent<Rigidbody2D>();
    SetColliderToStatic();
    if (RandomColor) {
        int c = GetEngine().GetRandom().Range(1, 3);
        Init(c);
        if (auto* sprite = GetComponentInChildren<SpriteRenderer>()) sprite->SetColor(TintFor(c));
    }
    if (Rigidbody2D* body = _body.Get()) {
        body->SetGravityScale(0);
        body->SetConstraints({true, true, true});
    }
}

void Gem::SetColliderToStatic() {
    // On only for placed gems; a thrown one cannot be touched until Collect enables the collider
    // directly.
    if (CircleCollider2D* collider = _collider.Get()) collider->SetEnabled(IsStatic);
}

int Gem::AnimatorTypeFor(int type) {
    // Codes 70 to 74 map straight to 1 to 5. By that rule 75 and 76 would be 6 and 7, but they
    // come out swapped, and 68 and 69 would fall below 1, so they get 8 and 9.
    switch (type) {
        case 68: return 8;
        case 69: return 9;
        case 75: return 7;
        case 76: return 6;
        default: return type - 69;
    }
}

// A gem never takes gems away: bases below 1 (a placed gem of a frame above 83) pay 1.
int Gem::PointsFor(int type, bool isStatic, bool half) {
    switch (type) {
        case 68: return half ? 35 : 70;
        case 69: return half ? 45 : 90;
        case 75: return half ? 25 : 50;
        default: break;
    }
    // A placed gem of code 70 pays 14 and one of code 83 pays 1; a thrown gem that gets this far
    // pays 5, or 3 when half is set.
    int base = isStatic ? 84 - type : half ? 3 : 5;
    return std::max(base, 1);
}

Color Gem::getColor(int gemType) {
    // Init passes the animator type, not the type code: code 74 arrives as 5 and gives red, while
    // code 75 arrives as 7 and gives white.
    switch (gemType) {
        case 1: case 4: return Color::Blue();
        case 2: case 6: return Color::Green();
        case 3: case 8: return Color::Yellow();
        case 5: case 9: return Color::Red();
        default: return Color::White();
    }
}

void Gem::PickTarget() {
    Engine& engine = GetEngine();
    // An active boss replaces even a target set earlier; without one, an earlier target stays, and
    // failing that a player is chosen below.
    if (!TracksPlayer)
        if (Object* boss = engine.FindWithTag("Boss")) _target = boss;
    if (_target) return;
    GameManager& manager = GameManager::Instance(engine);
    CharacterBehavior* one = manager.Player.Get();
    if (!one) return;
    _target = &one->GetObject();
    CharacterBehavior* two = manager.PlayerTwo.Get();
    if (!GlobalVariables::TwoPlayer || !two) return;
    Vec3 here = GetTransform().Position();
    float toOne = Vec3::Distance(here, one->GetTransform().Position());
    float toTwo = Vec3::Distance(here, two->GetTransform().Position());
    // Player two is chosen only when strictly nearer and at 4 health or less; on equal distance or
    // at 5 health the gem stays with player one.
    if (toTwo < toOne && two->Health <= 4) _target = &two->GetObject();
}

void Gem::Init(int type) {
    SetColliderToStatic();
    PickTarget();
    Animator* animator = _animator.Get();
    if (!animator) return;
    int animatorType = AnimatorTypeFor(type);
    animator->SetInteger("Type", animatorType);
    // Measured now, not at pickup: with a capacity of 100, holding 50 still gives full points and
    // 51 gives the reduced ones, and later changes do not alter this gem.
    bool half = GameManager::Instance(GetEngine()).Points() > GlobalVariables::MaxGems / 2;
    if (Coin* coin = GetComponent<Coin>()) coin->PointsToAdd = PointsFor(type, IsStatic, half);
    if (auto* light = GetComponentInChildren<Light2D>()) {
        Color c = getColor(animatorType);
        light->LightColor = c;
        light->Intensity = 2;
        light->Radius = 12;
        if (auto* halo = GetObject().GetNthComponentInChildren<SpriteRenderer>(1)) halo->SetColor({c.r, c.g, c.b, 0.25f});
    }
}

// --- flight ------------------------------------------------------------------------------------

Routine Gem::Collect(float time, bool twoPlayer) {
    // 1. who it flies to: the weaker player, as fractions of full health, when asked
    IsStatic = false;
    GameManager& manager = GameManager::Instance(GetEngine());
    CharacterBehavior* one = manager.Player.Get();
    if (!_target && one) _target = &one->GetObject();
    CharacterBehavior* two = manager.PlayerTwo.Get();
    if (twoPlayer && two && one) {
        // The divisor is at least 1, so a MaxHealth of 0 cannot divide by zero. With player one at
        // 3 of 4 (0.75) and player two at 3 of 5 (0.6), player two gets it; a tie changes nothing.
        float oneFraction = static_cast<float>(one->Health) / static_cast<float>(std::max(1, one->BehaviorParameters().MaxHealth));
        if (static_cast<float>(two->Health) / PlayerTwoFullHealth < oneFraction) _target = &two->GetObject();
    }

    // 2. fly free
    co_await Wait(time);

    // 3. stop in the air
    Object* target = _target.Get();
    // Read again because either player may have gone or changed during the wait.
    one = manager.Player.Get();
    two = manager.PlayerTwo.Get();
    bool toPlayer = target && ((one && target == &one->GetObject()) || (two && target == &two->GetObject()));
    // A target that is neither player leaves the coin to bosses only. A player's own mini gems,
    // made to ignore players when thrown, are opened to them again here.
    if (Coin* coin = GetComponent<Coin>()) coin->CollidesWithPlayer = toPlayer;
    if (Rigidbody2D* body = _body.Get()) body->SetConstraints({true, true, true});
    // IsStatic was cleared in step 1, so this keeps the collider off until step 6, even on a gem
    // that was placed.
    SetColliderToStatic();

    // 4. let go without gravity
    co_await Wait(FreeAfter);
    if (Rigidbody2D* body = _body.Get()) {
        // Update homes by writing the position, so gravity must be off before the body is let go,
        // or it would pull against the flight.
        body->SetGravityScale(0);
        body->SetConstraints({});
    }

    // 5.
    co_await Wait(0);

    // 6. collectable, homing
    if (CircleCollider2D* collider = _collider.Get()) collider->SetEnabled(true);
    _collecting = true;
    if (Rigidbody2D* body = _body.Get()) body->Detection = CollisionDetection::Discrete;
}

void Gem::Update() {
    if (IsStatic) return;
    float dt = GetTime().DeltaTime();
    Transform& self = GetTransform();
    if (!Tracks) {
        self.Translate({DriftSpeed * dt, 0, 0});
        return;
    }
    Object* target = _target.Get();
    if (!target) {
        // A lost target sends the gem to player one from the next Update on; with no player one
        // either, it is destroyed. This applies during free flight too.
        if (CharacterBehavior* one = PlayerOne(GetEngine())) _target = &one->GetObject();
        else GetEngine().Destroy(GetObject());
        return;
    }
    if (!_collecting) return;
    Vec3 here = self.Position();
    Vec3 there = target->GetTransform().Position();
    float d = Vec3::Distance(here, there);
    // The factor is the squared distance, held between 1 and 7.5: at 0.5 it is 1, at 2 it is 4, at
    // 5 it is 7.5. At distance 2, with CollectSpeed 1 and a frame of 0.02 s, the step is 0.08.
    float k = std::min(MaxHomingSpeed, std::max(d, 1.0f) * std::max(d, 1.0f));
    float step = k * CollectSpeed * dt;
    // Each axis moves by the full step on its own, so a diagonal flight covers more ground, and an
    // axis within 0.3 rests while the other goes on. z is kept.
    if (std::fabs(there.x - here.x) > ArrivedOnAxis) here.x = mathf::MoveTowards(here.x, there.x, step);
    if (std::fabs(there.y - here.y) > ArrivedOnAxis) here.y = mathf::MoveTowards(here.y, there.y, step);
    self.SetPosition(here);
}

// --- burst spawners ----------------------------------------------------------------------------

void Gem::popIntoGems(Object& source, int count) {
    Engine& engine = source.GetEngine();
    HiccupPlayerOne(engine, 0.01f);
    Random& random = engine.GetRandom();
    Transform& at = source.GetTransform();
    for (int i = 0; i < count; ++i) {
        int t = random.Range(70, 74);
        float dx = static_cast<float>(random.Range(-20, 19)) / 40.0f;
        Object* o = engine.Instantiate(GemTemplate, at.Position() + Vec3{dx, 0, 0}, at.EulerZ(), source.Parent());
        if (!o) {
            engine.GetLog().Info(std::string("Warning: ") + GemTemplate + " not found!");
            return;
        }
        o->SetName("PopGem" + std::to_string(t));
        Gem* gem = o->GetComponent<Gem>();
        if (!gem) continue;
        // Both flags come before Init, which reads IsStatic for the points and the collider, and
        // TracksPlayer for the target.
        gem->IsStatic = false;
        gem->TracksPlayer = true;
        gem->Init(t);
        if (Coin* coin = o->GetComponent<Coin>()) coin->CollidesWithPlayer = true;
        float s = RandomSign(random);
        Throw(*gem, 1, false, {s * 60, 2.0f * static_cast<float>(random.Range(3, 4))});
    }
}

void Gem::popIntoShards(Object& source, int count) {
    PopSimple(source, count, {"Items/Shard", "Shard", 0.0075f, true, 1, false});
}
void Gem::popIntoIceShards(Object& source, int count) {
    PopSimple(source, count, {"Items/IceShard", "IceShard", 0.0075f, true, 1, false});
}
void Gem::popIntoPinkShards(Object& source, int count) {
    PopSimple(source, count, {"Items/PinkShard", "Shard", 0.0075f, true, 1, false});
}
void Gem::popIntoPurpleShards(Object& source, int count) {
    PopSimple(source, count, {"Items/PurpleShard", "Shard", 0.0075f, true, 1, false});
}
void Gem::popIntoHealth(Object& source, int count) {
    PopSimple(source, count, {"Items/HealthBubble", "HealthBubble", 0.0075f, true, 0.25f, true});
}

void Gem::popIntoMiniGems(Object& source, int count) {
    Engine& engine = source.GetEngine();
    CharacterBehavior* one = PlayerOne(engine);
    if (!one) return;
    one->Hiccup(0.005f);
    Random& random = engine.GetRandom();
    Transform& at = source.GetTransform();
    for (int i = 0; i < count; ++i) {
        int c = random.Range(1, 3);
        Object* o = engine.Instantiate(MiniGemTemplate, at.Position(), at.EulerZ(), source.Parent());
        if (!o) {
            engine.GetLog().Info(std::string("Warning: ") + MiniGemTemplate + " not found!");
            return;
        }
        o->SetName("MiniPopGem" + std::to_string(c));
        Gem* gem = o->GetComponent<Gem>();
        if (!gem) continue;
        gem->TracksPlayer = true;
        gem->Init(c);
        Color tint = TintFor(c);
        auto* sprite = o->GetComponentInChildren<SpriteRenderer>();
        if (sprite) sprite->SetColor(tint);
        // The player's own mini gems pass through it until they come back.
        if (Coin* coin = o->GetComponent<Coin>()) coin->CollidesWithPlayer = &source != &one->GetObject();
        // Init left light and halo white for types 1 to 3, so the tint has to follow it.
        if (auto* light = o->GetComponentInChildren<Light2D>()) light->LightColor = tint;
        if (auto* halo = o->GetNthComponentInChildren<SpriteRenderer>(1)) halo->SetColor({tint.r, tint.g, tint.b, 0.25f});
        Throw(*gem, 1, false, SmallThrow(random));
        Sparkles(source);
    }
}

void Gem::Sparkles(Object& source) {
    Engine& engine = source.GetEngine();
    Random& random = engine.GetRandom();
    Transform& at = source.GetTransform();
    for (int i = 0; i < 2; ++i) {
        Object* sparkle = SpawnEffect(engine, SparkleTemplate, at.Position(), at.EulerZ(), source.Parent());
        if (!sparkle) return;
        if (auto* body = sparkle->GetComponent<Rigidbody2D>()) body->AddImpulse(SmallThrow(random));
    }
}

Routine Gem::popIntoMagic(Ref<Object> source, float delay) {
    co_await Wait(delay);
    // Looked up only after the wait, as the source may be gone by then; in that case no rings
    // appear.
    Object* from = source.Get();
    if (!from) co_return;
    static constexpr Vec2 Directions[8] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    Engine& engine = from->GetEngine();
    Vec3 at = from->GetTransform().Position();
    for (int i = 0; i < 8; ++i) {
        Vec2 d = Directions[i];
        // The four straight rings start 2 units out, the four diagonal ones at the centre.
        // Directions are not normalised, so MagicRing moves the diagonal ones about 1.41 times as
        // fast.
        Vec3 p = i < 4 ? at + Vec3{d * 2, 0} : at;
        Object* ring = engine.Instantiate(MagicRingTemplate, p, from->GetTransform().EulerZ(), from->Parent());
        if (!ring) {
            engine.GetLog().Info(std::string("Warning: ") + MagicRingTemplate + " not found!");
            co_return;
        }
        ring->SetName("MagicRing");
        if (auto* magic = ring->GetComponent<MagicRing>()) magic->Direction = d;
    }
}

}  // namespace game
