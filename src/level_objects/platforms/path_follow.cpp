/*
 * SetPath places the object on the first point; each physics step then moves it towards the
 * current point, records the distance moved, and advances the enumerator when close enough.
 */
#include "level_objects/platforms/path_follow.h"

#include "platform/physics/physics.h"

namespace game {

using namespace platform;

void PathFollow::Start() {
    if (PathDefinition* path = Path.Get()) SetPath(*path);
}

void PathFollow::SetPath(PathDefinition& path) {
    Path = &path;
    _boxCollider = GetComponent<BoxCollider2D>();
    _currentPoint = path.GetPathEnumerator();
    // Needed before Current, which is empty until the first step.
    _currentPoint.MoveNext();
    if (std::optional<Vec3> first = _currentPoint.Current()) GetTransform().SetPosition2D(first->xy());
}

void PathFollow::FixedUpdate() {
    // Cleared first, so that a follower without a path or point reports no movement to its riders.
    _stepMove = {};
    if (!Path) return;
    std::optional<Vec3> point = _currentPoint.Current();
    if (!point) return;
    const float dt = GetTime().DeltaTime();
    // In the plane of the view: the object keeps its own depth.
    const Vec2 from = GetTransform().Position().xy();
    const Vec2 goal = point->xy();
    // Lerp covers a share of the remaining gap, so it slows near the goal and relies on the
    // distance test below to move on.
    const Vec2 to = Type == FollowType::MoveTowards ? mathf::MoveTowards(from, goal, Speed * dt)
                                                    : mathf::Lerp(from, goal, Speed * dt);
    GetTransform().SetPosition2D(to);
    _stepMove = {to - from, 0};
    if (Vec2::Distance(goal, to) < MaxDistanceToGoal) _currentPoint.MoveNext();
}

}  // namespace game
