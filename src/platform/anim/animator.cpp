/*
 * Runs a state machine per layer and shows the resulting sprite. Setting a controller copies its
 * parameters and flattens its transitions into index tables, which are rebuilt when the
 * controller's revision changes. Each advance moves the layers' times, takes at most one
 * transition per layer and then applies a frame. The setters raise a shared parameter revision
 * when a value changes, which is what tells a layer that its last fruitless search is out of date.
 */
#include "platform/anim/animator.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "platform/core/engine.h"
#include "platform/render/sprite_renderer.h"

namespace platform {

// The parameters are copied, so each animator holds its own values. They must be in place before
// the conditions are resolved, because the tables store indices into them. A null controller
// leaves the animator empty.
void Animator::SetController(AnimatorControllerPtr controller) {
    _controller = std::move(controller);
    _parameters.clear();
    _layers.clear();
    ForgetConditions();
    _resolvedRevision = Never;
    ++_parameterRevision;
    if (!_controller) return;
    _parameters = _controller->Parameters();
    ResolveConditions();
    for (auto& l : _controller->Layers()) {
        LayerState s;
        // The first layer gets full weight whatever its default says; the later ones take theirs.
        s.weight = _layers.empty() ? 1.0f : l.defaultWeight;
        // A state of -1 marks a layer without states, which the advance and the frame choice both
        // skip.
        s.state = l.states.empty() ? -1 : l.defaultState;
        _layers.push_back(s);
    }
    ApplyFrame();
}

AnimatorParameter* Animator::Find(std::string_view name, AnimatorParameterType type) {
    // The cast only takes back the const added here for the call; the object itself is not const.
    return const_cast<AnimatorParameter*>(std::as_const(*this).Find(name, type));
}

const AnimatorParameter* Animator::Find(std::string_view name, AnimatorParameterType type) const {
    // Game code sets parameters by name every frame: the length and first letter turn
    // most names away before a full comparison.
    const std::size_t size = name.size();
    const char first = size ? name[0] : '\0';
    for (auto& p : _parameters)
        if (p.type == type && p.name.size() == size && (size == 0 || p.name[0] == first) &&
            std::memcmp(p.name.data(), name.data(), size) == 0)
            return &p;
    return nullptr;
}

bool Animator::HasParameterOfType(std::string_view name, AnimatorParameterType type) const {
    return Find(name, type) != nullptr;
}

// A write that leaves the value as it was (the usual case: parts set their flags every
// frame) keeps the revision, so the layers' searches stay quiet.
void Animator::SetBool(std::string_view name, bool value) {
    auto* p = Find(name, AnimatorParameterType::Bool);
    if (!p || p->boolValue == value) return;
    p->boolValue = value;
    ++_parameterRevision;
}
void Animator::SetFloat(std::string_view name, float value) {
    auto* p = Find(name, AnimatorParameterType::Float);
    if (!p) return;
    // Equal values compare alike against every threshold, whatever the sign of a zero.
    if (!(p->floatValue == value)) ++_parameterRevision;
    // Stored even when equal, so the sign of a zero follows the last write.
    p->floatValue = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    auto* p = Find(name, AnimatorParameterType::Int);
    if (!p || p->intValue == value) return;
    p->intValue = value;
    ++_parameterRevision;
}
// A trigger is kept in boolValue and stays up until a transition that names it is taken or it is
// reset. Setting it twice before then counts once.
void Animator::SetTrigger(std::string_view name) {
    auto* p = Find(name, AnimatorParameterType::Trigger);
    if (!p || p->boolValue) return;
    p->boolValue = true;
    ++_parameterRevision;
}
void Animator::ResetTrigger(std::string_view name) {
    auto* p = Find(name, AnimatorParameterType::Trigger);
    if (!p || !p->boolValue) return;
    p->boolValue = false;
    ++_parameterRevision;
}
bool Animator::GetBool(std::string_view name) const {
    auto* p = Find(name, AnimatorParameterType::Bool);
    return p && p->boolValue;
}
float Animator::GetFloat(std::string_view name) const {
    auto* p = Find(name, AnimatorParameterType::Float);
    return p ? p->floatValue : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    auto* p = Find(name, AnimatorParameterType::Int);
    return p ? p->intValue : 0;
}

// Conditions name a parameter without its type, so the first one declared under that name is used.
const AnimatorParameter* Animator::FindAny(std::string_view name) const {
    for (auto& p : _parameters)
        if (p.name == name) return &p;
    return nullptr;
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return 0;
    return _layers[static_cast<std::size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= LayerCount() || !std::isfinite(weight)) return;
    // Above the first layer, only whether the weight is zero matters to the sprite; layers are not
    // blended.
    _layers[static_cast<std::size_t>(layer)].weight = mathf::Clamp01(weight);
}

// Switches at once, without looking at transitions, and shows the new frame immediately. Playing
// the current state again restarts it at the given time; a name that is not found changes nothing.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!_controller) return;
    auto& layers = _controller->Layers();
    if (layer >= static_cast<int>(layers.size())) return;
    for (int i = 0; i < static_cast<int>(layers.size()); ++i) {
        if (layer >= 0 && i != layer) continue;
        int s = layers[static_cast<std::size_t>(i)].StateIndex(stateName);
        if (s < 0) continue;
        Enter(i, s, normalizedTime);
        ApplyFrame();
        return;
    }
}

