/*
 * Scales the speed by the frame time, so the spin does not depend on the frame rate.
 */
#include "level_objects/effects/auto_rotate.h"

namespace game {

void AutoRotate::Update() { GetTransform().Rotate(rotationSpeed * GetTime().DeltaTime()); }

}  // namespace game
