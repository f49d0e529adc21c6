#pragma once
// An octopus that hatches from its egg when it first senses a player, chases player one while
// it swims, and after its first chase sinks back towards where it started. Once it has left
// the water upward it never chases again.
#include "platform/core/engine.h"

namespace platform {
class Animator;
class BoxCollider2D;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace platform

namespace game {

class AIReact;

class Octopus : public platform::Component {
public:
    static constexpr float EggGravity = 0.25f;
    static constexpr float SinkGravity = 0.05f;
    static constexpr float SinkDelay = 1;
    static constexpr float RestAbove = 0.1f;

    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::SpriteRenderer> sprite;
    platform::Ref<AIReact> reaction;
    platform::Ref<platform::Rigidbody2D> rigid;
    platform::Ref<platform::BoxCollider2D> collider;
    platform::Vec2 orgPosition{};
    float FlutterSpeed = 1;
    bool Hatched = true;  // false for an egg
    bool started = false;
    bool sinking = false;
    platform::RoutineHandle sinkRoutine;
    bool thinking = true;

    void Awake() override;
    void FixedUpdate() override;
    virtual platform::Routine Sink(float duration);

    void EnterWater() { thinking = true; }
    void ExitWater() { thinking = false; }

private:
    bool _sinkStarted = false;

    void Hatch();
    void Chase(float dt);
    void SinkBack(float dt);
    void SetGravity(float scale);
};

}  // namespace game
