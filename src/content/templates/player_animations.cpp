#include "content/templates/player_animations.h"

#include <algorithm>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/sprite_sheet.h"

namespace game {

namespace {

using platform::AnimatorCondition;
using platform::AnimatorParameterType;

constexpr const char* CharacterSheet = "characters";
constexpr float MovingSpeed = 0.1f;

// The parameters CharacterBehavior writes, in its order, then the ones set directly.
// "SpinJumping" is on while the spin of the double jump lasts (the character's spin timer
// writes it; "DoubleJumping" is off during the spin, which holds the third jump back).
constexpr const char* BoolParameters[] = {
    "Grounded", "Jumping", "Running", "Dashing", "Crouching", "LookingUp", "Diving", "Pickup",
    "FiringStop", "Firing", "MeleeAttacking", "Hurting", "DoubleJumping", "Underwater", "Flying",
    "Powerup", "Draining", "Dead", "SpinJumping",
};

std::vector<platform::SpritePtr> FramesOf(const platform::SpriteSheet* sheet, const std::string& name) {
    std::vector<platform::SpritePtr> frames;
    if (!sheet) return frames;
    if (auto single = sheet->Find(name)) return {single};
    for (int i = 0;; ++i) {
        auto s = sheet->Find(name + "_" + std::to_string(i));
        if (!s) break;
        frames.push_back(s);
    }
    return frames;
}

// When the state's own pose holds; the caller adds "not any higher pose".
void PoseConditions(platform::AnimatorTransition& t, std::string_view state) {
    if (state == "Hurt") t.When("Hurting", AnimatorCondition::If);
    if (state == "Swim") t.When("Underwater", AnimatorCondition::If);
    if (state == "MeleeCharge") t.When("MeleeAttacking", AnimatorCondition::If);
    if (state == "Hover") t.When("Flying", AnimatorCondition::If);
    if (state == "Spin") t.When("SpinJumping", AnimatorCondition::If).When("Grounded", AnimatorCondition::IfNot);
    // The spin only ever shows in the air, so it overrides the two air poses alone.
    if (state == "Jump")
        t.When("Grounded", AnimatorCondition::IfNot).When("SpinJumping", AnimatorCondition::IfNot)
            .When("vSpeed", AnimatorCondition::Greater, 0);
    if (state == "Fall")
        t.When("Grounded", AnimatorCondition::IfNot).When("SpinJumping", AnimatorCondition::IfNot)
            .When("vSpeed", AnimatorCondition::Less, 0);
    if (state == "Crouch") t.When("Grounded", AnimatorCondition::If).When("Crouching", AnimatorCondition::If);
    if (state == "LookUp") t.When("Grounded", AnimatorCondition::If).When("LookingUp", AnimatorCondition::If);
    if (state == "Run") t.When("Grounded", AnimatorCondition::If).When("Speed", AnimatorCondition::Greater, MovingSpeed);
    if (state == "Idle") t.When("Grounded", AnimatorCondition::If).When("Speed", AnimatorCondition::Less, MovingSpeed);
}

// The flag that marks a pose as taking over everything below it.
const char* OverridingFlag(std::string_view state) {
    if (state == "Hurt") return "Hurting";
    if (state == "Swim") return "Underwater";
    if (state == "MeleeCharge") return "MeleeAttacking";
    if (state == "Hover") return "Flying";
    if (state == "Crouch") return "Crouching";
    if (state == "LookUp") return "LookingUp";
    return nullptr;
}

}  // namespace

const std::vector<PlayerAnimationState>& PlayerAnimationStates() {
    static const std::vector<PlayerAnimationState> states = {
        {"AvaDeath", "death", 6, false}, {"Hurt", "hurt", 1, true},   {"Swim", "swim", 4, true},
        {"MeleeCharge", "melee", 12, true}, {"Hover", "hover", 10, true}, {"Spin", "spin", 16, true},
        {"Jump", "jump", 1, true},       {"Fall", "fall", 1, true},   {"Crouch", "crouch", 1, true},
        {"LookUp", "lookup", 1, true},   {"Run", "run", 10, true},    {"Idle", "idle", 2, true},
    };
    return states;
}

platform::AnimatorControllerPtr MakePlayerAnimator(platform::Engine& engine, std::string_view who) {
    auto controller = std::make_shared<platform::AnimatorController>(std::string(who) + "Animator");
    for (const char* name : BoolParameters) controller->AddParameter(name, AnimatorParameterType::Bool);
    controller->AddParameter("Speed", AnimatorParameterType::Float);
    controller->AddParameter("vSpeed", AnimatorParameterType::Float);
    controller->AddParameter("FiringDirection", AnimatorParameterType::Int);

    platform::SpriteSheetPtr sheet = platform::SpriteSheets::Of(engine).Find(CharacterSheet);
    const auto& states = PlayerAnimationStates();
    for (const auto& s : states) {
        auto frames = FramesOf(sheet.get(), std::string(who) + "_" + s.frames);
        float length = frames.empty() ? 1 : float(frames.size()) / s.framesPerSecond;
        // The death pose holds a little past the moment the character is switched off.
        if (std::string_view(s.state) == "AvaDeath") length = std::max(length, 0.6f);
        controller->AddState(s.state, length).Frames(std::move(frames), s.framesPerSecond).Loop(s.loop);
    }
    controller->SetDefaultState("Idle");

    // Death comes from anywhere and leaves, once played, only when "Dead" is off again
    // (a respawn). Every other pose is entered from any living pose when its own conditions
    // hold and no pose above it does, so at most one target holds at a time.
    controller->AddAnyStateTransition("AvaDeath").When("Dead", AnimatorCondition::If);
    controller->AddTransition("AvaDeath", "Idle").ExitTime(1).When("Dead", AnimatorCondition::IfNot);
    for (const auto& from : states) {
        if (std::string_view(from.state) == "AvaDeath") continue;
        std::vector<const char*> above;
        for (const auto& to : states) {
            if (std::string_view(to.state) == "AvaDeath") continue;
            if (std::string_view(to.state) != from.state) {
                auto& t = controller->AddTransition(from.state, to.state);
                PoseConditions(t, to.state);
                for (const char* flag : above) t.When(flag, AnimatorCondition::IfNot);
            }
            if (const char* flag = OverridingFlag(to.state)) above.push_back(flag);
        }
    }
    return controller;
}

}  // namespace game
