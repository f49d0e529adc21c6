#pragma once
namespace platform {
class Engine;
class Object;
}  // namespace platform

namespace game {

class GUIManager;

// Player one's touch controls on the HUD canvas: the pad (its zone and four arrows) in the
// bottom-left corner and the "Jump", "Fire", "Pickup" and "Melee" buttons in the
// bottom-right one. Both sit in corner groups (the HUD's Analog and Buttons), which the HUD
// shrinks toward their corners on narrow screens; wider screens, a phone held in landscape
// among them, only move the corners apart. Hidden until the controller assignment shows them.
void BuildTouchControls(platform::Engine& engine, platform::Object& canvas, GUIManager& gui);

}  // namespace game
