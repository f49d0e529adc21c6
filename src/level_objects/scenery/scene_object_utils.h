#pragma once
// Small static helpers on scene objects: finding children by path or tag, copying one
// transform onto another, destroying an object.
#include <string_view>
#include <vector>

#include "platform/core/engine.h"

namespace game {

class SceneObjectUtils {
public:
    // Follows a path "a/b/c" down from root; each part matches the last child of that name,
    // or with wildcards a part ending in '*' the last child whose name starts with the rest.
    // None when a part finds nothing.
    static platform::Object* FindChild(platform::Object* root, std::string_view name, bool enableWildcards);
    // Depth first from root (included), children pushed in index order and taken from the
    // back. A missing root or an empty tag is refused with an error line and gives nothing.
    static std::vector<platform::Object*> FindChildObjectsWithTag(platform::Object* root, std::string_view tag);
    // Copies rtrans's local position, rotation and scale to ltrans, and its parent if asked.
    static void Set(platform::Transform& ltrans, const platform::Transform& rtrans, bool reparent);
    static void DestroyObject(platform::Object& object);
};

}  // namespace game
