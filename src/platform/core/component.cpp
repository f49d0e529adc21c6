/*
 * Connects a component to its engine: accessors, enabling and routines are forwarded through the
 * owning object. The base frame and contact hooks only record that they ran, which lets the engine
 * stop calling hooks a class does not override.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"

namespace platform {

Component::~Component() {
    // Needs the engine's scheduler still alive, so the engine must free its objects before that.
    if (_routineCount > 0 && _object) _object->GetEngine().Routines().StopAll(*this);
}

// The bit number is the engine's hook list index; ForEachLive tests it right after the call and
// drops the component from that list.
void Component::FixedUpdate() { _unusedHooks |= 1u << Engine::StepHook; }
void Component::Update() { _unusedHooks |= 1u << Engine::FrameHook; }
void Component::LateUpdate() { _unusedHooks |= 1u << Engine::LateHook; }
void Component::OnTriggerEnter2D(Collider2D&) { _unusedContactCalls |= 1u << 0; }
void Component::OnTriggerStay2D(Collider2D&) { _unusedContactCalls |= 1u << 1; }
void Component::OnTriggerExit2D(Collider2D&) { _unusedContactCalls |= 1u << 2; }
void Component::OnCollisionEnter2D(const Collision2D&) { _unusedContactCalls |= 1u << 3; }
void Component::OnCollisionStay2D(const Collision2D&) { _unusedContactCalls |= 1u << 4; }
void Component::OnCollisionExit2D(const Collision2D&) { _unusedContactCalls |= 1u << 5; }

Transform& Component::GetTransform() const { return _object->GetTransform(); }
Engine& Component::GetEngine() const { return _object->GetEngine(); }
Log& Component::GetLog() const { return GetEngine().GetLog(); }
Time& Component::GetTime() const { return GetEngine().GetTime(); }
bool Component::IsUnloading() const { return GetEngine().IsUnloading(); }

void Component::SetEnabled(bool enabled) {
    // A destroyed component keeps its last state, so no late OnEnable or OnDisable reaches it.
    if (_enabled == enabled || _destroyed) return;
    _enabled = enabled;
    GetEngine().ComponentEnabledChanged(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return GetEngine().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    GetEngine().Routines().Stop(handle);
    // Clears the caller's handle too, so it no longer names the stopped routine.
    handle = {};
}

void Component::StopAllRoutines() { GetEngine().Routines().StopAll(*this); }

bool Component::IsRoutineRunning(RoutineHandle handle) const { return GetEngine().Routines().IsRunning(handle); }

}  // namespace platform
