#pragma once
// A block that crumbles shortly after a player stands on it and stays gone for the rest of
// the level: its entry in LevelVariables::blockState goes into the per-level save.
#include "game/audio/sound_manager.h"
#include "platform/core/engine.h"

namespace platform {
class Animator;
}

namespace game {

class DissolveBlock : public platform::Component {
public:
    static constexpr float SolidTime = 0.667f;  // from the trigger to falling through
    static constexpr float GoneTime = 1.167f;   // from the trigger to gone

    SoundClip TriggerSfx, ExplodeSfx;
    int SaveIndex = -1;  // into LevelVariables::blockState; -1 = not saved

    void Start() override;
    void Update() override;
    void TriggerDissolve();
    virtual platform::Routine DisableCollision(float duration);
    virtual platform::Routine Disable(float duration);

    bool Dissolving() const { return _dissolving; }

private:
    platform::Ref<platform::Animator> _animator;
    bool _dissolving = false;

    void Play(const SoundClip& clip);
};

}  // namespace game
