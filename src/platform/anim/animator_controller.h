#pragma once
// What an animator plays, defined in code: ordered typed parameters, layers of states
// (length, loop, sprite frames) and transitions on parameters. Built once and shared; an
// animator that already plays it notices later additions made through these calls (the
// controller's revision moves on), not writes to the fields themselves.
//
//   auto c = std::make_shared<AnimatorController>("Walker");
//   c->AddParameter("Speed", AnimatorParameterType::Float).AddParameter("Hurt", AnimatorParameterType::Bool);
//   c->AddState("Idle", 1.0f).Frames(idleSprites, 8);
//   c->AddState("Walk", 0.5f).Frames(walkSprites, 12);
//   c->AddTransition("Idle", "Walk").When("Speed", AnimatorCondition::Greater, 0.1f);
//   c->AddTransition("Walk", "Idle").When("Speed", AnimatorCondition::Less, 0.1f);
//   c->AddAnyStateTransition("Hurt").When("Hurt", AnimatorCondition::If);
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/sprite.h"

namespace platform {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float floatValue = 0;
    int intValue = 0;
    bool boolValue = false;  // also a trigger's set flag
};

struct AnimatorCondition {
    enum Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    std::string parameter;
    Mode mode = If;
    float threshold = 0;
};

struct AnimatorTransition {
    int from = -1;  // -1: from any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalised time of the source state

    AnimatorTransition& When(std::string parameter, AnimatorCondition::Mode mode, float threshold = 0);
    AnimatorTransition& ExitTime(float normalizedTime);

    std::uint64_t* revision = nullptr;  // the controller's, moved on by When and ExitTime
};

struct AnimatorState {
    std::string name;
    float length = 1;  // seconds at speed 1
    bool loop = true;
    float speed = 1;
    std::vector<SpritePtr> frames;  // swapped into the object's sprite renderer
    float frameRate = 0;            // 0: the frames spread over the length

    AnimatorState& Frames(std::vector<SpritePtr> sprites, float framesPerSecond = 0);
    AnimatorState& Loop(bool on) {
        loop = on;
        return *this;
    }
    AnimatorState& Speed(float s) {
        speed = s;
        return *this;
    }
};

struct AnimatorLayer {
    std::string name;
    float defaultWeight = 1;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    int StateIndex(std::string_view stateName) const;
};

class AnimatorController {
public:
    explicit AnimatorController(std::string name = "Controller");
    // Its transitions point at its revision, so it stays where it was made.
    AnimatorController(const AnimatorController&) = delete;
    AnimatorController& operator=(const AnimatorController&) = delete;

    const std::string& Name() const { return _name; }
    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    const std::vector<AnimatorLayer>& Layers() const { return _layers; }
    // Moves on with every addition below and every When / ExitTime on its transitions.
    std::uint64_t Revision() const { return _revision; }

    // Declared in order; a later parameter may repeat a name with another type.
    AnimatorController& AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0);
    // A new layer (the base layer, 0, always exists); returns its index.
    int AddLayer(std::string name, float defaultWeight = 0);
    // The first state added to a layer is its default state.
    AnimatorState& AddState(std::string name, float length, int layer = 0);
    void SetDefaultState(std::string_view name, int layer = 0);
    // Unknown state names give a transition that never fires.
    AnimatorTransition& AddTransition(std::string_view from, std::string_view to, int layer = 0);
    AnimatorTransition& AddAnyStateTransition(std::string_view to, int layer = 0);

private:
    AnimatorLayer& LayerAt(int layer);
    std::string _name;
    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorLayer> _layers;
    AnimatorTransition _dead;
    std::uint64_t _revision = 0;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace platform
