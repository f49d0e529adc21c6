#pragma once
// A bonus block: each bump from below by a character with a controller releases an object
// that rises out of its top, until its hits are spent; then it stays "Off".
#include <string>

#include "platform/core/engine.h"

namespace platform {
class Animator;
class Collider2D;
}  // namespace platform

namespace game {

class BonusBlock : public platform::Component {
public:
    std::string SpawnedObject;  // template released by each hit
    int NumberOfAllowedHits = 3;
    float ShakeIntensity = 2;  // not used
    float SpawnSpeed = 0.2f;   // travel time of the released object, seconds
    platform::Vec2 SpawnDestination{};  // end of the release, relative to the block's top

    void Start() override;
    void Update() override;
    virtual void UpdateAnimator();
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnTriggerExit2D(platform::Collider2D&) override {}

    int HitsLeft() const { return _numberOfHitsLeft; }

private:
    platform::Ref<platform::Animator> _animator;
    bool _hit = false;
    int _numberOfHitsLeft = 0;
};

}  // namespace game
