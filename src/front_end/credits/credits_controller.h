#pragma once
// Runs the credits scene: starts the roll and the first song, changes the background picture
// on the roll's "image1" to "image6" events, slows the roll to a stop and blacks the screen
// on "finish", plays the second song after the first and returns to the main menu after it,
// on "Stop" or from the screen button. The scene is left once, whichever asks first.
#include <vector>

#include "front_end/credits/credit_roll.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input_player.h"
#include "platform/render/sprite.h"

namespace game {

class CreditsController : public platform::Component {
public:
    platform::Ref<CreditRoll> endCredits;
    platform::Ref<platform::Image> bgImage;
    platform::Ref<platform::Image> fadeImage;
    std::vector<platform::SpritePtr> images;  // background pictures; entries 0 to 5 are used
    bool isFadeOut = false;
    float fadeOutTime = 0;
    float changeBgTime = 0;
    platform::SpritePtr changeSprite;  // the picture being faded in, or none
    int playerId = 0;
    bool canStop = true;

    void Start() override;
    void Update() override;

    void Play();
    void EndNow();
    void onCreditEvent(const std::string& eventName);
    void changeBgImame(platform::SpritePtr sprite, bool first);
    void FadeOut();
    bool isChangeBg() const { return static_cast<bool>(changeSprite); }
    virtual platform::Routine PlaySongTwo(float duration);
    void Setup();

    // True once a scene change back to the main menu has started.
    bool Leaving() const { return _leaving; }

private:
    platform::AudioSource* Song(std::size_t index) const;
    void Leave(float speed);
    void StepFadeOut(float dt);
    void StepBackground(float dt);
    platform::InputPlayer* _player = nullptr;
    bool _joystickFound = false;
    bool _leaving = false;
};

}  // namespace game
