#pragma once
// A friendly creature a level places where a new thing first shows. Its talk zone (a child
// with a self-running `DialogueZone`) starts on player one's arrival and plays a talk sound per
// line; each sound comes with the same line, said in a bubble over the creature. It has no
// solid collider: the players walk and shoot through it.
#include "platform/core/engine.h"

namespace platform {
class Animator;
}

namespace game {

class AISayThings;
class DialogueZone;

class HintCreature : public platform::Component {
public:
    platform::Ref<DialogueZone> zone;
    platform::Ref<AISayThings> sayThings;

    void Start() override;
    void Update() override;

private:
    platform::Ref<platform::Animator> _animator;
    int _said = 0;  // the zone's line count when the last bubble went up
};

}  // namespace game
