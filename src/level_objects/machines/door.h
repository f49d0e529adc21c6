#pragma once
// A powered barrier that slides out of the way along its own up axis when its power is cut
// (or on a timer), and can slide back. Its cap stays in place while it slides.
#include "game/audio/sound_manager.h"
#include "level_objects/power/switchable.h"

namespace platform {
class SpriteRenderer;
}

namespace game {

class Door : public Switchable {
public:
    static constexpr float OpenDistance = 4.4f;     // opening stops this far from rest
    static constexpr float InstantDistance = 3.6f;  // an instant opening's jump, × scale y

    SoundClip OpenSoundEffect, CloseSoundEffect;
    float AutoOpenTime = 0;   // above 0: opens by itself this long after the level starts
    float AutoCloseTime = 0;  // above 0: closes by itself this long after the level starts
    float speed = 0.125f;     // slide per frame, × the vertical scale
    bool opening = false, closing = false;
    platform::Vec2 orgPos{};  // the rest position

    void Awake() override;
    void Start() override;
    void Update() override;
    platform::Routine Open(float duration) override;
    platform::Routine Close(float duration) override;
    void Flicker() override;
    platform::Routine InstantOpen(float duration) override;
    virtual platform::Routine On(float duration);
    virtual platform::Routine Off(float duration);

    platform::SpriteRenderer* OnSprite() const { return _onSprite.Get(); }
    platform::SpriteRenderer* CapSprite() const { return _capSprite.Get(); }

private:
    platform::Ref<platform::SpriteRenderer> _onSprite;
    platform::Ref<platform::SpriteRenderer> _offSprite;
    platform::Ref<platform::SpriteRenderer> _capSprite;

    // One frame's slide: speed × scale y along the door's up axis.
    platform::Vec2 SlideStep() const;
    void DetachCap();
    void PlayClip(const SoundClip& clip);
    void TakeWorldLooks();
};

}  // namespace game
