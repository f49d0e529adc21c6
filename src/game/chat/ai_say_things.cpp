#include "game/chat/ai_say_things.h"

namespace game {

void AISayThings::SaySomething(int, int) {}

}  // namespace game
