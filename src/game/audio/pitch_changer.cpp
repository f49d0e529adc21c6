#include "game/audio/pitch_changer.h"

namespace game {

void PitchChanger::Awake() {
    // A scalar of 0 would make the offset endless; the sounds keep their own pitch then.
    const float shift = GetEngine().GetRandom().Range(MinShift, MaxShift);
    _pitch = Scalar != 0 ? shift / Scalar : 0;
}

}  // namespace game
