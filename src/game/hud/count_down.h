#pragma once
// A big count before something starts: "3", "2", "1", "GO!", a second each, with a tick for
// every number and another sound for the start text.
#include <string>

#include "game/audio/sound_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/ui/text.h"

namespace game {

class CountDown : public platform::Component {
public:
    int StartFrom = 3;
    int StartCount = 0;
    float Delay = 1;
    bool StartAuto = true;
    std::string StartText = "GO!";
    platform::Ref<platform::Text> CountText;
    platform::Ref<platform::AudioSource> Source;
    SoundClip CountClip, StartClip;

    void Start() override;
    // Counts again from where the count first started.
    void StartManually();
    void StartVoid() {}

private:
    platform::RoutineHandle _count;

    platform::Routine Count();
    void Show(const std::string& text, const SoundClip& clip);
};

}  // namespace game
