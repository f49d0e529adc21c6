#pragma once
// An enemy's activation switch: its moving and sensing parts stay off while it is off screen
// or frozen, and come on when it is seen or thawed. Whichever call comes last wins.
#include <vector>

#include "platform/core/engine.h"

namespace game {

class Health;

class Optimize : public platform::Component {
public:
    void Awake() override;
    void Start() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

    // A dead enemy's parts never come on.
    void SetState(bool on);
    platform::Routine SetStateDelayed(float delay, bool on);

private:
    platform::Ref<Health> _health;
    // The parts found at creation, in switching order.
    std::vector<platform::Ref<platform::Component>> _parts;

    bool IsDead() const;
};

}  // namespace game
