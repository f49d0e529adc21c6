#pragma once
// Moves its object along a path's points, back and forth for ever: at a constant speed, or
// easing towards each point. A character standing on it rides along.
#include "level_objects/platforms/path_definition.h"
#include "platform/core/engine.h"

namespace platform {
class BoxCollider2D;
}

namespace game {

class PathFollow : public platform::Component {
public:
    enum class FollowType { MoveTowards = 0, Lerp = 1 };

    FollowType Type = FollowType::MoveTowards;
    platform::Ref<PathDefinition> Path;
    float Speed = 1;  // units per second (MoveTowards) or fraction per second (Lerp)
    float MaxDistanceToGoal = 0.1f;

    void Start() override;
    void FixedUpdate() override;
    // Binds the follower to a path and puts it on the path's first point.
    void SetPath(PathDefinition& path);

    // How far this physics step moved the object; what stands on it moves as far along x.
    platform::Vec3 StepMove() const { return _stepMove; }
    int CurrentIndex() const { return _currentPoint.Index(); }

private:
    PathEnumerator _currentPoint;
    platform::Ref<platform::BoxCollider2D> _boxCollider;
    platform::Vec3 _stepMove{};
};

}  // namespace game
