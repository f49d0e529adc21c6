#include "game/audio/sound_manager.h"

namespace game {

void SoundManager::PlaySound(const SoundClip&, platform::Vec3, bool, float) {}
void SoundManager::FadeIn() {}

}  // namespace game
