/*
 * Draws player one's special gems as three digits, capped at capacity and tinted by how full the
 * meter is. Each redraw reads the count afresh from the game manager, and the frame can flicker in
 * the same colour.
 */
#include "game/hud/goal_meter.h"

#include <algorithm>

#include "game/game_manager.h"
#include "game/hud/hud_tools.h"

namespace game {

using namespace platform;

void GoalMeter::Awake() { sprites = SpriteSheets::Of(GetEngine()).Find("digits"); }

void GoalMeter::Show(int hundreds, int tens, int ones, Color color) {
    // Pairs each digit's reference with its value; a missing image is skipped, and without the
    // sheet only the colour changes.
    const std::array<std::pair<Ref<Image>*, int>, 3> digits = {
        std::pair{&Digit0, hundreds}, std::pair{&Digit1, tens}, std::pair{&Digit2, ones}};
    for (auto [ref, value] : digits) {
        Image* image = ref->Get();
        if (!image) continue;
        if (sprites) image->Sprite = sprites->At(value);
        image->color = color;
    }
}

void GoalMeter::DisplayPoints(bool shouldFlicker) {
    GameManager& manager = GameManager::Instance(GetEngine());
    CharacterBehavior* one = manager.Player.Get();
    if (!one) {
        // With no player there is no capacity to judge by, so the zeros keep the current colour.
        Show(0, 0, 0, Digit0 ? Digit0->color : Color::White());
        return;
    }
    int capacity = one->BehaviorParameters().MaxSpecialGems;
    int s = std::min(manager.SpecialPoints(), capacity);
    float fraction = capacity > 0 ? static_cast<float>(s) / static_cast<float>(capacity) : 0.0f;
    Color color = GaugeColor(fraction);
    // 125 splits into 1, 2 and 5; a negative count shows 000 rather than giving negative sheet
    // indices.
    if (s <= 0) Show(0, 0, 0, color);
    else Show(s / 100 % 10, s / 10 % 10, s % 10, color);
    if (shouldFlicker) Flicker(color);
}

void GoalMeter::Flicker(Color color) {
    if (!Frame || !GetObject().ActiveInHierarchy()) return;
    StartRoutine(FlickerImage(Frame, color));
}

void GoalMeter::PlaySound() {
    if (!IncrementSound) return;
    SoundManager::Instance(GetEngine()).PlaySound(IncrementSound, GetObject().GetTransform().Position(), false, 1);
}

}  // namespace game
