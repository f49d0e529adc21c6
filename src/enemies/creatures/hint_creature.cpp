#include "enemies/creatures/hint_creature.h"

#include <algorithm>
#include <cmath>

#include "game/chat/ai_say_things.h"
#include "game/chat/dialogue_zone.h"
#include "platform/anim/animator.h"
#include "player/controller/brisk_tools.h"

namespace game {

using namespace platform;

void HintCreature::Start() {
    sayThings = GetComponent<AISayThings>();
    if (!zone) zone = GetComponentInChildren<DialogueZone>();
    _animator = GetComponent<Animator>();
}

// The zone counts the lines it has played; each new one is said until the next is due.
void HintCreature::Update() {
    const DialogueZone* talk = zone.Get();
    if (!talk) return;
    BriskTools::UpdateAnimatorBool(_animator.Get(), "Talking", talk->Playing());
    const int played = talk->CurrentIndex();
    if (played == _said) return;
    if (played > 0) {
        if (AISayThings* say = sayThings.Get()) {
            const float seconds = talk->MessageDuration + talk->TransitionTime;
            say->SaySomething(played - 1, std::max(1, static_cast<int>(std::lround(seconds))));
        }
    }
    _said = played;
}

}  // namespace game
