/*
 * Runs a bob in FixedUpdate and spoken hints in Update, side by side and sharing no state. Start
 * sets the bob limits and launches a check that may destroy the object shortly after. Update
 * starts one Hint routine at a time, as wasReacting is held from the trigger until the routine's
 * last wait is over.
 */
#include "enemies/creatures/lunar.h"

#include "enemies/control/ai_react.h"
#include "game/chat/ai_say_things.h"
#include "platform/physics/physics.h"

namespace game {

using namespace platform;

void Lunar::Start() {
    // 1. bob limits around the start
    _orgPosition = GetTransform().Position().xy();
    FallSpeed = 0.75f;
    _upPosition = _orgPosition + Vec2{0, BobHeight};
    _downPosition = _orgPosition - Vec2{0, BobHeight};
    sayThings = GetComponent<AISayThings>();
    react = GetComponent<AIReact>();
    StartRoutine(PresenceCheck());
}

// 2. gone unless the level gave it company
Routine Lunar::PresenceCheck() {
    co_await Wait(PresenceDelay);
    const Vec2 centre = GetTransform().LocalPosition().xy();
    if (!PhysicsWorld::Of(GetEngine()).OverlapCircle(centre, PresenceRadius, Layers::Bit(Layers::Projectiles)))
        GetEngine().Destroy(GetObject());
}

// 3. bobbing
void Lunar::FixedUpdate() {
    const float y = GetTransform().Position().y;
    const float step = FallSpeed * GetTime().DeltaTime();
    // The step that notices a passed limit still moves on, so the bob can overshoot by up to two
    // steps, 0.03 units at 0.02 s each.
    if (down) {
        _newPosition = {0, -step};
        if (y < _downPosition.y) down = false;
    } else {
        _newPosition = {0, step};
        if (y > _upPosition.y) down = true;
    }
    GetTransform().Translate({_newPosition, 0});
}

// 4. a player near hears the hint, and again once it has been said
void Lunar::Update() {
    const AIReact* sensor = react.Get();
    if (!sensor || !sensor->Reacting || wasReacting) return;
    wasReacting = true;
    StartRoutine(Hint(HintSpacing));
}

Routine Lunar::Hint(float spacing) {
    co_await Wait(0.1f);
    // With spacing 3 the plain lines come about 0.1, 3.1 and 6.1 s after the trigger and the latch
    // opens at 12.1; after the secret line it opens at 6.1.
    if (SecretFound) {
        Say(3, spacing);
        co_await Wait(2 * spacing);
    } else {
        Say(0, spacing);
        co_await Wait(spacing);
        Say(1, spacing);
        co_await Wait(spacing);
        Say(2, spacing);
        co_await Wait(2 * spacing);
    }
    wasReacting = false;
}

void Lunar::Say(int line, float seconds) {
    if (AISayThings* say = sayThings.Get()) say->SaySomething(line, static_cast<int>(seconds));
}

}  // namespace game
