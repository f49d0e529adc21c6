#pragma once
// The pieces every boss template is built from: a look of flag-driven states, its Health,
// its controller and its speech lines.
#include <initializer_list>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"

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

// A parameter a boss's script reads or sets besides its bools.
struct LookParameter {
    const char* name;
    platform::AnimatorParameterType type;
};

platform::AnimatorControllerPtr BossAnimator(platform::Engine& engine, const char* sheet, const char* name,
                                             std::initializer_list<const char*> bools,
                                             std::initializer_list<LookState> states,
                                             std::initializer_list<LookParameter> others = {});
Health& AddBossHealth(platform::Object& root, int health, float destroyDelay);
EnemyController& AddBossController(platform::Object& root, float gravity);
AISayThings& AddLines(platform::Object& root, std::initializer_list<const char*> lines);

}  // namespace boss_template_parts
}  // namespace game
