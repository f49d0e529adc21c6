#pragma once
// The game's music and effects, written as text ("Sounds/sounds": assets/Sounds/sounds.txt)
// and rendered to samples the first time an engine asks for one.
//
// The text, line by line ('#' starts a comment):
//   tempo BPM              beats per minute for the layers that follow
//   steps N                steps per beat
//   layer NAME             a looping clip; its voices follow
//   voice WAVE GAIN : ...  one step per token: a note (C4, F#3, Bb2), "-" holds, "." rests,
//                          "|" is only a bar line
//   effect NAME            a one-shot clip; its parts follow
//   tone WAVE GAIN START LENGTH FROM TO   a tone sliding from one frequency to another (Hz)
//   noise GAIN START LENGTH               a burst of noise, fading out
// Waves: sine, triangle, square, saw, noise. Every note and part fades in and out over a few
// milliseconds and a layer is a whole number of steps long, so loops join without a click.
#include <map>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/core/engine.h"

namespace game {

class SoundBank : public platform::EngineService {
public:
    static SoundBank& Of(platform::Engine& engine) { return engine.Service<SoundBank>(); }
    explicit SoundBank(platform::Engine& engine);

    // Empty for a name the text does not define.
    platform::AudioClipPtr Clip(std::string_view name);

    // The clips a text defines; a line it cannot read is skipped with a note in errors.
    static std::map<std::string, platform::AudioClipPtr, std::less<>> Render(std::string_view text,
                                                                            std::string* errors = nullptr);

private:
    platform::Engine& _engine;
    bool _loaded = false;
    std::map<std::string, platform::AudioClipPtr, std::less<>> _clips;
};

}  // namespace game
