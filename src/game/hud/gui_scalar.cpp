/*
 * Applies MobileScale once, at start, uniformly to all three axes.
 */
#include "game/hud/gui_scalar.h"

namespace game {

void GUIScalar::Start() { GetTransform().SetLocalScale({MobileScale, MobileScale, MobileScale}); }

}  // namespace game
