/*
 * Owns objects, services, scenes and templates, and drives them through a fixed order of phases
 * each frame. A new component is registered, woken at once or after the build in progress, and
 * then queued until RunStarts calls its Start. Destroy requests are queued as well and carried out
 * late in the frame or during a scene load. Teardown leaves null holes in the lists, so loops by
 * index stay valid while handlers run, and Compact closes them afterwards. Exceptions from
 * component handlers are logged and do not end the phase.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <sstream>

#include "platform/services/file_io.h"

namespace platform {

namespace {
constexpr std::size_t MaxTextAssetBytes = 16u << 20;
constexpr double StepEpsilon = 1e-7;
// Start may create components that need starting in the same phase, which takes another pass. The
// cap keeps an endless chain from hanging the frame; what is left stays queued for the next one.
constexpr int MaxStartPasses = 8;

// "enemies/bat" gives "bat"; a path without a slash is returned whole.
std::string LastSegment(std::string_view path) {
    auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}
}  // namespace

// Kept out of line so the building of strings stays away from the loops that call hooks. A null
// error, used for exceptions not derived from std::exception, leaves out the text after "failed".
[[gnu::cold, gnu::noinline]] static void LogFailure(Log& log, Component& c, const char* what, const char* error) {
    std::string line = std::string(what) + " of '" + c.GetObject().Name() + "' failed";
    if (error) line += std::string(": ") + error;
    log.Error(line);
}

template <class F>
static void Guarded(Log& log, Component& c, const char* what, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        LogFailure(log, c, what, e.what());
    } catch (...) {
        LogFailure(log, c, what, nullptr);
    }
}

Engine::Engine(EngineConfig config) : _config(std::move(config)), _random(_config.seed) {
    _routines = std::make_unique<RoutineScheduler>(*this);
    _assetRoot = _config.assetRoot.empty() ? std::string(DEZ_SOURCE_ASSETS) : _config.assetRoot;
}

Engine::~Engine() {
    // Shutting down tears the scene down like an unload, so destroy handlers know.
    _unloading = true;
    // Goes by index and reads the size again each turn, because destroy handlers may create
    // objects and make the vector reallocate. Only roots are picked; DestroyNow takes their
    // children along.
    for (std::size_t i = 0; i < _objects.size(); ++i)
        if (_objects[i] && !_objects[i]->_parent) DestroyNow(*_objects[i]);
    _objects.clear();
    _components.clear();
    for (auto& list : _hooks) list.clear();
    // Must come after the objects are freed: a component's destructor calls the scheduler when it
    // still hosts routines.
    _routines.reset();
    _objectEventServices.clear();
    // Services go last and in reverse order: later ones may use earlier ones.
    while (!_services.empty()) _services.pop_back();
}

// ------------------------------------------------------------------ objects

Object& Engine::CreateObject(std::string name, Object* parent) {
    auto owned = std::make_unique<Object>(*this, std::move(name));
    Object& o = *owned;
    // Takes the current size of _objects as the slot, so it must run before the push_back.
    Register(o);
    _objects.push_back(std::move(owned));
    if (parent) o.SetParent(parent, false);
    return o;
}

void Engine::Register(Object& object) {
    object._creationIndex = _nextObjectIndex++;
    object._slot = _objects.size();
    ++_objectCount;
}

void Engine::Register(Component& c) {
    c._creationIndex = _nextComponentIndex++;
    c._slot = _components.size();
    _components.push_back(&c);
    // Every component starts out in all three hook lists; ForEachLive takes it off a list once the
    // base version of that hook has run.
    for (int h = 0; h < HookCount; ++h) {
        c._hookSlot[h] = _hooks[h].size();
        _hooks[h].push_back(&c);
    }
    // During a template or scene build, waking waits until the outermost build is finished.
    // Outside one, a component on an inactive object is not woken here but by ApplyActivation when
    // the object is switched on.
    if (_buildDepth > 0) _pendingAwake.emplace_back(&c);
    else if (c.GetObject().ActiveInHierarchy()) WakeComponent(c);
}

void Engine::WakeComponent(Component& c) {
    if (c._awoken || c._destroyed) return;
    // Set before the call, so a handler that leads back here cannot run Awake twice. Awake also
    // runs on a disabled component; only OnEnable depends on the enabled flag, which is read after
    // Awake because Awake may change it.
    c._awoken = true;
    Guarded(_log, c, "Awake", [&] { c.Awake(); });
    if (c._destroyed) return;
    if (c._enabled && c.GetObject().ActiveInHierarchy() && !c._enableDelivered) {
        c._enableDelivered = true;
        Guarded(_log, c, "OnEnable", [&] { c.OnEnable(); });
    }
    // Queued even when the component is off; StartOrWait moves it to the waiting list then.
    if (!c._startQueued) {
        c._startQueued = true;
        _pendingStart.emplace_back(&c);
    }
}

void Engine::FlushPendingAwake() {
    while (!_pendingAwake.empty()) {
        // An Awake may instantiate a template, which fills _pendingAwake again and flushes it in a
        // nested call. Taking the list out first keeps this walk valid. Components on inactive
        // objects drop out here and are woken when their object is activated.
        auto list = std::move(_pendingAwake);
        _pendingAwake.clear();
        for (auto& r : list) {
            Component* c = r.Get();
            if (!c || c->_destroyed || c->_awoken) continue;
            if (c->GetObject().ActiveInHierarchy()) WakeComponent(*c);
        }
    }
}

void Engine::ComponentEnabledChanged(Component& c) {
    // Tells RunStarts that a waiting component may now be able to start; without it the waiting
    // list would be skipped.
    if (c._enabled) _maySwitchOn = true;
    // Before Awake there is nothing to deliver; WakeComponent reads the enabled flag itself. After
    // that, _enableDelivered keeps OnEnable and OnDisable strictly in turn.
    if (!c._awoken) return;
    if (c._enabled && c.GetObject().ActiveInHierarchy() && !c._enableDelivered) {
        c._enableDelivered = true;
        Guarded(_log, c, "OnEnable", [&] { c.OnEnable(); });
    } else if (!c._enabled && c._enableDelivered) {
        c._enableDelivered = false;
        Guarded(_log, c, "OnDisable", [&] { c.OnDisable(); });
    }
}

void Engine::ApplyActivation(const std::vector<Component*>& turnedOn, const std::vector<Component*>& turnedOff) {
    // Components are only freed at the end of a frame, so these pointers stay valid here.
    // Each handler may switch things again, so every component is checked as it comes up.
    for (Component* c : turnedOff) {
        if (c->_destroyed || c->GetObject().ActiveInHierarchy()) continue;
        if (c->_enableDelivered) {
            c->_enableDelivered = false;
            Guarded(_log, *c, "OnDisable", [&] { c->OnDisable(); });
        }
        // Asked again because OnDisable may have switched the object back on, in which case its
        // routines go on. ComponentEnabledChanged makes no such call when only the component is
        // disabled.
        if (!c->GetObject().ActiveInHierarchy()) _routines->StopAll(*c);
    }
    if (!turnedOn.empty()) _maySwitchOn = true;
    for (Component* c : turnedOn) {
        if (c->_destroyed || !c->GetObject().ActiveInHierarchy()) continue;
        if (!c->_awoken) {
            if (_buildDepth == 0) WakeComponent(*c);
            continue;
        }
        if (c->_enabled && !c->_enableDelivered) {
            c->_enableDelivered = true;
            Guarded(_log, *c, "OnEnable", [&] { c->OnEnable(); });
        }
    }
}

Object* Engine::BuildFromTemplate(const std::string& path, const TemplateFactory& factory, Vec3 position,
                                  float rotationZ, Object* parent) {
    // While the depth is above zero, new components do not wake. The parent, rotation and position
    // are therefore set before any Awake runs.
    ++_buildDepth;
    Object& root = CreateObject(LastSegment(path));
    root._templatePath = path;
    try {
        // A factory that throws does not undo its work: the error is logged and the object is
        // placed, woken and returned with whatever it has so far.
        factory(root);
    } catch (const std::exception& e) {
        _log.Error("Template '" + path + "' failed: " + e.what());
    } catch (...) {
        _log.Error("Template '" + path + "' failed");
    }
    if (parent) root.SetParent(parent, false);
    root.GetTransform().SetEulerZ(rotationZ);
    root.GetTransform().SetPosition(position);
    --_buildDepth;
    // A template built inside another template or a scene leaves the flush to the outermost build.
    if (_buildDepth == 0) FlushPendingAwake();
    return &root;
}

Object* Engine::Instantiate(std::string_view templatePath, Vec3 position, float rotationZ, Object* parent) {
    if (!IsSafeAssetPath(templatePath)) return nullptr;
    auto it = _templates.find(templatePath);
    if (it == _templates.end()) return nullptr;
    // Holding a share keeps the factory alive while it runs, even if the same path is registered
    // again meanwhile.
    std::shared_ptr<const TemplateFactory> factory = it->second;
    return BuildFromTemplate(it->first, *factory, position, rotationZ, parent);
}

// Builds a fresh object from the template path the original was made from, so changes made to the
// original since then are not carried over.
Object* Engine::Instantiate(const Object& original, Vec3 position, float rotationZ, Object* parent) {
    if (original._templatePath.empty()) {
        _log.Error("Cannot copy '" + original._name + "': it was not made from a template");
        return nullptr;
    }
    return Instantiate(original._templatePath, position, rotationZ, parent);
}

void Engine::Destroy(Object& object, float delaySeconds) {
    if (object._destroyRequested) return;
    // Zero, negative and NaN delays all fail this test and request destruction right away. Other
    // delays count game time, which follows the time scale: 2.5 s asked at game time 10 falls due
    // at 12.5.
    if (delaySeconds > 0) {
        if (std::isinf(delaySeconds)) return;  // never
        _timedDestroy.push_back({Ref<Object>(object), _time._gameTime + delaySeconds});
        return;
    }
    RequestDestroy(object);
}

void Engine::RequestDestroy(Object& object) {
    if (object._destroyRequested) return;
    // Only marks and queues; the object lives until ProcessDestroys, so references held during the
    // current phase stay valid.
    object._destroyRequested = true;
    object.RefreshPendingDestroy();
    _pendingDestroy.emplace_back(object);
}

void Engine::Destroy(Component& component) {
    if (component._destroyed) return;
    // _destroyed is set only at teardown, so two requests in one frame queue the component twice.
    // ProcessDestroys tests each reference before using it.
    _pendingComponentDestroy.emplace_back(component);
}

void Engine::DontDestroyOnLoad(Object& object) {
    Object* root = &object;
    while (root->_parent) root = root->_parent;
    // DoLoadScene looks at the flag on roots only, so marking a child alone would not save it from
    // going down with its parent.
    root->_survivesLoad = true;
}

// Runs the last handlers and removes the component from the engine's lists, but does not free it;
// the owning object still holds it. OnDestroy is called only if Awake was.
void Engine::DestroyComponentNow(Component& c) {
    if (c._destroyed) return;
    if (c._enableDelivered) {
        c._enableDelivered = false;
        Guarded(_log, c, "OnDisable", [&] { c.OnDisable(); });
    }
    // Marked first, so a teardown walk that a handler sets off skips it.
    c._destroyed = true;
    c._object->ForgetLookups();
    if (c._awoken) Guarded(_log, c, "OnDestroy", [&] { c.OnDestroy(); });
    _routines->StopAll(c);
    // Emptied, not erased, so the slots of the others stay right while loops run. The hole index
    // keeps the lowest empty slot: freeing slot 7 and then 3 leaves 3, where Compact begins.
    _components[c._slot] = nullptr;
    _componentHole = std::min(_componentHole, c._slot);
    for (int h = 0; h < HookCount; ++h)
        if (c._hookSlot[h] < _hooks[h].size() && _hooks[h][c._hookSlot[h]] == &c) {
            _hooks[h][c._hookSlot[h]] = nullptr;
            _hookHole[h] = std::min(_hookHole[h], c._hookSlot[h]);
        }
}

void Engine::DestroyNow(Object& object) {
    if (object._dying || _objects[object._slot].get() != &object) return;  // gone or going
    // Set before any handler runs, so a handler that comes back to this object returns at the
    // check above.
    object._dying = true;
    object._destroyRequested = true;
    object._pendingDestroy = true;
    // Handlers may add components and children, or move children in and out: keep going
    // until neither list grows, so nothing is left pointing at this object once it is freed.
    std::size_t destroyed = 0;
    for (;;) {
        for (; destroyed < object._components.size(); ++destroyed)
            DestroyComponentNow(*object._components[destroyed]);
        if (object._children.empty()) break;
        Object* child = object._children.front();
        DestroyNow(*child);
        // Normally the child has unlinked itself from its parent by now. One that was already
        // dying returned early and is still in front, and without this step the loop would never
        // end.
        if (!object._children.empty() && object._children.front() == child) {
            object._children.erase(object._children.begin());  // one already dying further up
            child->_parent = nullptr;
            child->_transform.Renumber(NextTransformRevision());
        }
    }
    if (object._parent) {
        auto& s = object._parent->_children;
        if (auto it = std::find(s.begin(), s.end(), &object); it != s.end()) s.erase(it);
        object._parent = nullptr;
    }
    --_objectCount;
    _objectHole = std::min(_objectHole, object._slot);
    // Frees the object, so the reference must not be used after this. The slot stays as a hole.
    _objects[object._slot].reset();
}

void Engine::ProcessDestroys() {
    for (std::size_t i = 0; i < _timedDestroy.size();) {
        auto& t = _timedDestroy[i];
        if (!t.object) {
            _timedDestroy.erase(_timedDestroy.begin() + static_cast<long>(i));
        } else if (_time._gameTime + 1e-6 >= t.due) {
            // The entry is erased next, so the pointer is taken out first. The index does not move
            // on after an erase, because the following entry slides into its place.
            Object* o = t.object.Get();
            _timedDestroy.erase(_timedDestroy.begin() + static_cast<long>(i));
            RequestDestroy(*o);
        } else {
            ++i;
        }
    }
    // Destroy handlers may destroy more; keep going until nothing is left.
    while (!_pendingComponentDestroy.empty() || !_pendingDestroy.empty()) {
        // Both queues are moved out before they are walked, since handlers may add to them; the
        // outer loop picks up those additions. Components go before objects in each round.
        auto comps = std::move(_pendingComponentDestroy);
        _pendingComponentDestroy.clear();
        for (auto& c : comps)
            if (c) {
                Component* comp = c.Get();
                DestroyComponentNow(*comp);
                Object& owner = comp->GetObject();
                auto& list = owner._components;
                auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == comp; });
                // This erase is what frees the component; until here the owner's list kept it
                // valid after its handlers ran.
                if (it != list.end()) list.erase(it);
                owner.ForgetLookups();
            }
        auto objs = std::move(_pendingDestroy);
        _pendingDestroy.clear();
        for (auto& o : objs)
            if (o) DestroyNow(*o);
    }
}

// The enabled flag is left out: a disabled component can still be found as long as its object is
// active.
bool Engine::Findable(const Component& c) const {
    const Object& o = c.GetObject();
    return !c._destroyed && o._activeInHierarchy && !o._pendingDestroy;
}

// Returns the first match in list order, which is creation order because Compact keeps it. Freed
// slots are null until then and have to be skipped.
Object* Engine::FindWithTag(std::string_view tag) const {
    for (auto& o : _objects)
        if (o && o->_activeInHierarchy && !o->_pendingDestroy && o->_tag == tag) return o.get();
    return nullptr;
}

std::vector<Object*> Engine::FindObjectsWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (auto& o : _objects)
        if (o && o->_activeInHierarchy && !o->_pendingDestroy && o->_tag == tag) out.push_back(o.get());
    return out;
}

Object* Engine::Find(std::string_view name) const {
    for (auto& o : _objects)
        if (o && o->_activeInHierarchy && !o->_pendingDestroy && o->_name == name) return o.get();
    return nullptr;
}

// ------------------------------------------------------------------ scenes, templates, assets

void Engine::RegisterScene(std::string name, SceneBuilder builder) { _scenes[std::move(name)] = std::move(builder); }

bool Engine::HasScene(std::string_view name) const { return _scenes.find(name) != _scenes.end(); }

void Engine::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        _log.Error("Scene '" + std::string(name) + "' couldn't be loaded: it is not registered");
        return;
    }
    if (_unloading) {
        _log.Info("Scene '" + std::string(name) + "' not loaded: asked for while a scene unloads");
        return;
    }
    // Loading now would free objects that the running phase or builder still uses. One name is
    // kept, so the last request wins; RunFrame loads it after the frame's destroys.
    if (_inFrame || _loading) _pendingScene = std::string(name);
    else DoLoadScene(std::string(name));
}

void Engine::DoLoadScene(const std::string& name) {
    auto it = _scenes.find(name);
    if (it == _scenes.end()) return;
    _loading = true;
    _unloading = true;
    // Objects created by handlers during the walk are appended and reached too, as the size is
    // read each turn.
    for (std::size_t i = 0; i < _objects.size(); ++i) {
        Object* o = _objects[i].get();
        if (o && !o->_parent && !o->_survivesLoad) DestroyNow(*o);
    }
    // Carries out requests still queued, among them those for surviving objects, while handlers
    // can still see that the scene is unloading.
    ProcessDestroys();
    _unloading = false;
    for (EngineService* s : ServiceSnapshot()) s->OnSceneUnloaded();
    // Timers whose object is gone are dropped; those of surviving objects keep running.
    std::erase_if(_timedDestroy, [](const TimedDestroy& t) { return !t.object; });
    Compact();
    _time._sinceSceneLoad = 0;
    _sceneName = name;
    _log.Event("scene " + name);
    // A copy, so the builder may register a scene under the same name without destroying the
    // function that is running.
    SceneBuilder builder = it->second;
    // Holds back every Awake until the whole scene exists, so components can find each other
    // whatever order they were made in.
    ++_buildDepth;
    try {
        builder(*this);
    } catch (const std::exception& e) {
        _log.Error("Scene '" + name + "' failed to build: " + e.what());
    } catch (...) {
        _log.Error("Scene '" + name + "' failed to build");
    }
    --_buildDepth;
    if (_buildDepth == 0) FlushPendingAwake();
    _loading = false;
}

void Engine::RegisterTemplate(std::string path, TemplateFactory factory) {
    _templates[std::move(path)] = std::make_shared<const TemplateFactory>(std::move(factory));
}

bool Engine::HasTemplate(std::string_view path) const { return _templates.find(path) != _templates.end(); }

std::vector<std::string> Engine::TemplatePaths() const {
    std::vector<std::string> out;
    for (auto& [k, v] : _templates) out.push_back(k);
    return out;
}

bool Engine::IsSafeAssetPath(std::string_view path) {
    if (path.empty() || path.size() > 512) return false;
    if (path.front() == '/' || path.find('\\') != std::string_view::npos || path.find(':') != std::string_view::npos)
        return false;
    if (path.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    // The bound includes the end so that a trailing slash yields one more, empty segment and is
    // refused. "ui/menu" passes; "ui//menu", "ui/" and "ui/../menu" do not.
    while (start <= path.size()) {
        auto slash = path.find('/', start);
        auto seg = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

void Engine::RegisterTextAsset(std::string path, std::string text) { _textAssets[std::move(path)] = std::move(text); }

std::optional<std::string> Engine::LoadTextAsset(std::string_view path) const {
    if (!IsSafeAssetPath(path)) return std::nullopt;
    // Registered text comes before files. For "data/waves" the files tried are data/waves.json,
    // data/waves.txt and data/waves, and the first that can be read is returned.
    if (auto it = _textAssets.find(path); it != _textAssets.end()) return it->second;
    // Only a regular file counts: a folder or a pipe under an asset's name is no asset.
    for (const char* ext : {".json", ".txt", ""}) {
        std::string text;
        if (ReadRegularFile(_assetRoot + "/" + std::string(path) + ext, MaxTextAssetBytes, text)) return text;
    }
    return std::nullopt;
}

// ------------------------------------------------------------------ services

void Engine::AddService(const std::type_info& type, std::unique_ptr<EngineService> service) {
    EngineService* raw = service.get();
    _serviceIndex[std::type_index(type)] = raw;
    _serviceByInfo.emplace_back(&type, raw);
    // Inserts behind services of equal order, so those keep the order they were added in. With
    // orders 0, 10, 10 present, a new 5 goes to index 1 and a new 10 to the end.
    auto at = std::upper_bound(_services.begin(), _services.end(), raw->Order(),
                               [](int order, const auto& s) { return order < s->Order(); });
    _services.insert(at, std::move(service));
    if (raw->WantsObjectEvents()) _objectEventServices.push_back(raw);
}

void Engine::NotifyTransformChanged(Object& object) {
    // Renumbered before the services are told, so they already see the new revision.
    object._transform.Renumber(NextTransformRevision());
    for (EngineService* s : _objectEventServices) s->OnTransformChanged(object);
}

void Engine::NotifyLayerChanged(Object& object) {
    for (EngineService* s : _objectEventServices) s->OnLayerChanged(object);
}

// ------------------------------------------------------------------ the frame

template <class F>
void Engine::ForEachLive(Hook hook, const char* what, F&& call) {
    // Components added during the phase wait for the next one.
    auto& list = _hooks[hook];
    // The count is fixed here and the list is read by index, because a hook may add components and
    // make the vector reallocate.
    std::size_t n = list.size();
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << hook);
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->_started || !c->IsActiveAndEnabled()) continue;
        // Guarded's work written out here: a phase makes a call for every live component, and
        // the call through Guarded and its lambda cost more than the hook itself for most.
        try {
            if (_clock) {
                auto started = std::chrono::steady_clock::now();
                try {
                    call(*c);
                } catch (...) {
                    // Books the time before passing the exception on, so a hook that throws is
                    // measured like one that returns.
                    _clock->seconds[typeid(*c)] +=
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
                    throw;
                }
                _clock->seconds[typeid(*c)] +=
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            } else {
                call(*c);
            }
        } catch (const std::exception& e) {
            LogFailure(_log, *c, what, e.what());
        } catch (...) {
            LogFailure(_log, *c, what, nullptr);
        }
        // The hook may have destroyed its component and emptied the slot, hence the comparison.
        // The base version sets the bit, so a class without the hook costs one call per component
        // and none after.
        if (list[i] == c && (c->_unusedHooks & bit)) {
            list[i] = nullptr;  // it has no such hook: never call it again
            _hookHole[hook] = std::min(_hookHole[hook], i);
        }
    }
}

namespace {
bool StartsFirst(const Ref<Component>& a, const Ref<Component>& b) {
    // Dead references sort last and count as equal among themselves, which the sort needs for a
    // consistent order. Among the living, priority -10 comes before 0, and equal priorities go by
    // creation.
    Component* x = a.Get();
    Component* y = b.Get();
    if (!x || !y) return x && !y;
    if (x->StartPriority() != y->StartPriority()) return x->StartPriority() < y->StartPriority();
    return x->CreationIndex() < y->CreationIndex();
}
template <class A, class B>
bool KeyFirst(const A& a, const B& b) {
    // The same order as StartsFirst, taken from the stored keys, so an entry whose component has
    // died can still be compared.
    return a.priority != b.priority ? a.priority < b.priority : a.creation < b.creation;
}
}  // namespace

// Starts the component if it is on, queues it among the waiting if it is off; true if it started.
bool Engine::StartOrWait(WaitingStart& entry) {
    Component* c = entry.component.Get();
    if (!c || c->_destroyed || c->_started) return false;
    if (!c->IsActiveAndEnabled()) {
        _waitingStart.push_back(std::move(entry));  // starts once it is switched on
        return false;
    }
    // Set before the call, so a Start that throws is logged once and not tried again.
    c->_started = true;
    Guarded(_log, *c, "Start", [&] { c->Start(); });
    return true;
}

void Engine::RunStarts() {
    for (int pass = 0; pass < MaxStartPasses; ++pass) {
        if (_pendingStart.empty() && !(_maySwitchOn && !_waitingStart.empty())) break;
        auto fresh = std::move(_pendingStart);
        _pendingStart.clear();
        std::stable_sort(fresh.begin(), fresh.end(), StartsFirst);
        // The new ones and the waiting are gone through together in start order. A waiting
        // one was off when last looked at: while nothing has been switched on since (the
        // flag, reset here and set by any switch-on, even one a Start makes), it still is,
        // and it keeps its place unasked.
        auto waiting = std::move(_waitingStart);
        _waitingStart.clear();
        const bool lookAtAll = _maySwitchOn;
        _maySwitchOn = false;
        bool started = false;
        auto w = waiting.begin();
        auto visitWaitingUpTo = [&](std::vector<WaitingStart>::iterator end) {
            for (; w != end; ++w) {
                if (lookAtAll || _maySwitchOn) started |= StartOrWait(*w);
                else _waitingStart.push_back(std::move(*w));
            }
        };
        for (auto& r : fresh) {
            Component* c = r.Get();
            if (!c) continue;
            WaitingStart entry{std::move(r), c->StartPriority(), c->CreationIndex()};
            // The waiting list is refilled in visiting order and so stays sorted, as this search
            // requires. With waiting priorities -5 and 3 and a fresh 0, the visits run -5, 0, 3.
            visitWaitingUpTo(std::lower_bound(w, waiting.end(), entry, KeyFirst<WaitingStart, WaitingStart>));
            started |= StartOrWait(entry);
        }
        visitWaitingUpTo(waiting.end());
        // Objects made during these starts start in this same phase, after them.
        if (!started) break;
    }
}

// A service made while the services run (a UI click asking for the files) joins from the
// next phase on; walking the list itself would read moved storage.
std::vector<EngineService*> Engine::ServiceSnapshot() const {
    std::vector<EngineService*> services;
    services.reserve(_services.size());
    for (const auto& s : _services) services.push_back(s.get());
    return services;
}

void Engine::RunStep() {
    _time._inStep = true;
    _time._fixedTime += _time._fixedDeltaTime;
    ++_time._stepCount;
    // The order within a step is fixed: component hooks, then the services' physics, then step
    // routines, which thus see what the services did in this step.
    ForEachLive(StepHook, "FixedUpdate", [](Component& c) { c.FixedUpdate(); });
    for (EngineService* s : ServiceSnapshot()) {
        if (!_clock) {
            s->OnPhysicsStep();
            continue;
        }
        auto started = std::chrono::steady_clock::now();
        s->OnPhysicsStep();
        _clock->seconds[typeid(*s)] += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    _routines->ResumeStep();
    _time._inStep = false;
}

void Engine::Frame(float realDeltaSeconds) {
    // A hook that calls Frame again gets nothing; a nested frame would run phases over lists
    // already being walked.
    if (_inFrame) return;
    _inFrame = true;
    // Whatever a phase throws, the frame ends and the next one runs.
    struct FrameEnd {
        Engine& engine;
        ~FrameEnd() {
            engine._inFrame = false;
            engine._time._inStep = false;
        }
    } frameEnd{*this};
    try {
        RunFrame(realDeltaSeconds);
    } catch (const std::exception& e) {
        _log.Error(std::string("Frame failed: ") + e.what());
    } catch (...) {
        _log.Error("Frame failed");
    }
}

void Engine::RunFrame(float realDeltaSeconds) {
    // A negative, infinite or NaN delta becomes zero: the frame still runs all its phases, but no
    // time passes.
    float real = std::isfinite(realDeltaSeconds) && realDeltaSeconds > 0 ? realDeltaSeconds : 0.0f;
    _time._unscaledDeltaTime = real;
    _time._unscaledTime += real;
    // No frame simulates more than MaxStepsPerFrame steps, whatever the time scale.
    float dt = std::min(std::min(real, Time::MaximumDeltaTime) * _time._timeScale,
                        static_cast<float>(Time::MaxStepsPerFrame) * _time._fixedDeltaTime);
    _time._deltaTime = dt;
    _time._gameTime += dt;
    _time._sinceSceneLoad += dt;
    ++_time._frameCount;
    _log.SetFrame(_time._frameCount);

    for (EngineService* s : ServiceSnapshot()) s->OnFrameBegin();       // 1
    RunStarts();                                                         // 2
    _time._accumulator += dt;                                            // 3
    // The tolerance lets rounding fall just short: with a step of 0.02, an accumulator of
    // 0.01999995 still runs one. That leaves a tiny negative rest, which is set to zero after the
    // loop.
    while (_time._accumulator + StepEpsilon >= _time._fixedDeltaTime) {
        // Paid for before the step runs, so a service that throws out of RunStep does not cause
        // the same step to be repeated next frame.
        _time._accumulator -= _time._fixedDeltaTime;
        RunStep();
    }
    if (_time._accumulator < 0) _time._accumulator = 0;
    ForEachLive(FrameHook, "Update", [](Component& c) { c.Update(); });                          // 4
    _routines->ResumeFrame();                                                                    // 5
    ForEachLive(LateHook, "LateUpdate", [](Component& c) { c.LateUpdate(); });                   // 6
    for (EngineService* s : ServiceSnapshot()) s->OnRender();                                    // 7
    // Comes after OnRender, so objects destroyed during this frame are still there when it is
    // drawn.
    ProcessDestroys();                                                                           // 8
    if (_pendingScene) {
        // Moved out and reset before loading, because the new scene's builder may call LoadScene
        // itself; that request then waits for the next frame.
        std::string name = std::move(*_pendingScene);
        _pendingScene.reset();
        DoLoadScene(name);
    }
    for (EngineService* s : ServiceSnapshot()) s->OnFrameEnd();
    Compact();
}

void Engine::RunFrames(int count, float realDeltaSeconds) {
    for (int i = 0; i < count && !_quitRequested; ++i) Frame(realDeltaSeconds);
}

namespace {
// Drops the empty entries from `from` on, keeping the order, and tells each moved entry its
// new place.
template <class List, class SetSlot>
void CompactFrom(List& list, std::size_t from, SetSlot setSlot) {
    // From index 1, the list A, null, B, null, C becomes A, B, C, with B told slot 1 and C slot 2.
    // Entries before the start are not touched.
    std::size_t kept = from;
    for (std::size_t i = from; i < list.size(); ++i) {
        if (!list[i]) continue;
        if (kept != i) list[kept] = std::move(list[i]);
        setSlot(*list[kept], kept);
        ++kept;
    }
    list.resize(kept);
}
}  // namespace

void Engine::Compact() {
    // Slots change here, so no loop over these lists may be under way. A list without a hole is
    // skipped, and the others are walked only from their lowest one.
    if (_objectHole != NoHole && _objectHole < _objects.size())
        CompactFrom(_objects, _objectHole, [](Object& o, std::size_t i) { o._slot = i; });
    _objectHole = NoHole;
    if (_componentHole != NoHole && _componentHole < _components.size())
        CompactFrom(_components, _componentHole, [](Component& c, std::size_t i) { c._slot = i; });
    _componentHole = NoHole;
    for (int h = 0; h < HookCount; ++h) {
        if (_hookHole[h] != NoHole && _hookHole[h] < _hooks[h].size())
            CompactFrom(_hooks[h], _hookHole[h], [h](Component& c, std::size_t i) { c._hookSlot[h] = i; });
        _hookHole[h] = NoHole;
    }
}

}  // namespace platform
