#pragma once
// One of the HUD's touch action buttons of player one ("Jump", "Fire", "Pickup", "Melee"):
// pressing it calls SetDownState with its name and letting go SetUpState. The touch jump
// works inside talk zones and does not repeat in water; every press is ignored while the
// melee charge runs.
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/pointer_handler.h"

namespace game {

class CharacterBehavior;
class CharacterShoot;

class ButtonHandler : public platform::Component, public platform::PointerHandler {
public:
    std::string ButtonName;  // the name this button presses
    // Player one and its gun; Refs, so a reloaded level never leaves them pointing at a
    // destroyed player.
    inline static platform::Ref<CharacterBehavior> _player;
    inline static platform::Ref<CharacterShoot> _shoot;

    void OnPointerDown(const platform::PointerEventData&) override;
    void OnPointerUp(const platform::PointerEventData&) override;
    void OnDisable() override;

    virtual void SetDownState(const std::string& name);
    virtual void SetUpState(const std::string& name);
    virtual void SetAxisPositiveState(const std::string&) {}
    virtual void SetAxisNeutralState(const std::string&) {}
    virtual void SetAxisNegativeState(const std::string&) {}
    bool checkPlayer();

private:
    bool _held = false;
};

}  // namespace game
