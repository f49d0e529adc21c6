#pragma once
// A scene object: name, tag, layer, active flag, static flag, a transform, a parent with
// ordered children, and its components in attach order. The engine owns every object;
// hold other objects through Ref<Object>.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace platform {

class Engine;
class PhysicsWorldImpl;

class Object : public Tracked {
public:
    Object(Engine& engine, std::string name);
    ~Object() override;

    Engine& GetEngine() const { return *_engine; }
    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    // Layers outside 0..31 are ignored.
    void SetLayer(int layer);
    bool IsStatic() const { return _static; }
    void SetStatic(bool isStatic) { _static = isStatic; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    // Destroy was asked for this object or one above it (moving it out from under a dying
    // parent clears this again).
    bool IsPendingDestroy() const { return _pendingDestroy; }
    std::uint64_t CreationIndex() const { return _creationIndex; }
    // Resource path of the template this object was made from, or "".
    const std::string& TemplatePath() const { return _templatePath; }

    Object* Parent() const { return _parent; }
    const std::vector<Object*>& Children() const { return _children; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    // Keeps the world position, rotation and scale unless told otherwise. Refuses cycles.
    void SetParent(Object* parent, bool worldPositionStays = true);
    // A direct child by name (active or not), or a path "a/b/c".
    Object* FindChild(std::string_view nameOrPath) const;
    bool IsChildOf(const Object& ancestor) const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& c = *owned;
        Attach(std::move(owned));
        return c;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    // Which of the first 32 components may hear contact call n (numbered as
    // Component::HearsContactCall numbers them), a bit per component: the contact pass reads
    // this instead of asking every component each step, and clears the bit of one it finds
    // deaf. Components only ever stop hearing a call, so the bits stay a superset until a
    // component is attached, which forgets them. All bits for an object of more than 32.
    std::uint32_t ContactHearers(int n) const {
        if (!(_hearersKnown >> n & 1u)) {
            std::uint32_t bits = 0;
            if (_components.size() > 32) {
                bits = ~0u;
            } else {
                for (std::size_t i = 0; i < _components.size(); ++i)
                    if (_components[i]->HearsContactCall(n)) bits |= 1u << i;
            }
            _hearers[n] = bits;
            _hearersKnown |= static_cast<std::uint8_t>(1u << n);
        }
        return _hearers[n];
    }
    // Component i was found not to hear call n (its base handler ran): no need to ask again.
    void NoteDeafToContactCall(int n, std::size_t i) const {
        if (i < 32) _hearers[n] &= ~(1u << i);
    }

    template <class T> T* GetComponent() const {
        const std::type_info* type = &typeid(T);
        for (const Lookup& l : _lookups)
            if (l.type == type) return static_cast<T*>(l.found);
        T* found = nullptr;
        for (auto& c : _components)
            if (!c->_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    found = t;
                    break;
                }
        Remember(type, found);
        return found;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (!c->_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // On the object itself, then its nearest parent that has one.
    template <class T> T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->_parent)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // Pre-order, object first; inactive objects are skipped unless asked for.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        return GetNthComponentInChildren<T>(0, includeInactive);
    }
    template <class T> T* GetNthComponentInChildren(int n, bool includeInactive = false) const {
        T* found = nullptr;
        int seen = 0;
        Visit(includeInactive, [&](const Object& o) {
            for (auto& c : o._components) {
                if (c->_destroyed) continue;
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    if (seen++ == n) { found = t; return false; }
                }
            }
            return true;
        });
        return found;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        Visit(includeInactive, [&](const Object& o) {
            for (auto& c : o._components)
                if (!c->_destroyed)
                    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            return true;
        });
        return out;
    }

    // Pre-order walk; the visitor returns false to stop. Inactive subtrees are skipped
    // unless includeInactive (the root itself is always visited when includeInactive).
    template <class F> bool Visit(bool includeInactive, F&& visitor) const {
        if (!includeInactive && !_activeInHierarchy) return true;
        if (!visitor(*this)) return false;
        for (Object* child : _children)
            if (!child->Visit(includeInactive, visitor)) return false;
        return true;
    }

private:
    friend class Engine;
    friend class Component;
    friend class PhysicsWorldImpl;
    void Attach(std::unique_ptr<Component> component);
    void UpdateActiveInHierarchy(std::vector<Component*>& turnedOn, std::vector<Component*>& turnedOff);
    void RefreshPendingDestroy();

    // The last few GetComponent answers by type, absent ones too: a contact handler asks the
    // same object the same question every step, and a failing dynamic_cast over a dozen
    // components is slow. Forgotten whenever the component list or a component's destroyed
    // flag changes.
    struct Lookup {
        const std::type_info* type = nullptr;
        void* found = nullptr;
    };
    static constexpr int Lookups = 4;
    mutable Lookup _lookups[Lookups];
    mutable int _nextLookup = 0;
    void Remember(const std::type_info* type, void* found) const {
        _lookups[_nextLookup] = {type, found};
        _nextLookup = (_nextLookup + 1) % Lookups;
    }
    void ForgetLookups() {
        for (Lookup& l : _lookups) l = {};
        _hearersKnown = 0;
    }
    mutable std::uint32_t _hearers[6] = {};
    mutable std::uint8_t _hearersKnown = 0;

    Engine* _engine;
    Transform _transform;
    std::string _name;
    std::string _tag = "Untagged";
    std::string _templatePath;
    Object* _parent = nullptr;
    std::vector<Object*> _children;
    std::vector<std::unique_ptr<Component>> _components;
    std::uint64_t _creationIndex = 0;
    std::size_t _slot = 0;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _static = false;
    bool _pendingDestroy = false;    // derived: requested here or above
    bool _destroyRequested = false;  // Destroy was called on this object itself
    bool _dying = false;             // its destroy handlers are running
    bool _survivesLoad = false;
    // The physics world's record of the colliders and body here, while there are any; only
    // the world reads or writes it.
    mutable void* _physicsNode = nullptr;
};

inline bool Component::IsActiveAndEnabled() const {
    return _awoken && _enabled && !_destroyed && _object->ActiveInHierarchy();
}

inline Transform* Transform::Parent() const {
    Object* p = _object->Parent();
    return p ? &p->GetTransform() : nullptr;
}


inline void Transform::Renumber(std::uint64_t revision) {
    _revision = revision;
    if (!_object->Children().empty()) RenumberChildren(revision);
}

template <class T> T* Component::GetComponent() const { return _object->GetComponent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return _object->GetComponents<T>(); }
template <class T> T* Component::GetComponentInParent() const { return _object->GetComponentInParent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return _object->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _object->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace platform
