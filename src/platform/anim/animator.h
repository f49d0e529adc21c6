#pragma once
// Plays an AnimatorController on its object: the typed parameters in declaration order,
// one current state per layer with its time, transitions on parameters each frame, and the
// current state's sprite frames written into the object's sprite renderer. Writes to a name
// not declared with that type are ignored; the current state and its length are valid as
// soon as the controller is set (so right after the object is made).
#include <cstdint>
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

class SpriteRenderer;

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
    static constexpr std::uint64_t Never = ~std::uint64_t{0};
    struct LayerState {
        float weight = 1;
        int state = -1;
        float time = 0;  // seconds into the state
        // The last search of this layer took nothing, under these parameter values, in this
        // state. Conditions read only parameters and exit times only the state's time, so it
        // takes nothing again while the three stay and the time is short of `quietUntil`,
        // the nearest exit time the search passed over.
        std::uint64_t quietRevision = Never;
        int quietState = -1;
        float quietUntil = 0;
    };
    AnimatorParameter* Find(std::string_view name, AnimatorParameterType type);
    const AnimatorParameter* Find(std::string_view name, AnimatorParameterType type) const;
    const AnimatorParameter* FindAny(std::string_view name) const;
    bool ConditionsHold(const AnimatorTransition& t, const int* parameters) const;
    void ForgetConditions();
    void ResolveConditions();
    void ConsumeTriggers(const AnimatorTransition& t);
    void Enter(int layer, int state, float normalizedTime);
    void ApplyFrame();
    SpriteRenderer* Renderer();

    AnimatorControllerPtr _controller;
    std::vector<AnimatorParameter> _parameters;
    // Moves on with every change of a parameter's value.
    std::uint64_t _parameterRevision = 0;
    std::vector<LayerState> _layers;
    // Worked out from the controller at this revision of it:
    std::uint64_t _resolvedRevision = Never;
    // the parameter each condition reads (its index in _parameters, -1 when none has its
    // name), so a frame compares no names: condition c of transition t on layer l is
    // _conditionParameters[_firstCondition[_firstTransition[l] + t] + c];
    std::vector<int> _conditionParameters;
    std::vector<std::size_t> _firstCondition;
    std::vector<std::size_t> _firstTransition;
    // and the transitions that may leave each state, in the order they are tried (any-state
    // ones first, then the state's own, each in declaration order; those that can never
    // fire left out): state s of layer l tries _candidates[_firstCandidate[_firstState[l] + s]]
    // up to the next state's first.
    std::vector<std::uint32_t> _candidates;
    std::vector<std::size_t> _firstCandidate;
    std::vector<std::size_t> _firstState;
    // The object's first sprite renderer, as of this revision of its component list.
    SpriteRenderer* _renderer = nullptr;
    std::uint64_t _rendererRevision = Never;
};

}  // namespace platform
