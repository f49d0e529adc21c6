/*
 * Polls the sensor each physics step and answers in two stages, a faster walk and then a turn. The
 * turn waits until the velocity points at the sensed spot; standing still does not count. Between
 * steps wasReacting is the latch.
 */
#include "enemies/creatures/alarm_bot.h"

#include "enemies/ai/ai_simple_walk.h"
#include "enemies/control/ai_react.h"
#include "enemies/control/enemy_controller.h"

namespace game {

void AlarmBot::Start() {
    react = GetComponent<AIReact>();
    walk = GetComponentInParent<AISimpleWalk>();
    if (AISimpleWalk* w = walk.Get()) orgSpeed = w->Speed;
}

void AlarmBot::FixedUpdate() {
    AIReact* sensor = react.Get();
    if (!sensor || !sensor->Reacting || wasReacting) return;
    wasReacting = true;
    AISimpleWalk* w = walk.Get();
    // Worked out from orgSpeed, so repeated passes do not compound: 2 gives 3 each time.
    if (w) w->Speed = orgSpeed * PanicSpeedFactor;
    const EnemyController* controller = GetComponentInParent<EnemyController>();
    if (!controller) return;
    const float x = GetTransform().Position().x;
    const float vx = controller->Speed().x;
    const bool towards = (x < sensor->point.x && vx > 0) || (x > sensor->point.x && vx < 0);
    if (!towards) {
        // Walking away already: look again on the next step it senses the player.
        wasReacting = false;
        return;
    }
    sensor->SetEnabled(false);
    if (w) w->ChangeDirection("it saw the player.");
}

}  // namespace game
