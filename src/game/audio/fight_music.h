#pragma once
// Raises and lowers the fight layer of the music; the layer itself comes with the audio.
#include "platform/core/engine.h"

namespace game {

class FightMusic : public platform::Component {
public:
    virtual void Play();
};

}  // namespace game
