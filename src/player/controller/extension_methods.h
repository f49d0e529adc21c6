#pragma once
// The animator parameter test behind the BriskTools setters.
#include <string_view>

#include "platform/anim/animator.h"

namespace game {

class ExtensionMethods {
public:
    ExtensionMethods() = delete;
    // True at the first parameter, in the animator's order, with this exact name and type.
    static bool HasParameterOfType(const platform::Animator& animator, std::string_view name,
                                   platform::AnimatorParameterType type);
};

}  // namespace game
