#pragma once
// Water: the players swim from the first step they spend inside it until they leave it
// through the top; it may hurt them slowly. The top unit of the volume is the surface, not
// water. An octopus or eel that rises out of it stops chasing.
#include "platform/core/engine.h"

namespace platform {
class BoxCollider2D;
class Collider2D;
}  // namespace platform

namespace game {

class Underwater : public platform::Component {
public:
    float WaterExitForce = 24;
    float PartialDamage = 0;  // 0: harmless water
    platform::Color DamageColor{0, 1, 1, 1};
    platform::Ref<platform::BoxCollider2D> box;

    void Start() override;
    void OnTriggerStay2D(platform::Collider2D& other) override;
    void OnTriggerExit2D(platform::Collider2D& other) override;
};

}  // namespace game
