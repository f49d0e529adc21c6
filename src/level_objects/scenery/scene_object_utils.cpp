/*
 * Walks the object tree with loops instead of recursion, copies local transform values, and leaves
 * destruction to the object's engine. The searches return plain pointers to objects in the tree; a
 * null root gives null or an empty list.
 */
#include "level_objects/scenery/scene_object_utils.h"

#include <string>

namespace game {

using namespace platform;

Object* SceneObjectUtils::FindChild(Object* root, std::string_view name, bool enableWildcards) {
    Object* current = root;
    std::size_t start = 0;
    // For "a/b" start is 0, then 2. A trailing slash leaves start equal to the length, so one
    // more, empty part is looked up.
    while (current && start <= name.size()) {
        std::size_t slash = name.find('/', start);
        std::string_view part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        bool prefix = enableWildcards && part.ends_with('*');
        // A lone "*" becomes an empty prefix, which matches every name, so the last child wins.
        if (prefix) part.remove_suffix(1);
        Object* found = nullptr;
        const auto& children = current->Children();
        for (auto it = children.rbegin(); it != children.rend() && !found; ++it) {
            const std::string& n = (*it)->Name();
            if (prefix ? n.starts_with(part) : n == part) found = *it;
        }
        current = found;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return current;
}

std::vector<Object*> SceneObjectUtils::FindChildObjectsWithTag(Object* root, std::string_view tag) {
    std::vector<Object*> found;
    if (!root || tag.empty()) {
        // Reported, not thrown: a scene call must never unwind through the frame.
        if (root) root->GetEngine().GetLog().Error("SceneObjectUtils.FindChildObjectsWithTag: illegal arguments");
        return found;
    }
    std::vector<Object*> stack{root};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        // With children A and B, B and its whole subtree are visited before A.
        for (Object* child : o->Children()) stack.push_back(child);
        if (o->CompareTag(tag)) found.push_back(o);
    }
    return found;
}

void SceneObjectUtils::Set(Transform& ltrans, const Transform& rtrans, bool reparent) {
    // These values are relative to a parent, so under different parents the same numbers can mean
    // different world positions.
    ltrans.SetLocalPosition(rtrans.LocalPosition());
    ltrans.SetLocalEulerZ(rtrans.LocalEulerZ());
    ltrans.SetLocalScale(rtrans.LocalScale());
    if (reparent) {
        Transform* parent = rtrans.Parent();
        ltrans.GetObject().SetParent(parent ? &parent->GetObject() : nullptr, false);
    }
}

void SceneObjectUtils::DestroyObject(Object& object) { object.GetEngine().Destroy(object); }

}  // namespace game
