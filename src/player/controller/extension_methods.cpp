/*
 * Walks an animator's parameters in order and stops at the first that matches in both type and
 * name; an animator without parameters gives false.
 */
#include "player/controller/extension_methods.h"

namespace game {

bool ExtensionMethods::HasParameterOfType(const platform::Animator& animator, std::string_view name,
                                          platform::AnimatorParameterType type) {
    for (const platform::AnimatorParameter& p : animator.Parameters())
        if (p.type == type && p.name == name) return true;
    return false;
}

}  // namespace game
