#pragma once
// One Engine owns every object, component, routine and service of a running game.
//
// One frame, in this order (tests rely on it):
//   1. services' frame begin (platform events, input state for the frame);
//   2. pending scene starts, by start priority then creation order;
//   3. zero or more fixed physics steps from the accumulator of scaled time; each step:
//      step calls, then the services' physics step (transform sync, Box2D, contact pass
//      and its calls), then routines waiting for the next physics step;
//   4. frame calls;
//   5. routine resumption, in start order;
//   6. late frame calls;
//   7. services' render (visibility reports, drawing);
//   8. deferred destroys, then a requested scene load.
// Within a phase components run in creation order.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace platform {

// A subsystem of the engine (physics, rendering, input, audio, ...) that joins the frame.
// Services are created on first use and run in ascending Order().
class EngineService {
public:
    virtual ~EngineService() = default;
    virtual int Order() const { return 0; }
    virtual void OnFrameBegin() {}
    virtual void OnPhysicsStep() {}
    virtual void OnRender() {}
    virtual void OnFrameEnd() {}
    virtual void OnSceneUnloaded() {}
    virtual void OnTransformChanged(Object&) {}
    virtual void OnLayerChanged(Object&) {}
    // Only services that return true receive transform and layer notifications.
    virtual bool WantsObjectEvents() const { return false; }
};

struct EngineConfig {
    std::uint64_t seed = 1;
    bool headless = true;
    bool touch = false;
    bool fullscreen = false;
    std::string dataDir;    // persistent data folder; empty: the platform's choice
    std::string assetRoot;  // empty: the source tree's assets/
    std::map<std::string, std::string> extra;
};

using SceneBuilder = std::function<void(Engine&)>;
using TemplateFactory = std::function<void(Object& root)>;

// Time spent in component calls and service steps, by type, while the engine holds one
// (benchmarks set it to see where a frame goes).
struct ComponentClock {
    std::map<std::type_index, double> seconds;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineConfig& Config() const { return _config; }
    EngineConfig& MutableConfig() { return _config; }
    Time& GetTime() { return _time; }
    const Time& GetTime() const { return _time; }
    Log& GetLog() { return _log; }
    void SetComponentClock(ComponentClock* clock) { _clock = clock; }
    Random& GetRandom() { return _random; }
    RoutineScheduler& Routines() { return *_routines; }

    // --- objects -------------------------------------------------------------------
    // A new empty object. Inside a scene build or template factory its components wake
    // when the outermost build ends; otherwise each wakes as it is added.
    Object& CreateObject(std::string name = "Object", Object* parent = nullptr);
    // Creation calls run inside the call. Empty for an unknown or unsafe path.
    Object* Instantiate(std::string_view templatePath, Vec3 position, float rotationZ = 0,
                        Object* parent = nullptr);
    // Re-runs the template the original came from.
    Object* Instantiate(const Object& original, Vec3 position, float rotationZ = 0, Object* parent = nullptr);
    // Deferred to the end of the frame (the next frame's end when called between frames);
    // with a delay, after that many scaled seconds (an infinite delay never comes).
    void Destroy(Object& object, float delaySeconds = 0);
    void Destroy(Component& component);
    // Marks a root object (and its children) to survive scene loads.
    void DontDestroyOnLoad(Object& object);

    // --- finds: active objects only, skipping those pending destruction, creation order.
    template <class T> T* FindObjectOfType() const {
        for (Component* c : _components)
            if (c && Findable(*c))
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (Component* c : _components)
            if (c && Findable(*c))
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }
    Object* FindWithTag(std::string_view tag) const;
    std::vector<Object*> FindObjectsWithTag(std::string_view tag) const;
    Object* Find(std::string_view name) const;
    std::size_t ObjectCount() const { return _objectCount; }

    // --- scenes and templates -------------------------------------------------------
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // At the end of this frame (at once when called outside a frame). Unknown names log
    // an error and keep the current scene. Loads never nest: one asked for while a scene
    // builds waits for the next frame's end, and one asked for while a scene unloads (from
    // a destroy handler, or at shutdown) is refused with a log line.
    void LoadScene(std::string_view name);
    void ReloadScene() { LoadScene(_sceneName); }
    const std::string& SceneName() const { return _sceneName; }
    bool IsUnloading() const { return _unloading; }
    bool IsSceneLoadPending() const { return _pendingScene.has_value(); }

    void RegisterTemplate(std::string path, TemplateFactory factory);
    bool HasTemplate(std::string_view path) const;
    std::vector<std::string> TemplatePaths() const;

    // --- assets ---------------------------------------------------------------------
    // Relative paths only: absolute paths, "..", backslashes and empty segments are refused.
    static bool IsSafeAssetPath(std::string_view path);
    const std::string& AssetRoot() const { return _assetRoot; }
    // A text asset by resource path ("Levels/level12"), trying .json, .txt and no
    // extension under the asset root; empty when missing, unsafe or over 16 MiB.
    std::optional<std::string> LoadTextAsset(std::string_view path) const;
    // Code-registered text assets take precedence over files (tests, generated content).
    void RegisterTextAsset(std::string path, std::string text);

    // --- the frame ------------------------------------------------------------------
    void Frame(float realDeltaSeconds);
    void RunFrames(int count, float realDeltaSeconds = Time::DefaultFixedDeltaTime);
    bool InFrame() const { return _inFrame; }
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

