#pragma once
// A friendly creature that bobs in place and speaks its hints when a player comes near: three
// lines in turn, or its secret line once a hidden area has found it. It is only kept where the
// level put something on the layer "Projectiles" within 12 units of it.
#include "platform/core/engine.h"

namespace game {

class AIReact;
class AISayThings;

class Lunar : public platform::Component {
public:
    static constexpr float BobHeight = 0.2f;
    static constexpr float PresenceRadius = 12;
    static constexpr float PresenceDelay = 0.1f;
    static constexpr float HintSpacing = 3;

    platform::Ref<AISayThings> sayThings;
    platform::Ref<AIReact> react;
    bool wasReacting = false;  // a hint is being spoken
    bool SecretFound = false;  // set by a hidden area whose reveal finds it
    float FallSpeed = 0.25f;   // 0.75 from the scene start

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    platform::Vec2 _upPosition{}, _downPosition{}, _orgPosition{};
    platform::Vec2 _newPosition{};
    bool down = true;

    platform::Routine PresenceCheck();
    platform::Routine Hint(float spacing);
    void Say(int line, float seconds);
};

}  // namespace game
