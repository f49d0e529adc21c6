#pragma once
// A bobbing platform: floats up and down around where it rests, dips when a character lands
// on it while it rises, and settles where the dip left it.
#include "level_objects/platforms/bob.h"
#include "platform/core/engine.h"

namespace platform {
class Collider2D;
}

namespace game {

class Platform : public platform::Component {
public:
    static constexpr float BobHeight = 0.2f;
    static constexpr float DipDepth = 0.3f;

    float FallSpeed = 0.5f;  // units per second

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnTriggerExit2D(platform::Collider2D& other) override;
    virtual platform::Routine DropDown(float duration);

    bool down() const { return _bob.down; }

private:
    platform::Vec2 _orgPosition{};
    Bob _bob;

    void ResetBob();
};

}  // namespace game
