#pragma once
// Speech bubbles over a character; the bubbles come with the chat.
#include "platform/core/engine.h"

namespace game {

class AISayThings : public platform::Component {
public:
    // Says entry index of the character's lines for duration seconds.
    virtual void SaySomething(int index, int duration);
};

}  // namespace game
