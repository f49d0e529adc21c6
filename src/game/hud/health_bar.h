#pragma once
// A player's health as up to nine segments in a frame. Player one's frame grows with the
// capacity (frames 0 to 4 of "HUD" for capacities 5 to 9); at 1 health the frame warns red
// every 3 s.
#include <array>

#include "platform/core/engine.h"
#include "platform/render/sprite_sheet.h"
#include "platform/ui/image.h"

namespace game {

class CharacterBehavior;

class HealthBar : public platform::Component {
public:
    enum class PlayerRole { PlayerOne = 0, PlayerTwo = 1 };
    static constexpr int SegmentCount = 9;
    static constexpr int EmptySegment = 48, FullSegment = 49;  // of "small_details"
    static constexpr int SmallestFramedCapacity = 5;
    static constexpr int FrameCount = 5;
    static constexpr float WarnInterval = 3;

    platform::Ref<platform::Image> Frame;
    std::array<platform::Ref<platform::Image>, SegmentCount> segments;
    PlayerRole PlayerNum = PlayerRole::PlayerOne;
    int oldCap = -1;
    int oldHealth = -1;
    float nextWarnTime = 0;

    void Start() override;
    void Update() override;
    virtual void Flicker(platform::Color color);

    // The frame of "HUD" for a capacity, within the sheet's frames whatever the capacity.
    static int FrameFor(int capacity);

private:
    platform::Ref<CharacterBehavior> _character;
    platform::SpriteSheetPtr _details;
    platform::SpriteSheetPtr _frames;

    CharacterBehavior* TakePlayer();
    void Redraw(int health, int capacity);
};

}  // namespace game
