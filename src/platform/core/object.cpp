/*
 * Places objects in the scene tree and keeps two values derived from it up to date: whether an
 * object is active in the hierarchy and whether it is pending destruction. A setter changes its
 * own flag or link first, then a recursive helper carries the result down and stops where nothing
 * changes. Components switched on or off are gathered in two lists, which go to the engine in one
 * call once the flags of the whole subtree are settled.
 */
#include "platform/core/object.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/core/engine.h"

namespace platform {

Object::Object(Engine& engine, std::string name) : _engine(&engine), _transform(*this), _name(std::move(name)) {}

Object::~Object() = default;

void Object::SetLayer(int layer) {
    if (layer < 0 || layer >= Layers::Count || layer == _layer) return;
    _layer = layer;
    _engine->NotifyLayerChanged(*this);
}

void Object::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    std::vector<Component*> on, off;
    UpdateActiveInHierarchy(on, off);
    _engine->ApplyActivation(on, off);
}

// The result depends only on the object's own flag and its parent's result, so if it is unchanged
// here it is unchanged below. A child whose own flag is already off adds nothing when its parent
// goes off.
void Object::UpdateActiveInHierarchy(std::vector<Component*>& turnedOn, std::vector<Component*>& turnedOff) {
    bool now = _activeSelf && (!_parent || _parent->_activeInHierarchy);
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    for (auto& c : _components) (now ? turnedOn : turnedOff).push_back(c.get());
    for (Object* child : _children) child->UpdateActiveInHierarchy(turnedOn, turnedOff);
}

int Object::SiblingIndex() const {
    if (!_parent) return 0;
    auto& s = _parent->_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Object::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& s = _parent->_children;
    auto it = std::find(s.begin(), s.end(), this);
    if (it == s.end()) return;
    // Removal comes first, so index counts places among the other siblings: in A, B, C, moving A
    // to 1 leaves B, C and gives B, A, C.
    s.erase(it);
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Object::SetAsLastSibling() { SetSiblingIndex(INT_MAX); }

bool Object::IsChildOf(const Object& ancestor) const {
    for (const Object* p = _parent; p; p = p->_parent)
        if (p == &ancestor) return true;
    return false;
}

void Object::SetParent(Object* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent && (parent == this || parent->IsChildOf(*this))) return;
    // Read while the old parent is still linked, because the transform finds its parent through
    // this object.
    Vec3 worldPos = _transform.Position();
    float worldRot = _transform.EulerZ();
    Vec3 worldScale = _transform.LossyScale();
    if (_parent) {
        auto& s = _parent->_children;
        if (auto it = std::find(s.begin(), s.end(), this); it != s.end()) s.erase(it);
    }
    _parent = parent;
    _transform.Renumber(_engine->NextTransformRevision());
    if (parent) {
        parent->_children.push_back(this);
        _survivesLoad = false;
    }
    if (worldPositionStays) {
        Vec3 ps = parent ? parent->_transform.LossyScale() : Vec3{1, 1, 1};
        // World scale 6 under parent scale 2 gives local 3. A zero parent axis can't be divided
        // out, so the world value is kept.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        Vec3 local{div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        if (std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z)) _transform._localScale = local;
        _transform.SetEulerZ(worldRot);
        _transform.SetPosition(worldPos);
    } else {
        _engine->NotifyTransformChanged(*this);
    }
    RefreshPendingDestroy();
    std::vector<Component*> on, off;
    UpdateActiveInHierarchy(on, off);
    _engine->ApplyActivation(on, off);
}

void Object::RefreshPendingDestroy() {
    bool pending = _destroyRequested || (_parent && _parent->_pendingDestroy);
    if (pending == _pendingDestroy) return;
    _pendingDestroy = pending;
    for (Object* child : _children) child->RefreshPendingDestroy();
}

// Each round matches one name among direct children and the first match wins, without trying a
// later child of the same name. An empty path gives null.
Object* Object::FindChild(std::string_view path) const {
    const Object* at = this;
    while (!path.empty() && at) {
        auto slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Object* next = nullptr;
        for (Object* c : at->_children)
            if (c->_name == name) { next = c; break; }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<Object*>(at);
}

void Object::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c._object = this;
    _components.push_back(std::move(component));
    // A remembered "no such component" answer may be wrong now, so it goes before the engine sees
    // the component.
    ForgetLookups();
    _engine->Register(c);
}

}  // namespace platform
