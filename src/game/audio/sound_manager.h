#pragma once
// All in-level audio goes through the scene's SoundManager. The music layers and sources
// come with the audio; what is here are the calls the game makes.
#include <memory>

#include "game/run/persistent_humble_singleton.h"

namespace platform {
class AudioClip;
}

namespace game {

using SoundClip = std::shared_ptr<const platform::AudioClip>;

class SoundManager : public PersistentHumbleSingleton<SoundManager> {
public:
    // A one-shot sound on a temporary source at the position.
    virtual void PlaySound(const SoundClip& clip, platform::Vec3 position, bool loop, float pitch);
    // Brings the music in at the start of a level.
    virtual void FadeIn();
};

}  // namespace game
