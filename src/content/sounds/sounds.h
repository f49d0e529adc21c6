#pragma once
// Placeholder sounds made in code until the game has recorded ones.
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace game {

// "jump", "gem", "hit", and the looping music layers "music_background", "music_fight",
// "music_ambient", "music_boss". Nothing for an unknown name.
platform::AudioClipPtr MakeSound(std::string_view name);
const std::vector<std::string_view>& SoundNames();

}  // namespace game
