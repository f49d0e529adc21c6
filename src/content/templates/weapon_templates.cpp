#include "content/templates/weapon_templates.h"

#include <memory>
#include <string>
#include <vector>

#include "content/sounds/sound_bank.h"
#include "game/audio/pitch_changer.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_sheet.h"
#include "platform/render/sprite_trail.h"
#include "player/simple_projectile.h"
#include "player/weapon.h"

namespace game {

using namespace platform;

namespace {

constexpr const char* Sheet = "pickups";
enum Frame { PebbleFrame = 19, ShotFrame = 20, ShotHitFrame = 21, GunFrame = 22 };

SpriteRenderer& AddSprite(Object& o, int frame, const char* sortingLayer) {
    auto& renderer = o.AddComponent<SpriteRenderer>();
    renderer.SetSprite(SpriteSheets::Of(o.GetEngine()).Sprite(Sheet, frame));
    renderer.SetSortingLayerName(sortingLayer);
    return renderer;
}

// A one-shot effect: its animation's length is how long it lives.
void Effect(Engine& engine, const char* path, int frame, float length, bool thrown) {
    engine.RegisterTemplate(path, [frame, length, thrown](Object& root) {
        AddSprite(root, frame, "VisibleParticles");
        auto c = std::make_shared<AnimatorController>("Effect");
        c->AddState("Play", length).Frames({SpriteSheets::Of(root.GetEngine()).Sprite(Sheet, frame)}).Loop(false);
        root.AddComponent<Animator>().SetController(c);
        if (thrown) root.AddComponent<Rigidbody2D>().Type = BodyType::Dynamic;
    });
}

struct ShotLook {
    const char* path;
    int damage;
    float speed;
    float scale;
};

// A shot: a small trigger on a kinematic body, flying on its own; a plain trail and a red one
// for rapid fire.
void Shot(Engine& engine, const ShotLook& look) {
    engine.RegisterTemplate(look.path, [look](Object& root) {
        root.SetLayer(Layers::Projectiles);
        root.GetTransform().SetLocalScale({look.scale, look.scale, 1});
        AddSprite(root, ShotFrame, "Foreground");
        auto& plain = root.AddComponent<SpriteTrail>();
        plain.Length = 3;
        plain.SetEmitting(true);
        auto& rapid = root.AddComponent<SpriteTrail>();
        rapid.Length = 5;
        rapid.TrailColor = {1, 0.4f, 0.4f, 0.6f};
        auto& box = root.AddComponent<BoxCollider2D>();
        box.IsTrigger = true;
        box.Size = {0.6f, 0.3f};
        root.AddComponent<Rigidbody2D>().Type = BodyType::Kinematic;
        auto& shot = root.AddComponent<SimpleProjectile>();
        shot.Speed = look.speed;
        shot.Damage = look.damage;
        // Walls stop the player's shots and enemies take them; hazards (spikes, zappers, beams)
        // are harm volumes that nothing of the gun can hurt, so the shots fly on through them.
        shot.CollisionMask = Layers::Bit(Layers::Platforms) | Layers::Bit(Layers::Enemies);
        shot.DestroyedEffect = "FX/ShotHit";
        SoundBank& sounds = SoundBank::Of(root.GetEngine());
        shot.FireSfx = sounds.Clip("shoot");
        shot.DestroyedSfx = sounds.Clip("shot_hit");
        // Shots of one burst sound a little apart.
        root.AddComponent<PitchChanger>();
    });
}

struct WeaponLook {
    const char* path;
    std::vector<std::string> shots;
    float fireRate;
};

// A gun held at the hand: the barrel turns about its centre, shots leave from its muzzle.
void MakeWeapon(Engine& engine, const WeaponLook& look) {
    engine.RegisterTemplate(look.path, [look](Object& root) {
        Engine& e = root.GetEngine();
        Object& center = e.CreateObject("GunRotationCenter", &root);
        center.GetTransform().SetLocalPosition({0.3f, -0.1f, -0.1f});
        Object& gun = e.CreateObject("Gun", &center);
        gun.GetTransform().SetLocalPosition({0.3f, 0, 0});
        AddSprite(gun, GunFrame, "Characters").SetSortingOrder(1);
        Object& muzzle = e.CreateObject("ProjectileFireLocation", &center);
        muzzle.GetTransform().SetLocalPosition({0.8f, 0.05f, 0});
        auto& weapon = root.AddComponent<Weapon>();
        weapon.Projectile = look.shots;
        weapon.ProjectileCount = static_cast<int>(look.shots.size());
        weapon.FireRate = look.fireRate;
        weapon.GunRotationCenter = center;
        weapon.ProjectileFireLocation = muzzle;
    });
}

}  // namespace

void RegisterWeaponTemplates(Engine& engine) {
    Shot(engine, {"Weapons/Shot", 1, 18, 1});
    Shot(engine, {"Weapons/BigShot", 2, 20, 1.4f});
    MakeWeapon(engine, {"Weapons/Blaster", {"Weapons/Shot"}, 0.3f});
    MakeWeapon(engine, {"Weapons/Spreader", {"Weapons/Shot", "Weapons/Shot", "Weapons/Shot"}, 0.3f});
    MakeWeapon(engine, {"Weapons/Storm", {"Weapons/BigShot", "Weapons/BigShot", "Weapons/BigShot"}, 0.2f});
    Effect(engine, "FX/ShotHit", ShotHitFrame, 0.2f, false);
    Effect(engine, SimpleProjectile::PebbleTemplate, PebbleFrame, 0.6f, true);
}

}  // namespace game
