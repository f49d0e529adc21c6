#pragma once
// An eel that patrols under water, turning before the walls ahead, and chases player one
// while it swims. Its first hurt makes it faster and its bite harder, once. Once it has left
// the water upward it never chases again.
#include <cstdint>

#include "platform/core/engine.h"

namespace platform {
class Animator;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace platform

namespace game {

class AIReact;
class GiveDamageToPlayer;

class Eel : public platform::Component {
public:
    static constexpr float PatrolRay = 6;
    static constexpr float AngerSpeed = 2;
    static constexpr int AngerDamage = 2;

    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::SpriteRenderer> sprite;
    platform::Ref<AIReact> reaction;
    platform::Ref<platform::Rigidbody2D> rigid;
    platform::Ref<GiveDamageToPlayer> damage;
    platform::Vec2 orgPosition{};
    float FlutterSpeed = 1.5f;
    bool thinking = true;
    bool angry = false;
    std::uint32_t mask = 0;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    void EnterWater() { thinking = true; }
    void ExitWater() { thinking = false; }

private:
    void Chase(float dt);
    void Patrol(float dt);
};

}  // namespace game
