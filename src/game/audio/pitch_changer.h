#pragma once
// Gives an object's sounds a pitch of their own, chosen once when it is made, so a crowd of
// the same thing does not sound like one.
#include "platform/core/engine.h"

namespace game {

class PitchChanger : public platform::Component {
public:
    float MinShift = 0;
    float MaxShift = 10;
    float Scalar = 50;

    void Awake() override;
    // Added to 1 for the object's sounds: 0 to 0.2 with the defaults.
    float Pitch() const { return _pitch; }

private:
    float _pitch = 0;
};

}  // namespace game
