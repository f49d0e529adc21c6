/*
 * Polls the player's health and capacity on each update and redraws only when either differs from
 * what was last drawn. The old values start at -1, so the first real reading counts as a change. A
 * player who is missing or gone is looked up again on each update, which lets the bar pick up one
 * that joins later.
 */
#include "game/hud/health_bar.h"

#include <algorithm>

#include "game/game_manager.h"
#include "game/hud/hud_tools.h"

namespace game {

using namespace platform;

// Capacity 7 gives frame 2; 3 is held at frame 0 and 12 at frame 4.
int HealthBar::FrameFor(int capacity) {
    return std::clamp(capacity - SmallestFramedCapacity, 0, FrameCount - 1);
}

CharacterBehavior* HealthBar::TakePlayer() {
    GameManager& manager = GameManager::Instance(GetEngine());
    _character = PlayerNum == PlayerRole::PlayerOne ? manager.Player : manager.PlayerTwo;
    return _character.Get();
}

void HealthBar::Start() {
    TakePlayer();
    SpriteSheets& sheets = SpriteSheets::Of(GetEngine());
    _details = sheets.Find("small_details");
    _frames = sheets.Find("HUD");
    nextWarnTime = static_cast<float>(GetTime().GameTime());
}

void HealthBar::Update() {
    CharacterBehavior* player = _character.Get();
    if (!player) {
        TakePlayer();
        return;
    }
    int health = player->Health;
    int capacity = player->BehaviorParameters().MaxHealth;
    if (health == oldHealth && capacity == oldCap) {
        float now = static_cast<float>(GetTime().GameTime());
        // The warning needs an unchanged reading, so the update that draws the drop to 1 does not
        // warn itself.
        if (health == 1 && now > nextWarnTime) {
            Flicker(Color::Red());
            nextWarnTime = now + WarnInterval;
        }
        return;
    }
    Redraw(health, capacity);
}

void HealthBar::Redraw(int health, int capacity) {
    int shown = std::clamp(capacity, 0, SegmentCount);
    // Health 9 with capacity 7 fills seven segments; the last two turn clear.
    int full = std::clamp(health, 0, shown);
    SpritePtr empty = _details ? _details->At(EmptySegment) : nullptr;
    SpritePtr filled = _details ? _details->At(FullSegment) : nullptr;
    for (int i = 0; i < SegmentCount; ++i) {
        Image* segment = segments[static_cast<std::size_t>(i)].Get();
        if (!segment) continue;
        segment->Sprite = i < full ? filled : empty;
        segment->color = i < shown ? Color::White() : Color::Clear();
    }
    Image* frame = Frame.Get();
    if (PlayerNum == PlayerRole::PlayerOne && frame && _frames) frame->Sprite = _frames->At(FrameFor(capacity));
    // Must come before oldCap is stored below; the first draw flickers green too.
    if (capacity != oldCap) Flicker(Color::Green());
    oldHealth = health;
    oldCap = capacity;
}

void HealthBar::Flicker(Color color) {
    // A hidden bar (player two's before it joins) has nothing to show.
    if (!Frame || !GetObject().ActiveInHierarchy()) return;
    StartRoutine(FlickerImage(Frame, color));
}

}  // namespace game
