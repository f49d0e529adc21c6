#pragma once
// The HUD's special-gem meter: the count as three digits, coloured by how full it is.
#include <array>

#include "game/audio/sound_manager.h"
#include "platform/core/engine.h"
#include "platform/render/sprite_sheet.h"
#include "platform/ui/image.h"

namespace game {

class GoalMeter : public platform::Component {
public:
    platform::Ref<platform::Image> Frame;
    platform::Ref<platform::Image> Digit0, Digit1, Digit2;  // hundreds, tens, ones
    SoundClip IncrementSound;
    platform::SpriteSheetPtr sprites;  // "digits"

    void Awake() override;
    virtual void DisplayPoints(bool shouldFlicker);
    virtual void Flicker(platform::Color color);
    // The count sound at the meter's position.
    virtual void PlaySound();

private:
    void Show(int hundreds, int tens, int ones, platform::Color color);
};

}  // namespace game
