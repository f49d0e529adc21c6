#pragma once
// Plays an AnimatorController on its object: the typed parameters in declaration order,
// one current state per layer with its time, transitions on parameters each frame, and the
// current state's sprite frames written into the object's sprite renderer. Writes to a name
// not declared with that type are ignored; the current state and its length are valid as
// soon as the controller is set (so right after the object is made).
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/core/component.h"

namespace platform {

struct AnimatorStateInfo {
    std::string name;
    float length = 0;          // seconds, with the state's and the animator's speed
    float normalizedTime = 0;  // 1 per completed cycle
    bool loop = true;
    bool IsName(std::string_view n) const { return name == n; }
};

class Animator : public Component {
public:
    float Speed = 1;

    void SetController(AnimatorControllerPtr controller);
    const AnimatorControllerPtr& Controller() const { return _controller; }

    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    // True at the first parameter whose name and type both match.
    bool HasParameterOfType(std::string_view name, AnimatorParameterType type) const;
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    // 0 / false for an undeclared name.
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;

    int LayerCount() const { return static_cast<int>(_layers.size()); }
    float GetLayerWeight(int layer) const;
    // Out-of-range layers are ignored.
    void SetLayerWeight(int layer, float weight);
    // Starts the named state on a layer (-1: the first layer that has it) at a normalised time.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;

    void Update() override;
    // Advances by the given seconds (the frame call does this with the frame time).
    void Advance(float seconds);

private:
    struct LayerState {
        float weight = 1;
        int state = -1;
        float time = 0;  // seconds into the state
    };
    AnimatorParameter* Find(std::string_view name, AnimatorParameterType type);
    const AnimatorParameter* Find(std::string_view name, AnimatorParameterType type) const;
    const AnimatorParameter* FindAny(std::string_view name) const;
    bool ConditionsHold(const AnimatorTransition& t, const int* parameters) const;
    void ResolveConditions();
    void ConsumeTriggers(const AnimatorTransition& t);
    void Enter(int layer, int state, float normalizedTime);
    void ApplyFrame();

    AnimatorControllerPtr _controller;
    std::vector<AnimatorParameter> _parameters;
    std::vector<LayerState> _layers;
    // The parameter each condition reads (its index in _parameters, -1 when none has its
    // name), so a frame compares no names. Condition c of transition t on layer l is
    // _conditionParameters[_firstCondition[_firstTransition[l] + t] + c]; worked out again
    // if the controller gains transitions or conditions after it was set.
    std::vector<int> _conditionParameters;
    std::vector<std::size_t> _firstCondition;
    std::vector<std::size_t> _firstTransition;
};

}  // namespace platform
