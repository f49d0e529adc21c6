/*
 * Builds an animation graph by appending to plain vectors through chainable calls. Transitions
 * refer to states by their index within one layer, so both states must be added before the
 * transition that joins them. Transitions stored in a layer hold a pointer to the controller's
 * revision counter, which lets When and ExitTime move it on after the transition is made. The
 * references handed back point into those vectors, so use them at once: a later addition to the
 * same layer can move the elements.
 */
#include "platform/anim/animator_controller.h"

namespace platform {

AnimatorTransition& AnimatorTransition::When(std::string parameter, AnimatorCondition::Mode mode,
                                             float threshold) {
    conditions.push_back({std::move(parameter), mode, threshold});
    // Null for the _dead transition, which sits in no layer, so editing it leaves the counter
    // alone.
    if (revision) ++*revision;
    return *this;
}

AnimatorTransition& AnimatorTransition::ExitTime(float normalizedTime) {
    hasExitTime = true;
    exitTime = normalizedTime;
    if (revision) ++*revision;
    return *this;
}

AnimatorState& AnimatorState::Frames(std::vector<SpritePtr> sprites, float framesPerSecond) {
    frames = std::move(sprites);
    frameRate = framesPerSecond;
    return *this;
}

// The first match wins, so a later state with the same name in this layer can't be reached by
// name.
int AnimatorLayer::StateIndex(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

AnimatorController::AnimatorController(std::string name) : _name(std::move(name)) {
    // LayerAt falls back to element 0 for an index out of range, so a layer must exist from the
    // start.
    _layers.push_back({"Base Layer", 1, 0, {}, {}});
}

AnimatorController& AnimatorController::AddParameter(std::string name, AnimatorParameterType type,
                                                     float defaultValue) {
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = type;
    // Only the field matching the type takes the default: an Int cuts 2.9 to 2, and a Trigger
    // starts unset whatever is passed.
    p.floatValue = type == AnimatorParameterType::Float ? defaultValue : 0;
    p.intValue = type == AnimatorParameterType::Int ? static_cast<int>(defaultValue) : 0;
    p.boolValue = type == AnimatorParameterType::Bool && defaultValue != 0;
    _parameters.push_back(std::move(p));
    ++_revision;
    return *this;
}

int AnimatorController::AddLayer(std::string name, float defaultWeight) {
    _layers.push_back({std::move(name), defaultWeight, 0, {}, {}});
    ++_revision;
    return static_cast<int>(_layers.size()) - 1;
}

AnimatorLayer& AnimatorController::LayerAt(int layer) {
    if (layer < 0 || layer >= static_cast<int>(_layers.size())) return _layers[0];
    return _layers[static_cast<std::size_t>(layer)];
}

AnimatorState& AnimatorController::AddState(std::string name, float length, int layer) {
    AnimatorLayer& l = LayerAt(layer);
    AnimatorState s;
    s.name = std::move(name);
    s.length = length > 0 ? length : 0;
    l.states.push_back(std::move(s));
    ++_revision;
    return l.states.back();
}

void AnimatorController::SetDefaultState(std::string_view name, int layer) {
    AnimatorLayer& l = LayerAt(layer);
    int i = l.StateIndex(name);
    if (i >= 0) l.defaultState = i;
    ++_revision;
}

AnimatorTransition& AnimatorController::AddTransition(std::string_view from, std::string_view to, int layer) {
    AnimatorLayer& l = LayerAt(layer);
    int a = l.StateIndex(from), b = l.StateIndex(to);
    // The reset drops conditions that an earlier failed call left in this shared slot, and sets
    // its revision pointer back to null.
    if (a < 0 || b < 0) return _dead = {};
    l.transitions.push_back({a, b, {}, false, 1, &_revision});
    ++_revision;
    return l.transitions.back();
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string_view to, int layer) {
    AnimatorLayer& l = LayerAt(layer);
    int b = l.StateIndex(to);
    if (b < 0) return _dead = {};
    l.transitions.push_back({-1, b, {}, false, 1, &_revision});
    ++_revision;
    return l.transitions.back();
}

}  // namespace platform
