#include "game/audio/fight_music.h"

namespace game {

void FightMusic::Play() {}

}  // namespace game
