#pragma once
// The base of every component. The engine calls the lifecycle hooks below in the frame
// order of Engine::Frame; see engine.h.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace platform {

class Engine;
class Object;
class Transform;
class Collider2D;
struct Collision2D;
class Log;
class Time;

class Component : public Tracked {
public:
    Component() = default;
    ~Component() override;

    Object& GetObject() const { return *_object; }
    Transform& GetTransform() const;
    Engine& GetEngine() const;
    Log& GetLog() const;
    Time& GetTime() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and created.
    inline bool IsActiveAndEnabled() const;
    bool HasStarted() const { return _started; }
    std::uint64_t CreationIndex() const { return _creationIndex; }
    // True inside OnDisable/OnDestroy calls made because the scene is unloading.
    bool IsUnloading() const;

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInParent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Routines hosted on this component.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    // Lifecycle. Frame, step and contact calls reach only enabled components on active objects.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // The engine calls these only on components that override them: the base versions
    // mark themselves unused on their first call, so an override must never call them.
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    // Contact calls, the same way: bit n of the unused set is call n of this list.
    virtual void OnTriggerEnter2D(Collider2D&);
    virtual void OnTriggerStay2D(Collider2D&);
    virtual void OnTriggerExit2D(Collider2D&);
    virtual void OnCollisionEnter2D(const Collision2D&);
    virtual void OnCollisionStay2D(const Collision2D&);
    virtual void OnCollisionExit2D(const Collision2D&);
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    virtual void OnDestroy() {}
    // Scene starts run in ascending priority, then creation order (the level builder first).
    virtual int StartPriority() const { return 0; }
    // False once the base version of contact call n (in the order above) has run: the
    // component's class has none of its own, and the engine stops calling it.
    bool HearsContactCall(int n) const { return !(_unusedContactCalls >> n & 1u); }

private:
    friend class Engine;
    friend class Object;
    friend class RoutineScheduler;
    Object* _object = nullptr;
    std::uint64_t _creationIndex = 0;
    std::size_t _slot = 0;
    int _routineCount = 0;
    std::size_t _hookSlot[3] = {0, 0, 0};  // in the engine's step, frame and late lists
    std::uint8_t _unusedHooks = 0;          // bit per list: the base version ran
    std::uint8_t _unusedContactCalls = 0;   // bit per contact call: the base version ran
    bool _enabled = true;
    bool _awoken = false;
    bool _enableDelivered = false;
    bool _started = false;
    bool _startQueued = false;
    bool _destroyed = false;
};

}  // namespace platform

// The lookup templates above are defined with Object; every user of a component gets them.
#include "platform/core/object.h"
