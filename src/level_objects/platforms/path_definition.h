#pragma once
// The points of a path, in path order, and an endless walk over them that runs to the last
// point and back: 0, 1, ..., n-1, n-2, ..., 0, 1, ...
#include <optional>
#include <vector>

#include "platform/core/engine.h"

namespace game {

class PathDefinition;

class PathEnumerator {
public:
    PathEnumerator() = default;
    explicit PathEnumerator(platform::Ref<PathDefinition> path) : _path(std::move(path)) {}

    // Steps to the next point; false when there is none (no path or no points).
    bool MoveNext();
    // The point stepped to, or nothing before the first step or once a point is gone.
    std::optional<platform::Vec3> Current() const;
    int Index() const { return _index; }

private:
    platform::Ref<PathDefinition> _path;
    int _index = -1;
    int _direction = 1;
};

class PathDefinition : public platform::Component {
public:
    std::vector<platform::Ref<platform::Object>> Points;

    PathEnumerator GetPathEnumerator();
};

}  // namespace game
