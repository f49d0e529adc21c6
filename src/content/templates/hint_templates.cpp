#include "content/templates/hint_templates.h"

#include <memory>
#include <string>
#include <vector>

#include "content/sounds/sound_bank.h"
#include "content/templates/template_parts.h"
#include "enemies/creatures/hint_creature.h"
#include "game/chat/ai_say_things.h"
#include "game/chat/dialogue_zone.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"

namespace game {

using namespace platform;
using template_parts::AddBox;
using template_parts::AddChild;
using template_parts::AddSprite;
using template_parts::SheetSprites;

namespace {

constexpr const char* Sheet = "hints";
enum Frame { Rest = 0, Talk = 1 };

// The talk zone reaches two cells to each side of the owl's cell and two above it, so a
// player on the owl's floor or jumping past hears it.
constexpr Vec2 ZoneSize{10, 6};
constexpr Vec2 ZoneOffset{0, 2};

struct Topic {
    const char* name;
    std::vector<std::string> lines;
};

const std::vector<Topic>& Topics() {
    static const std::vector<Topic> topics = {
        {"JumpPad", {"Step on the jump pad and it throws you up high!",
                     "Steer while you fly to land on the ledge."}},
        {"Swimming", {"You can swim here! Hold jump to rise, let go to sink.",
                      "Climb out through the top of the water."}},
        {"Plug", {"A plug! Stand at it and press pick up to pull it.",
                  "Its cable goes dark, and every zapper on it stops."}},
        {"DissolvingBlocks", {"Cracked blocks crumble once you stand on them.",
                              "Keep running and don't stop on the bridge!"}},
        {"IceSpore", {"Ice spores cling to you and slow you down.",
                      "Jump into water to burst one."}},
        {"IceBud", {"Touch an ice bud and it puffs out ice shards.",
                    "Pick the shards up: they count like gems."}},
        {"Lava", {"Lava burns at a touch: never fall in!",
                  "Fireballs leap out of it. Jump while they are down."}},
        {"Teleporter", {"Step into a teleporter and you come out at its twin.",
                        "Step into the twin to come back."}},
        {"FallingPlatform", {"This platform holds you for two seconds.",
                             "Then it shakes and sinks: hop on quickly!"}},
    };
    return topics;
}

void MakeHintOwl(Object& root, const Topic& topic) {
    Engine& engine = root.GetEngine();
    root.SetLayer(Layers::Safe);
    AddSprite(root, Sheet, Rest, "Characters");
    auto c = std::make_shared<AnimatorController>("HintOwl");
    c->AddParameter("Talking", AnimatorParameterType::Bool);
    c->AddState("Rest", 1).Frames(SheetSprites(engine, Sheet, {Rest}));
    c->AddState("Talk", 0.5f).Frames(SheetSprites(engine, Sheet, {Rest, Talk}), 4);
    c->AddTransition("Rest", "Talk").When("Talking", AnimatorCondition::If);
    c->AddTransition("Talk", "Rest").When("Talking", AnimatorCondition::IfNot);
    root.AddComponent<Animator>().SetController(c);

    auto& say = root.AddComponent<AISayThings>();
    for (const std::string& line : topic.lines) say.thingsToSay.push_back({line, 0});

    Object& talk = AddChild(root, "Talk", {0, 0, 0}, Layers::NameToLayer("Ignore Raycast"));
    AddBox(talk, ZoneSize, ZoneOffset, true);
    auto& zone = talk.AddComponent<DialogueZone>();
    zone.ButtonHandled = false;
    zone.ShouldCelebrate = false;
    zone.AlwaysShowPrompt = false;
    zone.Dialogue = topic.lines;
    zone.DialogueSound = SoundBank::Of(engine).Clip("creature_hint_talk");
    root.AddComponent<HintCreature>().zone = zone;
}

}  // namespace

void RegisterHintTemplates(Engine& engine) {
    for (const Topic& topic : Topics())
        engine.RegisterTemplate(std::string("Hints/") + topic.name, [&topic](Object& root) { MakeHintOwl(root, topic); });
}

}  // namespace game
