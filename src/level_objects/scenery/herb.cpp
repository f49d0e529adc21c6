/*
 * Runs two waits in sequence, first to start the uprooting animation and then to deactivate the
 * object.
 */
#include "level_objects/scenery/herb.h"

#include "platform/anim/animator.h"

namespace game {

using namespace platform;

void Herb::Start() { StartRoutine(Uproot()); }

Routine Herb::Uproot() {
    co_await Wait(UprootDelay);
    if (auto* animator = GetComponent<Animator>()) animator->SetBool("Uproot", true);
    // This delay begins after the first, so the herb goes at about 0.817 s.
    co_await StartRoutine(Gone());
}

Routine Herb::Gone() {
    co_await Wait(GoneDelay);
    GetObject().SetActive(false);
}

}  // namespace game
