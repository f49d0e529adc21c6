#pragma once
// A walker that panics when it first senses the player: it speeds up by half and, the first
// time it walks towards where it saw the player, turns and runs, never to sense again.
#include "platform/core/engine.h"

namespace game {

class AIReact;
class AISimpleWalk;

class AlarmBot : public platform::Component {
public:
    static constexpr float PanicSpeedFactor = 1.5f;

    platform::Ref<AIReact> react;
    platform::Ref<AISimpleWalk> walk;  // on the object or a parent
    bool wasReacting = false;
    float orgSpeed = 0;

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace game
