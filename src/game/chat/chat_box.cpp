#include "game/chat/chat_box.h"

namespace game {

platform::Routine ChatBox::ChatStart(float delay, SpeakMode) { co_await platform::Wait(delay); }

}  // namespace game
