#pragma once
// The HUD's hint chat bar: slides into view with Dr. Vovaz's portrait and plays a short
// scripted sequence of hint lines for one of eight occasions, naming the buttons of the
// device in use.
#include <string>
#include <vector>

#include "game/audio/sound_manager.h"
#include "game/chat/chat_lines.h"
#include "platform/core/engine.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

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

    std::vector<platform::SpritePtr> Sprites;  // portrait: 0 resting, 0 to 4 talking
    float AnimationSpeed = 0.01f;              // seconds per slide step; talking frames twice that
    platform::Ref<platform::Image> Box;        // the portrait
    platform::Ref<platform::Image> Bar;        // the sliding bar
    platform::Ref<platform::Text> ChatName;
    platform::Ref<platform::Text> ChatText;
    std::vector<std::string> ThingsToSay;
    SoundClip SlideUpSound, SlideDownSound, Jargon1Sound, Jargon2Sound;
    bool Showing = false;
    std::string shootButton = "X", jumpButton = "A", meleeButton = "B";
    // Button names of the first console kind, the second and every other device.
    std::array<ButtonNames, 3> ButtonsByDevice = ChatLines{}.buttons;

    void Start() override;
    // Started as a routine on the HUD by its callers.
    virtual platform::Routine ChatStart(float delay, SpeakMode mode);
    platform::Routine SlideDown();
    platform::Routine SlideUp(float delay);
    platform::Routine Chat(float delay, int index, std::vector<std::string> varName, std::vector<std::string> value,
                           int start);
    platform::Routine Smile();

    // The button names of the device in use.
    void ChooseButtons();
    // Every "{ name }" of the names replaced by its value.
    static std::string Fill(std::string line, const std::vector<std::string>& names,
                            const std::vector<std::string>& values);

private:
    std::vector<platform::RoutineHandle> _pending;  // the running chat's lines and slides

    void PlaceBar(float y);
    void Play(const SoundClip& clip);
    void ShowFrame(int frame);
};

}  // namespace game
