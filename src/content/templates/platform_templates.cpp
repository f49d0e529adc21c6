#include "content/templates/platform_templates.h"

#include <array>

#include "content/sounds/sound_bank.h"
#include "content/templates/template_parts.h"
#include "game/level/picker_offset.h"
#include "level_objects/platforms/elevator.h"
#include "level_objects/platforms/falling_platform.h"
#include "level_objects/platforms/girder.h"
#include "level_objects/platforms/jumper.h"
#include "level_objects/platforms/path_definition.h"
#include "level_objects/platforms/path_follow.h"
#include "level_objects/platforms/platform.h"

namespace game {

using namespace platform;
using namespace template_parts;

namespace {

constexpr const char* Sheet = "platforms";
enum Frame { BobFrame = 0, FallingFrame = 1, ElevatorFrame = 2, PadFrame = 3, PadOnFrame = 4, GirderFrame = 5,
             PathFrame = 6, VineFrame = 7 };
// Decks are 2 units wide and half a unit deep, centred on the object; one-way, so that a
// character can jump up through them.
constexpr Vec2 DeckSize{2, 0.5f};
// Feels a character standing on the deck.
constexpr Vec2 StandSize{1.9f, 0.5f};
constexpr Vec2 StandOffset{0, 0.4f};

int SensorLayer() { return Layers::NameToLayer("Ignore Raycast"); }

// The moving part's sensor on the object itself, and a child deck that the rays stand on.
Object& Deck(Object& root, int frame, int cells = 1) {
    root.SetLayer(SensorLayer());
    const float width = DeckSize.x * static_cast<float>(cells);
    AddBox(root, {width - (DeckSize.x - StandSize.x), StandSize.y}, StandOffset, true);
    Object& deck = AddChild(root, "Deck", {0, 0, 0}, Layers::OneWayPlatforms);
    for (int i = 0; i < cells; ++i) {
        Object& look = AddChild(deck, "Look", {DeckSize.x * (static_cast<float>(i) + 0.5f) - width / 2, 0, 0});
        AddSprite(look, Sheet, frame);
    }
    AddBox(deck, {width, DeckSize.y}, {0, 0}, false);
    return deck;
}

AnimatorControllerPtr TwoStates(Engine& engine, const char* name, const char* parameter, int idle,
                                std::vector<SpritePtr> active) {
    auto c = std::make_shared<AnimatorController>(name);
    c->AddParameter(parameter, AnimatorParameterType::Bool);
    c->AddState("Idle", 1).Frames({SheetSprite(engine, Sheet, idle)});
    c->AddState(parameter, 0.25f).Frames(std::move(active), 16);
    c->AddTransition("Idle", parameter).When(parameter, AnimatorCondition::If);
    c->AddTransition(parameter, "Idle").When(parameter, AnimatorCondition::IfNot);
    return c;
}

// A path of points from the object and a platform `cells` wide that rides it back and
// forth. Placed in the first cell of a pit's surface row, its deck starts there, flush with
// the ground to its left.
void RegisterPathPlatform(Engine& engine, const char* path, int cells, Vec2 reach, float speed) {
    engine.RegisterTemplate(path, [cells, reach, speed](Object& root) {
        root.SetStatic(true);
        root.AddComponent<PickerOffset>().Offset = {0, 1 - DeckSize.y / 2, 0};
        auto& definition = root.AddComponent<PathDefinition>();
        const Vec2 start{DeckSize.x * static_cast<float>(cells - 1) / 2, 0};
        for (Vec2 at : {start, start + reach}) definition.Points.emplace_back(&AddChild(root, "Point", {at, 0}));
        Object& rider = AddChild(root, "Platform", {start, 0});
        Deck(rider, PathFrame, cells);
        auto& follow = rider.AddComponent<PathFollow>();
        follow.Path = definition;
        follow.Speed = speed;
    });
}

}  // namespace

void RegisterPlatformTemplates(Engine& engine) {
    engine.RegisterTemplate("Platforms/BobbingPlatform", [](Object& root) {
        Deck(root, BobFrame);
        root.AddComponent<Platform>();
    });
    engine.RegisterTemplate("Platforms/FallingPlatform", [](Object& root) {
        Object& deck = Deck(root, FallingFrame);
        Engine& e = root.GetEngine();
        // Shaking: the deck flickers between its cracked and its whole look.
        deck.AddComponent<Animator>().SetController(
            TwoStates(e, "FallingPlatform", "Shaking", FallingFrame,
                      {SheetSprite(e, Sheet, FallingFrame), SheetSprite(e, Sheet, BobFrame)}));
        root.AddComponent<FallingPlatform>();
    });
    // Its sensor reaches below the deck too, where the level's ground stops it; a kinematic
    // body lets that sensor meet the level's static colliders.
    engine.RegisterTemplate("Platforms/Elevator", [](Object& root) {
        Deck(root, ElevatorFrame);
        root.GetComponent<BoxCollider2D>()->Size = {1.8f, 1.4f};
        root.GetComponent<BoxCollider2D>()->Offset = {0, 0};
        root.AddComponent<Rigidbody2D>().Type = BodyType::Kinematic;
        root.AddComponent<Elevator>();
    });
    engine.RegisterTemplate("Platforms/JumpPad", [](Object& root) {
        Engine& e = root.GetEngine();
        root.SetLayer(SensorLayer());
        AddSprite(root, Sheet, PadFrame);
        root.AddComponent<Animator>().SetController(
            TwoStates(e, "JumpPad", "On", PadFrame, {SheetSprite(e, Sheet, PadOnFrame)}));
        AddBox(root, {1.4f, 0.5f}, {0, -0.6f}, true);
        auto& pad = root.AddComponent<Jumper>();
        // Tuned to this game's gravity: the rise at this speed lasts until the gravity comes
        // back, about eight cells, where the default would leave the level.
        pad.JumpPlatformBoost = 12;
        pad.SoundEffect = SoundBank::Of(e).Clip("jump");
    });
    engine.RegisterTemplate("Platforms/Girder", [](Object& root) {
        root.SetLayer(Layers::Platforms);
        AddSprite(root, Sheet, GirderFrame);
        AddBox(root, {2, 0.75f}, {0, -0.125f}, false);
        root.AddComponent<Girder>();
    });
    for (int i = 0; i < 3; ++i) {
        static constexpr std::array<const char*, 3> Vines{"Environment/VineA", "Environment/VineB", "Environment/VineC"};
        engine.RegisterTemplate(Vines[static_cast<std::size_t>(i)],
                                [i](Object& root) { AddSprite(root, Sheet, VineFrame + i); });
    }
    // Three cells wide, across four cells and back; one cell wide, up four cells and back.
    RegisterPathPlatform(engine, "Platforms/PathPlatform", 3, {8, 0}, 2);
    RegisterPathPlatform(engine, "Platforms/PathLift", 1, {0, 8}, 2);
}

}  // namespace game
