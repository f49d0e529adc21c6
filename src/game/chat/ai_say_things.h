#pragma once
// Speech bubbles over a character: bosses, the player, friendly creatures, critter cages.
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace game {

class AISayThings : public platform::Component {
public:
    struct ThingToSay {
        std::string thingToSay;
        int type = 0;  // the bubble's look
    };

    std::vector<ThingToSay> thingsToSay;
    platform::Ref<platform::Object> mouth;  // where the bubble hangs; the character when unset
    float timeBetweenSpeak = 5;
    bool doTalkOnYourOwn = true;  // not read
    float timeToNextSpeak = 0;
    int thingToSayNext = 0;

    // Says entry index of the character's lines for duration seconds; an index outside the
    // list is skipped with a log line.
    virtual void SaySomething(int index, int duration);
    virtual void SaySomething(const std::string& message, int type, int duration);
};

}  // namespace game
