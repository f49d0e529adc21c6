/*
 * An enumerator keeps its own index and direction, so several followers can walk one path
 * independently.
 */
#include "level_objects/platforms/path_definition.h"

namespace game {

using namespace platform;

PathEnumerator PathDefinition::GetPathEnumerator() { return PathEnumerator(this); }

bool PathEnumerator::MoveNext() {
    PathDefinition* path = _path.Get();
    if (!path || path->Points.empty()) return false;
    const int n = static_cast<int>(path->Points.size());
    // The first step lands on point 0 without moving past it; a single point is returned for ever.
    if (_index < 0 || n == 1) {
        _index = 0;
        return true;
    }
    if (_index <= 0) _direction = 1;
    else if (_index >= n - 1) _direction = -1;
    // With three points the index runs 0, 1, 2, 1, 0. The clamp also brings it back in range if
    // the list has shrunk.
    _index = std::min(std::max(_index + _direction, 0), n - 1);
    return true;
}

std::optional<Vec3> PathEnumerator::Current() const {
    PathDefinition* path = _path.Get();
    if (!path || _index < 0 || _index >= static_cast<int>(path->Points.size())) return std::nullopt;
    Object* point = path->Points[static_cast<std::size_t>(_index)].Get();
    if (!point) return std::nullopt;
    return point->GetTransform().Position();
}

}  // namespace game