void Animator::Enter(int layer, int state, float normalizedTime) {
    LayerState& ls = _layers[static_cast<std::size_t>(layer)];
    const AnimatorState& s =
        _controller->Layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
    ls.state = state;
    // The time is kept in seconds of the state's own length: 0.5 into a 2 second state is 1. A
    // time that is not finite starts at the beginning.
    ls.time = std::isfinite(normalizedTime) ? normalizedTime * s.length : 0;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (!_controller || layer < 0 || layer >= LayerCount()) return info;
    const LayerState& ls = _layers[static_cast<std::size_t>(layer)];
    if (ls.state < 0) return info;
    const AnimatorState& s =
        _controller->Layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(ls.state)];
    float speed = std::fabs(s.speed * Speed);
    info.name = s.name;
    // A 1 second state at speed 2 reports 0.5. The absolute speed keeps the length positive when
    // playing backwards, and a speed of zero reports the unscaled length.
    info.length = speed > 0 ? s.length / speed : s.length;
    // The speed is already in the accumulated time, so this divides by the plain length. A state
    // without length counts as finished.
    info.normalizedTime = s.length > 0 ? ls.time / s.length : 1;
    info.loop = s.loop;
    return info;
}

void Animator::ForgetConditions() {
    _conditionParameters.clear();
    _firstCondition.clear();
    _firstTransition.clear();
    _candidates.clear();
    _firstCandidate.clear();
    _firstState.clear();
}

