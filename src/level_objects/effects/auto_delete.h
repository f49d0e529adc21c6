#pragma once
// A spawned effect that removes itself after its animation has played Cycles times (or,
// without an animator, after 0.75 to 1.5 s), optionally ending in another effect and a sound.
#include <string>

#include "game/audio/sound_manager.h"
#include "platform/core/engine.h"

namespace game {

class AutoDelete : public platform::Component {
public:
    std::string DestroyAnimation;  // template of the closing effect, or none
    SoundClip DestroySound;
    float Cycles = 1;  // below 1 counts as 1

    void Start() override;
    // After duration seconds: the sound, and the closing effect where the object stands.
    platform::Routine DestroyEffect(float duration);
    // The life Start gives it, once known.
    float Life() const { return _life; }

private:
    float _life = 0;
};

}  // namespace game
