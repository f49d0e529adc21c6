#pragma once
// The HUD's hint chat bar. The sliding bar and its lines come with the chat; the start call
// that the game makes is here.
#include "platform/core/engine.h"

namespace game {

class ChatBox : public platform::Component {
public:
    enum class SpeakMode {
        Intro = 0,
        MoreHealth = 1,
        MoreGems = 2,
        MoreDamage = 3,
        NewMelee = 4,
        TeachMelee = 5,
        SpecialGems = 6,
        SpecialGemsMax = 7,
    };

    // Started as a routine on the HUD by its callers.
    virtual platform::Routine ChatStart(float delay, SpeakMode mode);
};

}  // namespace game
