#pragma once
// How the touch controls find player one: the one they hold, else GameManager.Player. When
// neither is set but an object tagged "Player" exists, its character becomes
// GameManager.Player and is taken up at the next check.
#include "platform/core/engine.h"

namespace game {

class CharacterBehavior;

bool TakeTouchPlayer(platform::Engine& engine, platform::Ref<CharacterBehavior>& player);

}  // namespace game
