#pragma once
// A block of an arena's wall. Closed it stands on "Platforms" and blocks; open it is an
// invisible block on "Foreground" that the characters pass. It blocks from the moment it is
// told to close, and keeps blocking until it has flickered open; then its entry in the
// level's block state records it as opened.
#include "game/audio/sound_manager.h"
#include "platform/core/engine.h"

namespace platform {
class SpriteRenderer;
}

namespace game {

class Flickers;

class BossWall : public platform::Component {
public:
    bool Activated = false;  // closed; set in the template or scene for a wall that starts closed
    SoundClip ActivateSfx;   // when it has closed
    SoundClip DeactivateSfx;  // when it has opened
    float Order = 0.5f;      // seconds before it shows (closing) or flickers (opening)
    int SaveIndex = -1;      // into LevelVariables::blockState; -1: placed in the scene, never saved

    void Start() override;
    // Close after Order seconds; nothing when already closed.
    void Activate(bool playSound);
    // Open after Order seconds; nothing when already open.
    void Deactivate(bool playSound);
    virtual platform::Routine ReallyActivate(float duration, bool playSound);
    virtual platform::Routine ReallyDeactivate(float duration, bool playSound);

    // Closed: on "Platforms", white, static; open: on "Foreground", clear, not static.
    void ShowClosed(bool closed);

private:
    platform::Ref<platform::SpriteRenderer> _sprite;
    platform::Ref<Flickers> _flicker;

    void StartFlicker();
    float FlickerLength() const;
};

}  // namespace game