// Each table holds where a run starts in the next one. If layer 0 has transitions with 2 and 1
// conditions and layer 1 has one with 1, _firstCondition begins 0, 2, 3 and _firstTransition 0, 2;
// so the second transition of layer 0 reads from entry 2.
void Animator::ResolveConditions() {
    ForgetConditions();
    for (auto& layer : _controller->Layers()) {
        _firstTransition.push_back(_firstCondition.size());
        for (auto& t : layer.transitions) {
            _firstCondition.push_back(_conditionParameters.size());
            for (auto& c : t.conditions) {
                const AnimatorParameter* p = FindAny(c.parameter);
                _conditionParameters.push_back(p ? static_cast<int>(p - _parameters.data()) : -1);
            }
        }
        _firstState.push_back(_firstCandidate.size());
        for (int s = 0; s < static_cast<int>(layer.states.size()); ++s) {
            _firstCandidate.push_back(_candidates.size());
            for (int pass = 0; pass < 2; ++pass)
                for (std::size_t ti = 0; ti < layer.transitions.size(); ++ti) {
                    const AnimatorTransition& t = layer.transitions[ti];
                    // An any-state transition is not offered to the state it leads to, or it would
                    // keep restarting that state while its conditions hold. A state's own
                    // transition back to itself is allowed.
                    const bool leaves = pass == 0 ? t.from == -1 && t.to != s : t.from == s;
                    if (leaves && (t.hasExitTime || !t.conditions.empty()))
                        _candidates.push_back(static_cast<std::uint32_t>(ti));
                }
        }
    }
    // The closing entries give the last run an end, since a run is read up to the start of the
    // next.
    _firstTransition.push_back(_firstCondition.size());
    _firstCondition.push_back(_conditionParameters.size());
    _firstState.push_back(_firstCandidate.size());
    _firstCandidate.push_back(_candidates.size());
    _resolvedRevision = _controller->Revision();
    // Quiet marks found with the old tables say nothing about the new ones.
    for (LayerState& ls : _layers) ls.quietRevision = Never;
}

