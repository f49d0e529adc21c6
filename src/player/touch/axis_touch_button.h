#pragma once
// The HUD's touch pad of player one: a zone that reads the finger as a stick (full
// deflection a quarter of the zone's size from its centre, the stick's dead zone, the
// vertical part only while swimming or charging) and four arrow buttons around it. Lifting
// the finger stops the player. The up and down arrows light up while they are of use.
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/rect_transform.h"

namespace platform {
class Camera;
}

namespace game {

class CharacterBehavior;

class AxisTouchButton : public platform::Component, public platform::PointerHandler {
public:
    std::string axisName = "Horizontal";  // finds a paired pad only
    float axisValue = 1;                  // not read
    float responseSpeed = 3;              // not read
    float returnToCentreSpeed = 3;        // not read
    platform::Ref<platform::Object> PadZone, LeftArrow, RightArrow, UpArrow, DownArrow;
    platform::Ref<platform::RectTransform> Pad, Dead, Left, Right, Up, Down;  // Dead is not used
    platform::Ref<platform::Image> UpImage, DownImage;
    platform::Color OnColor{1, 1, 1, 0.375f};
    platform::Color OffColor{1, 1, 1, 0.125f};
    platform::Ref<platform::Camera> GUICamera;
    platform::Ref<AxisTouchButton> pairedWith;
    // Player one; a Ref, so a reloaded level never leaves it pointing at a destroyed player.
    inline static platform::Ref<CharacterBehavior> _player;

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    void OnPointerDown(const platform::PointerEventData& pointer) override { HandleArrows(pointer); }
    void OnBeginDrag(const platform::PointerEventData& pointer) override { HandleArrows(pointer); }
    void OnDrag(const platform::PointerEventData& pointer) override { HandleArrows(pointer); }
    void OnPointerUp(const platform::PointerEventData&) override { StopMoving(); }
    void OnEndDrag(const platform::PointerEventData&) override { StopMoving(); }
    bool HandlesDrag() const override { return true; }

    // The moves a pointer on the pad gives, as HandleArrows hands them to the player.
    virtual void HandleArrows(const platform::PointerEventData& pointer);
    // The stick reading of a point in the zone's own rectangle (its pivot at the centre).
    static platform::Vec2 PadDeflection(platform::Vec2 local, platform::Vec2 zoneSize);
    bool checkPlayer();

private:
    bool _held = false;
    void Move(CharacterBehavior& player, platform::Vec2 move);
    void StopMoving();
};

}  // namespace game
