#pragma once
// The pieces every boss template is built from: its look (an animator of flag-driven states
// on the "bosses" sheet or a sheet of its own), its Health, its controller and its lines.
#include <initializer_list>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"

namespace platform {
class SpriteRenderer;
}

namespace game {

class AISayThings;
class EnemyController;
class Health;

namespace boss_template_parts {

// A boss's look: states in priority order, each shown while its flag is set (and no flag of
// a state before it); the last state, with no flag, shows otherwise.
struct LookState {
    const char* name;
    int frame;
    const char* flag;  // null: the fallback state
};

// The body every boss starts from: tagged "Boss", on the enemies' layer, its look drawn with
// the characters.
platform::SpriteRenderer& BossBody(platform::Object& root, const char* sheet, int frame);
// Declares the bools and the floats "Speed" and "SpeedY"; the frames come from `sheet`.
platform::AnimatorControllerPtr BossAnimator(platform::Engine& engine, const char* name,
                                             std::initializer_list<const char*> bools,
                                             std::initializer_list<LookState> states, const char* sheet = "bosses");
// Health that drops gems, with the bosses' hurt, deflect and death sounds and smoke.
Health& AddBossHealth(platform::Object& root, int health, float destroyDelay);
// A kinematic body and a controller that stands on platforms and one-way platforms.
EnemyController& AddBossController(platform::Object& root, float gravity);
AISayThings& AddLines(platform::Object& root, std::initializer_list<const char*> lines);

}  // namespace boss_template_parts
}  // namespace game
