#pragma once
// A static electric hazard that goes dark and harmless when its power is cut. Its harm is a
// contact-damage part on the same object, acting through its box collider.
#include "level_objects/power/switchable.h"

namespace game {

class Zapper : public Switchable {
public:
    platform::Routine Open(float duration) override;
    platform::Routine InstantOpen(float duration) override;

private:
    void GoDark();
};

}  // namespace game
