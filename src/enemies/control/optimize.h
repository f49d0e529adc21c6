#pragma once
// An enemy's activation switch: its moving and sensing parts stay off while it is off screen
// or frozen, and come on when it is seen or thawed. Whichever call comes last wins. Crawlers
// and climbers are not switched: they keep running off screen.
#include <vector>

#include "platform/core/engine.h"

namespace game {

class AISimpleWalk;
class Health;

class Optimize : public platform::Component {
public:
    void Awake() override;
    void Start() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

    // A dead enemy's parts never come on, and its dying animation and pixel burst are left
    // to run whatever the switch says.
    void SetState(bool on);
    platform::Routine SetStateDelayed(float delay, bool on);

private:
    struct Part {
        platform::Ref<platform::Component> component;
        bool keepsRunningInDeath = false;
    };
    platform::Ref<Health> _health;
    platform::Ref<AISimpleWalk> _walk;
    // The parts found at creation, in switching order.
    std::vector<Part> _parts;

    bool IsDead() const;
};

}  // namespace game