// All conditions must hold, so an empty list passes and leaves the decision to the exit time. The
// pointer is to this transition's own run of parameter indices.
bool Animator::ConditionsHold(const AnimatorTransition& t, const int* parameters) const {
    for (std::size_t i = 0; i < t.conditions.size(); ++i) {
        const AnimatorCondition& c = t.conditions[i];
        // A condition on an undeclared parameter fails, and its whole transition with it.
        if (parameters[i] < 0) return false;
        const AnimatorParameter& p = _parameters[static_cast<std::size_t>(parameters[i])];
        if (c.mode == AnimatorCondition::If || c.mode == AnimatorCondition::IfNot) {
            if (p.boolValue != (c.mode == AnimatorCondition::If)) return false;
            continue;
        }
        // Flags compare as 1 or 0, so Greater with a threshold of 0.5 holds for a set one.
        float v = p.type == AnimatorParameterType::Float ? p.floatValue
                  : p.type == AnimatorParameterType::Int ? float(p.intValue)
                                                         : (p.boolValue ? 1.0f : 0.0f);
        bool ok = false;
        switch (c.mode) {
            case AnimatorCondition::Greater:
                ok = v > c.threshold;
                break;
            case AnimatorCondition::Less:
                ok = v < c.threshold;
                break;
            case AnimatorCondition::Equals:
                ok = v == c.threshold;
                break;
            case AnimatorCondition::NotEqual:
                ok = v != c.threshold;
                break;
            default:
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Clears only the triggers the taken transition names. Layers are advanced from the first up, so a
// trigger used by a lower layer is already down when a higher one searches in the same advance.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
    for (auto& c : t.conditions)
        for (auto& p : _parameters)
            if (p.name == c.parameter && p.type == AnimatorParameterType::Trigger && p.boolValue) {
                p.boolValue = false;
                ++_parameterRevision;
            }
}

void Animator::Update() {
    Advance(GetTime().DeltaTime());
}

void Animator::Advance(float seconds) {
    // Written this way round so that NaN is turned away along with negative times.
    if (!_controller || !(seconds >= 0)) return;
    if (_resolvedRevision != _controller->Revision()) ResolveConditions();
    auto& layers = _controller->Layers();
    for (std::size_t li = 0; li < layers.size() && li < _layers.size(); ++li) {
        LayerState& ls = _layers[li];
        const AnimatorLayer& layer = layers[li];
        if (ls.state < 0) continue;
        const AnimatorState& s = layer.states[static_cast<std::size_t>(ls.state)];
        ls.time += seconds * s.speed * Speed;
        // A looping state's time is not wrapped: 3 seconds into a 2 second loop is 1.5, so an exit
        // time above 1 can wait for a later cycle.
        if (!s.loop && ls.time > s.length) ls.time = s.length;
        float normalized = s.length > 0 ? ls.time / s.length : 1;
        if (ls.quietRevision == _parameterRevision && ls.quietState == ls.state && normalized < ls.quietUntil)
            continue;
        // The first transition out of the state whose exit time has come and whose
        // conditions hold is taken.
        const std::size_t* first = _firstCandidate.data() + _firstState[li] + static_cast<std::size_t>(ls.state);
        const std::size_t* conditions = _firstCondition.data() + _firstTransition[li];
        float until = INFINITY;
        const AnimatorTransition* taken = nullptr;
        for (std::size_t k = first[0]; k < first[1]; ++k) {
            const std::uint32_t ti = _candidates[k];
            const AnimatorTransition& t = layer.transitions[ti];
            if (t.hasExitTime && normalized < t.exitTime) {
                until = std::min(until, t.exitTime);
                continue;
            }
            // A transition that fails here adds nothing to the time limit: its exit time has
            // passed, so only a parameter change can let it fire, and that moves the revision.
            if (!ConditionsHold(t, _conditionParameters.data() + conditions[ti])) continue;
            taken = &t;
            break;
        }
        if (!taken) {
            ls.quietRevision = _parameterRevision;
            ls.quietState = ls.state;
            // With a 2 second state and a nearest exit time of 0.75, the search rests until 1.5
            // seconds. Infinity means it rests until a parameter changes.
            ls.quietUntil = until;
            continue;
        }
        ConsumeTriggers(*taken);
        // The new state starts at 0 and is not searched until the next advance.
        Enter(static_cast<int>(li), taken->to, 0);
    }
    ApplyFrame();
}

SpriteRenderer* Animator::Renderer() {
    const Object& object = GetObject();
    // The lookup is repeated only when the component list has changed, which also keeps a pointer
    // to a removed renderer from being used.
    if (_rendererRevision != object.ComponentsRevision()) {
        _renderer = object.GetComponent<SpriteRenderer>();
        _rendererRevision = object.ComponentsRevision();
    }
    return _renderer;
}

void Animator::ApplyFrame() {
    if (!_controller) return;
    auto* renderer = Renderer();
    if (!renderer) return;
    auto& layers = _controller->Layers();
    // The topmost layer with weight that has frames decides the sprite.
    for (std::size_t li = _layers.size(); li-- > 0;) {
        const LayerState& ls = _layers[li];
        // The first layer counts even at zero weight, as the fallback below the others.
        if (ls.state < 0 || (li > 0 && ls.weight <= 0)) continue;
        const AnimatorState& s = layers[li].states[static_cast<std::size_t>(ls.state)];
        if (s.frames.empty()) continue;
        int n = static_cast<int>(s.frames.size());
        // Without a rate of its own, a state spreads its frames over its length: 4 frames in 2
        // seconds give 2 per second. With neither, the rate is 0 and the first frame stays.
        float rate = s.frameRate > 0 ? s.frameRate : (s.length > 0 ? float(n) / s.length : 0);
        // A truncation is the floor for the usual non-negative times, without a library call.
        const float at = ls.time * rate + 1e-4f;
        // The small amount added above keeps a product that rounds to just under a whole number
        // from showing the previous frame. Negative times need the real floor: -0.5 must give -1,
        // not 0.
        int frame = at >= 0 && at < 2147483648.0f ? static_cast<int>(at) : static_cast<int>(std::floor(at));
        // With 4 frames, a loop turns 5 into 1 and -1 into 3, while a state that does not loop
        // holds at 3 and 0.
        frame = s.loop ? ((frame % n) + n) % n : std::min(std::max(frame, 0), n - 1);
        const SpritePtr& sprite = s.frames[static_cast<std::size_t>(frame)];
        if (renderer->GetSprite() != sprite) renderer->SetSprite(sprite);
        return;
    }
}

}  // namespace platform
