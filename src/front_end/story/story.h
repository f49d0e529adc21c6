#pragma once
// A story scene: a timed slideshow of full-screen panels, each uncovered from black and
// covered again by the fader, with the music faded out towards the end; then the scene
// fades on, to the credits after the last world (WorldIndex 11), else back to the main
// menu with the end sound. "Stop" skips once; the screen button skips at any time. The
// scene is left once, by whichever of the schedule and the skips asks first.
#include <vector>

#include "game/audio/sound_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input_player.h"
#include "platform/ui/image.h"

namespace game {

class Story : public platform::Component {
public:
    std::vector<platform::Ref<platform::Object>> panels;  // in showing order
    platform::Ref<platform::Image> Fader;
    float LineTime = 3;    // seconds per panel
    float FadeTime = 0.5f; // the fades' timing unit
    SoundClip EndSound;    // played on the way back to the main menu
    int playerId = 0;
    bool canStop = true;
    platform::Ref<platform::AudioSource> music;

    void Start() override;
    void Update() override;

    void Stop();
    platform::Routine End(float delay);
    platform::Routine FadeOut(platform::Ref<platform::AudioSource> audioSource, float delay, float FadeTime);
    platform::Routine SetPanel(platform::Ref<platform::Object> panel, float delay);
    platform::Routine FadeInImage(platform::Ref<platform::Image> image, float alpha, float addedDelay);
    platform::Routine FadeOutImage(platform::Ref<platform::Image> image, float alpha, float addedDelay);

    // True once End has started the scene change.
    bool Ended() const { return _ended; }

private:
    void SetupInput();
    void FadeMusic(float delay, float duration);
    platform::InputPlayer* _player = nullptr;
    bool _joystickFound = false;
    bool _ended = false;
};

}  // namespace game
