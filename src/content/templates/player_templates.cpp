#include "content/templates/player_templates.h"

#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_sheet.h"
#include "player/brisk_controller.h"
#include "player/character_behavior.h"
#include "player/character_shoot.h"
#include "player/player_bounds.h"

namespace game {

namespace {

using platform::Layers;

constexpr platform::Vec2 BodySize{1, 2};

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
    // The body's art stands on the bottom of its box.
    platform::Object& art = root.GetEngine().CreateObject("Body", &root);
    art.GetTransform().SetLocalPosition({0, -BodySize.y / 2, 0});
    auto& sprite = art.AddComponent<platform::SpriteRenderer>();
    sprite.SetSprite(platform::SpriteSheets::Of(root.GetEngine()).Sprite("characters", role == CharacterBehavior::PlayerRole::PlayerOne ? 0 : 2));

    auto& controller = root.AddComponent<BriskController>();
    controller.PlatformMask = Layers::Bit(Layers::Platforms);
    controller.EdgeColliderPlatformMask = Layers::Bit(Layers::OneWayPlatforms);
    controller.NumberOfHorizontalRays = 4;
    controller.NumberOfVerticalRays = 8;

    root.AddComponent<CharacterShoot>();

    auto& character = root.AddComponent<CharacterBehavior>();
    character.PlayerNum = role;
    // Both players may jump in the air: the three jumps and the hover need it.
    character.DefaultBehaviorParameters.JumpRestrictions = CharacterBehaviorParameters::JumpBehavior::CanJumpAnywhere;
    return character;
}

}  // namespace

void RegisterPlayerTemplates(platform::Engine& engine) {
    engine.RegisterTemplate("PlayableCharacters/Dez", [](platform::Object& root) {
        root.SetName("Dez");
        BuildCharacter(root, "Player", CharacterBehavior::PlayerRole::PlayerOne);
        root.AddComponent<PlayerBounds>().Below = PlayerBounds::BoundsBehavior::Kill;
    });
    engine.RegisterTemplate("PlayableCharacters/Rorez", [](platform::Object& root) {
        root.SetName("Rorez");
        BuildCharacter(root, "PlayerTwo", CharacterBehavior::PlayerRole::PlayerTwo);
    });
}

}  // namespace game
