#include "content/templates/player_templates.h"

#include "content/templates/weapon_templates.h"

#include <string>

#include "content/sounds/sound_bank.h"
#include "content/templates/player_animations.h"
#include "enemies/control/flickers.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_sheet.h"
#include "platform/render/sprite_trail.h"
#include "player/character_behavior.h"
#include "player/character_shoot.h"
#include "player/child_renderer.h"
#include "player/controller/brisk_controller.h"
#include "player/player_bounds.h"

namespace game {

namespace {

using platform::Layers;

constexpr platform::Vec2 BodySize{1, 2};
constexpr platform::Vec2 MeleeSize{1.8f, 2.2f};
constexpr const char* CharacterSheet = "characters";  // frames named "<who>_<pose>_<n>"

platform::Object& Child(platform::Object& root, const char* name, platform::Vec3 at = {}) {
    platform::Object& child = root.GetEngine().CreateObject(name, &root);
    child.SetLayer(root.Layer());
    child.GetTransform().SetLocalPosition(at);
    return child;
}

platform::SpriteRenderer& Sprite(platform::Object& o, const std::string& frame) {
    auto& renderer = o.AddComponent<platform::SpriteRenderer>();
    if (!frame.empty()) {
        auto sheet = platform::SpriteSheets::Of(o.GetEngine()).Find(CharacterSheet);
        platform::SpritePtr sprite = sheet ? sheet->Find(frame) : nullptr;
        if (!sprite) o.GetEngine().GetLog().Info("Warning: sprite " + frame + " of " + CharacterSheet + " not found");
        renderer.SetSprite(std::move(sprite));
    }
    renderer.SetSortingLayerName("Characters");
    return renderer;
}

// The children the character finds in order: the body with its animator and melee trail,
// the effect sprite, the air bubble with its trail, and the melee hit area.
void BuildChildren(platform::Object& root, CharacterBehavior& character, const std::string& who) {
    platform::Object& body = Child(root, "Ava", {0, -BodySize.y / 2, 0});  // the sprite stands on its feet
    Sprite(body, who + "_idle_0");
    body.AddComponent<platform::Animator>().SetController(MakePlayerAnimator(root.GetEngine(), who));
    body.AddComponent<platform::SpriteTrail>();
    body.AddComponent<Flickers>().FlickerCount = 10;  // flashes while the hit's invulnerability lasts

    Sprite(Child(root, "Fx"), "");

    platform::Object& bubble = Child(root, "Bubble");
    Sprite(bubble, "").SetEnabled(false);
    bubble.AddComponent<platform::SpriteTrail>();

    platform::Object& melee = Child(root, "Melee");
    auto& area = melee.AddComponent<platform::BoxCollider2D>();
    area.Size = MeleeSize;
    area.IsTrigger = true;
    melee.SetActive(false);
    character.MeleeColider = &melee;
}

// What both characters carry: a kinematic body moved by its controller, the controller's box,
// the gun and the character. The controller comes before the character so that, within a
// physics step, it moves first and the character reads the step it just made.
CharacterBehavior& BuildCharacter(platform::Object& root, const char* tag, CharacterBehavior::PlayerRole role) {
    root.SetTag(tag);
    root.SetLayer(Layers::Player);

    auto& body = root.AddComponent<platform::Rigidbody2D>();
    body.Type = platform::BodyType::Kinematic;
    body.Constraints.FreezeRotation = true;

    auto& box = root.AddComponent<platform::BoxCollider2D>();
    box.Size = BodySize;

    auto& controller = root.AddComponent<BriskController>();
    controller.PlatformMask = Layers::Bit(Layers::Platforms);
    controller.EdgeColliderPlatformMask = Layers::Bit(Layers::OneWayPlatforms);
    controller.NumberOfHorizontalRays = 4;
    controller.NumberOfVerticalRays = 8;

    // The weapon table: weapon level 0, 1 and 2.
    root.AddComponent<CharacterShoot>().Weapons = {"Weapons/Blaster", "Weapons/Spreader", "Weapons/Storm"};

    auto& character = root.AddComponent<CharacterBehavior>();
    character.PlayerNum = role;
    SoundBank& sounds = SoundBank::Of(root.GetEngine());
    character.PlayerJumpSfx = sounds.Clip("jump");
    character.PlayerHitSfx = sounds.Clip("hit");
    character.PlayerDeadSfx = sounds.Clip("dead");
    character.PlayerDrainSfx = sounds.Clip("drain");
    character.PlayerPickupSfx = sounds.Clip("pickup");
    character.PlayerPowerupSfx = sounds.Clip("powerup");
    character.PlayerMeleeSfx = sounds.Clip("melee");
    character.PlayerMeleeErrorSfx = sounds.Clip("melee_error");
    // Both players may jump in the air: the three jumps and the hover need it.
    character.DefaultBehaviorParameters.JumpRestrictions = CharacterBehaviorParameters::JumpBehavior::CanJumpAnywhere;
    return character;
}

}  // namespace

void RegisterPlayerTemplates(platform::Engine& engine) {
    RegisterWeaponTemplates(engine);
    engine.RegisterTemplate("PlayableCharacters/Dez", [](platform::Object& root) {
        root.SetName("Dez");
        BuildChildren(root, BuildCharacter(root, "Player", CharacterBehavior::PlayerRole::PlayerOne), "dez");
        root.AddComponent<PlayerBounds>().Below = PlayerBounds::BoundsBehavior::Kill;
    });
    engine.RegisterTemplate("PlayableCharacters/Rorez", [](platform::Object& root) {
        root.SetName("Rorez");
        BuildChildren(root, BuildCharacter(root, "PlayerTwo", CharacterBehavior::PlayerRole::PlayerTwo), "rorez");
        // Its body tells it when it leaves the screen: off screen too long, it is beamed back.
        root.Children().front()->AddComponent<ChildRenderer>();
        auto& bounds = root.AddComponent<PlayerBounds>();
        bounds.Above = bounds.Below = bounds.Left = bounds.Right = PlayerBounds::BoundsBehavior::Constrain;
    });
}

}  // namespace game
