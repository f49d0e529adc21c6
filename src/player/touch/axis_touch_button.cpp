/*
 * Turns a finger's position into moves for the player. OnEnable resolves the zone and arrow
 * objects into the rectangles and images the rest works with, so it has to run before a pointer
 * event can hit anything. HandleArrows then sends one move per event, and FixedUpdate only tints
 * the up and down arrows. The player reference is shared by all pads and is filled by checkPlayer
 * before use.
 */
#include "player/touch/axis_touch_button.h"

#include <cmath>

#include "game/game_manager.h"
#include "game/hud/gui_manager.h"
#include "platform/render/camera.h"
#include "player/character_behavior.h"
#include "player/character_input.h"
#include "player/touch/touch_player.h"

namespace game {

using namespace platform;

namespace {

constexpr float StillSpeed = 0.1f;  // at most this fast, up and down are of use on land

RectTransform* RectOf(const Ref<Object>& object) {
    Object* o = object.Get();
    return o ? o->GetComponent<RectTransform>() : nullptr;
}

Image* ImageOf(const Ref<Object>& object) {
    Object* o = object.Get();
    return o ? o->GetComponent<Image>() : nullptr;
}

}  // namespace

bool AxisTouchButton::checkPlayer() { return TakeTouchPlayer(GetEngine(), _player); }

void AxisTouchButton::OnEnable() {
    Pad = RectOf(PadZone);
    Left = RectOf(LeftArrow);
    Right = RectOf(RightArrow);
    Up = RectOf(UpArrow);
    Down = RectOf(DownArrow);
    UpImage = ImageOf(UpArrow);
    DownImage = ImageOf(DownArrow);
    OnColor = {1, 1, 1, 0.375f};
    OffColor = {1, 1, 1, 0.125f};
    if (GUIManager* hud = GUIManager::Instance(GetEngine())) GUICamera = hud->GetComponent<Camera>();
    // Cleared first, so an old pairing does not outlive its partner; if several pads match, the
    // last one found stays.
    pairedWith.Reset();
    for (AxisTouchButton* other : GetEngine().FindObjectsOfType<AxisTouchButton>())
        if (other != this && other->axisName == axisName) pairedWith = other;
}

// Hidden while a finger is on it (a freeze, a pause): the player stops as if it were lifted.
void AxisTouchButton::OnDisable() {
    if (_held && !IsUnloading()) StopMoving();
    _held = false;
}

void AxisTouchButton::FixedUpdate() {
    if (!checkPlayer()) return;
    CharacterBehavior& player = *_player;
    bool useful = player.BehaviorState.Swimming || std::fabs(player.Speed().x) <= StillSpeed;
    for (const Ref<Image>& image : {UpImage, DownImage})
        if (Image* i = image.Get()) i->color = useful ? OnColor : OffColor;
}

Vec2 AxisTouchButton::PadDeflection(Vec2 local, Vec2 zoneSize) {
    if (zoneSize.x <= 0 || zoneSize.y <= 0) return {0, 0};
    // Half way from the centre to the edge is already full: in a zone 200 wide, x = 50 gives 2 *
    // 50 / 100 = 1, and x = 80 gives 1.6, clamped to 1.
    Vec2 stick{mathf::Clamp(2 * local.x / (zoneSize.x * 0.5f), -1.0f, 1.0f),
               mathf::Clamp(2 * local.y / (zoneSize.y * 0.5f), -1.0f, 1.0f)};
    return CharacterInput::ApplyDeadZone(stick);
}

void AxisTouchButton::HandleArrows(const PointerEventData& pointer) {
    // Noted before the checks, so that OnDisable still stops the player when this press itself
    // moved nobody.
    _held = true;
    if (!checkPlayer()) return;
    CharacterBehavior& player = *_player;
    if (!GameManager::Instance(GetEngine()).CanMove) return Move(player, {0, 0});

    // 1. on the pad zone: a stick
    if (RectTransform* pad = Pad.Get(); pad && pad->ContainsScreenPoint(pointer.Position)) {
        Vec2 move = PadDeflection(pad->ScreenToLocalPoint(pointer.Position), pad->Size());
        const CharacterBehaviorState& state = player.BehaviorState;
        if (!state.Swimming && !state.MeleeEnergized) move.y = 0;
        return Move(player, move);
    }
    // 2. else the first arrow under the finger
    const std::pair<const Ref<RectTransform>*, Vec2> arrows[] = {
        {&Left, {-1, 0}}, {&Right, {1, 0}}, {&Up, {0, 1}}, {&Down, {0, -1}}};
    // Where arrows overlap, the earlier entry wins, so left and right go before up and down.
    for (auto [arrow, move] : arrows)
        if (RectTransform* rect = arrow->Get(); rect && rect->ContainsScreenPoint(pointer.Position))
            return Move(player, move);
    // A finger that slid off the pad and the arrows must send zero, or the last move would go on.
    Move(player, {0, 0});
}

void AxisTouchButton::Move(CharacterBehavior& player, Vec2 move) {
    player.SetVerticalMove(move.y);
    player.SetHorizontalMove(move.x);
}

void AxisTouchButton::StopMoving() {
    _held = false;
    if (CharacterBehavior* player = _player.Get()) Move(*player, {0, 0});
}

}  // namespace game
