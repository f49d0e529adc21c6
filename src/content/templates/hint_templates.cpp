/*
 * Builds one owl template per entry in a table of topics. Registration stores a small builder
 * under a path made from the topic's name; when the engine runs it, the builder puts sprite,
 * animator and lines on the root, then hangs a trigger zone with the same lines on a child and
 * hands that zone to the creature component. The topics differ only in name and text, so a new
 * hint needs just a new table row.
 */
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
// Indexes into the sheet, so the order must match the art.
enum Frame { Rest = 0, Talk = 1 };

// The talk zone reaches two cells to each side of the owl's cell and two above it, so a
// player on the owl's floor or jumping past hears it.
constexpr Vec2 ZoneSize{10, 6};
// Raises the box so it spans x -5 to 5 and y -1 to 5 around the owl; without it, half the height
// would lie below.
constexpr Vec2 ZoneOffset{0, 2};

// Lines short enough for one bubble on the screen.
struct Topic {
    // Becomes the end of the template's path, "Lava" giving "Hints/Lava", so it must stay unique
    // and match the paths used to create owls.
    const char* name;
    std::vector<std::string> lines;
};

// The table is static because the registered builders keep references into it long after
// registration returns; it must never be rebuilt or resized.
const std::vector<Topic>& Topics() {
    static const std::vector<Topic> topics = {
        {"JumpPad", {"Step on the jump pad to fly up!", "Steer in the air to the ledge."}},
        {"Swimming", {"Hold jump to swim up.", "Let go to sink, climb out on top."}},
        {"Plug", {"Stand at a plug, press pick up:", "its cable and zappers go dark."}},
        {"DissolvingBlocks", {"Cracked blocks crumble under you.", "Keep running, don't stop!"}},
        {"IceSpore", {"Ice spores cling and slow you.", "Jump in water to burst one."}},
        {"IceBud", {"Touch an ice bud for shards.", "Shards count like gems."}},
        {"Lava", {"Lava burns at a touch!", "Jump while the fireballs sink."}},
        {"Teleporter", {"Step in a teleporter to reach its twin.", "Step in the twin to come back."}},
        {"FallingPlatform", {"This platform holds you two seconds,", "then it shakes and sinks: hop on!"}},
        {"Lift", {"A stone lift rides up and down.", "Step on while it is down!"}},
        {"Quicksand", {"Quicksand holds you and slows you.", "Jump, jump again to climb out!"}},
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
    // Two frames at rate 4 take 2 / 4 = 0.5, the state's length; change them together.
    c->AddState("Talk", 0.5f).Frames(SheetSprites(engine, Sheet, {Rest, Talk}), 4);
    c->AddTransition("Rest", "Talk").When("Talking", AnimatorCondition::If);
    c->AddTransition("Talk", "Rest").When("Talking", AnimatorCondition::IfNot);
    root.AddComponent<Animator>().SetController(c);

    auto& say = root.AddComponent<AISayThings>();
    for (const std::string& line : topic.lines) say.thingsToSay.push_back({line, 0});

    // A separate child lets the zone have its own layer while the owl stays on Safe.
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
    // The loop variable must stay a reference: a copy would die with its iteration and leave the
    // captured topic dangling.
    for (const Topic& topic : Topics())
        engine.RegisterTemplate(std::string("Hints/") + topic.name, [&topic](Object& root) { MakeHintOwl(root, topic); });
}

}  // namespace game