    // --- services -------------------------------------------------------------------
    template <class T> T& Service() {
        if (EngineService* s = ServiceByInfo(typeid(T))) return static_cast<T&>(*s);
        auto it = _serviceIndex.find(std::type_index(typeid(T)));
        if (it != _serviceIndex.end()) return static_cast<T&>(*it->second);
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        AddService(typeid(T), std::move(owned));
        return ref;
    }
    template <class T> T* FindService() const {
        if (EngineService* s = ServiceByInfo(typeid(T))) return static_cast<T*>(s);
        auto it = _serviceIndex.find(std::type_index(typeid(T)));
        return it == _serviceIndex.end() ? nullptr : static_cast<T*>(it->second);
    }

    void NotifyTransformChanged(Object& object);
    void NotifyLayerChanged(Object& object);

    // The per-phase lists of components that have the hook.
    enum Hook { StepHook, FrameHook, LateHook, HookCount };

private:
    friend class Object;
    friend class Component;

    bool Findable(const Component& c) const;
    std::uint64_t NextTransformRevision() { return ++_transformRevision; }
    void AddService(const std::type_info& type, std::unique_ptr<EngineService> service);
    // Services are looked up on every ray and every contact: first by the address of their
    // type's record, which is one per type in this program; the index by type stays the
    // authority when that finds nothing.
    EngineService* ServiceByInfo(const std::type_info& type) const {
        for (const auto& [info, service] : _serviceByInfo)
            if (info == &type) return service;
        return nullptr;
    }
    void Register(Object& object);
    void Register(Component& component);
    void WakeComponent(Component& c);
    void FlushPendingAwake();
    void ComponentEnabledChanged(Component& c);
    void ApplyActivation(const std::vector<Component*>& turnedOn, const std::vector<Component*>& turnedOff);
    void RunStarts();
    void RunStep();
    std::vector<EngineService*> ServiceSnapshot() const;
    void RunFrame(float realDeltaSeconds);
    void RequestDestroy(Object& object);
    template <class F> void ForEachLive(Hook hook, const char* what, F&& call);
    void CallSafely(Component& c, const char* what, const std::function<void()>& call);
    void DestroyNow(Object& object);
    void DestroyComponentNow(Component& component);
    void ProcessDestroys();
    void DoLoadScene(const std::string& name);
    void Compact();
    Object* BuildFromTemplate(const std::string& path, const TemplateFactory& factory, Vec3 position,
                              float rotationZ, Object* parent);

    EngineConfig _config;
    Time _time;
    Log _log;
    Random _random;
    std::unique_ptr<RoutineScheduler> _routines;
    std::string _assetRoot;

    std::vector<std::unique_ptr<Object>> _objects;  // creation order; null once destroyed
    std::vector<Component*> _components;            // creation order; null once destroyed
    // Creation order; null once destroyed or once the base hook ran (the component lacks it).
    std::vector<Component*> _hooks[HookCount];
    std::size_t _objectCount = 0;
    std::uint64_t _nextObjectIndex = 1;
    std::uint64_t _nextComponentIndex = 1;
    std::vector<Ref<Component>> _pendingAwake;
    std::vector<Ref<Component>> _pendingStart;
    // Queued but off, in start order, with the order's key kept so that placing new ones
    // among them asks none of them.
    struct WaitingStart {
        Ref<Component> component;
        int priority = 0;
        std::uint64_t creation = 0;
    };
    std::vector<WaitingStart> _waitingStart;
    // Set whenever a component is enabled or objects are switched on: until then every
    // waiting component is still off, so the start phase need not look at them.
    bool _maySwitchOn = false;
    bool StartOrWait(WaitingStart& entry);
    std::vector<Ref<Object>> _pendingDestroy;
    std::vector<Ref<Component>> _pendingComponentDestroy;
    struct TimedDestroy {
        Ref<Object> object;
        double due;
    };
    std::vector<TimedDestroy> _timedDestroy;
    std::uint64_t _transformRevision = 0;  // see Transform::WorldRevision
    int _buildDepth = 0;
    bool _inFrame = false;
    bool _unloading = false;
    bool _loading = false;
    bool _quitRequested = false;
    // The first emptied slot of each list since the last Compact (NoHole: none): only what
    // lies after it moves, so a frame that lost a few recent objects renumbers a few.
    static constexpr std::size_t NoHole = ~std::size_t{0};
    std::size_t _objectHole = NoHole;
    std::size_t _componentHole = NoHole;
    std::size_t _hookHole[HookCount] = {NoHole, NoHole, NoHole};

    std::map<std::string, SceneBuilder, std::less<>> _scenes;
    // Held through a shared_ptr, so an instantiation keeps its factory alive (a factory may
    // register templates, even its own path) without copying what it captured.
    std::map<std::string, std::shared_ptr<const TemplateFactory>, std::less<>> _templates;
    std::map<std::string, std::string, std::less<>> _textAssets;
    std::string _sceneName;
    std::optional<std::string> _pendingScene;

    std::vector<std::unique_ptr<EngineService>> _services;  // sorted by Order()
    ComponentClock* _clock = nullptr;
    std::map<std::type_index, EngineService*> _serviceIndex;
    std::vector<std::pair<const std::type_info*, EngineService*>> _serviceByInfo;
    std::vector<EngineService*> _objectEventServices;
};

}  // namespace platform
