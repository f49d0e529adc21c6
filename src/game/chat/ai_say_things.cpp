/*
 * Turns a numbered line or a free message into a speech bubble at the mouth, with both routes
 * meeting in the message overload.
 */
#include "game/chat/ai_say_things.h"

#include "platform/ui/speech_bubble.h"

namespace game {

using namespace platform;

void AISayThings::SaySomething(int index, int duration) {
    if (index < 0 || index >= static_cast<int>(thingsToSay.size())) {
        GetLog().Info(GetObject().Name() + " has no line " + std::to_string(index) + " to say");
        return;
    }
    const ThingToSay& thing = thingsToSay[static_cast<std::size_t>(index)];
    SaySomething(thing.thingToSay, thing.type, duration);
}

void AISayThings::SaySomething(const std::string& message, int type, int duration) {
    Object* speaker = mouth.Get();
    SpeechBubble::Show(GetEngine(), speaker ? *speaker : GetObject(), message, type, static_cast<float>(duration));
    // A bubble restarts the pause, while an index refused by the other overload leaves the
    // countdown as it was.
    timeToNextSpeak = timeBetweenSpeak;
}

}  // namespace game
