#pragma once
// Fades and locks a whole UI subtree: its alpha multiplies every graphic below it, and it
// can stop the subtree from taking pointers or from being interacted with.
#include "platform/core/component.h"

namespace platform {

class Object;

class CanvasGroup : public Component {
public:
    float Alpha = 1;
    bool Interactable = true;
    bool BlocksRaycasts = true;

    // The product of the alphas of the groups at and above the object.
    static float AlphaOf(const Object& object);
    static bool InteractableOf(const Object& object);
    static bool BlocksRaycastsOf(const Object& object);
};

}  // namespace platform
