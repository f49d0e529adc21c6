#pragma once
// An ice bud: a player touching it makes it puff and throw out its items.
#include "game/audio/sound_manager.h"
#include "platform/core/engine.h"

namespace platform {
class Collider2D;
}

namespace game {

class Popper;

class IceBud : public platform::Component {
public:
    SoundClip PuffSound;
    platform::Ref<Popper> popper;

    void Awake() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;

private:
    bool _popped = false;
};

}  // namespace game
