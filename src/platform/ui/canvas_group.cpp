/*
 * Works out the combined effect of canvas groups by walking from an object up through its parents.
 * Alphas multiply, so 0.5 under 0.5 gives 0.25, while one enabled group that refuses settles the
 * other two questions. Disabled groups are passed over.
 */
#include "platform/ui/canvas_group.h"

#include "platform/core/object.h"

namespace platform {

float CanvasGroup::AlphaOf(const Object& object) {
    float a = 1;
    for (const Object* o = &object; o; o = o->Parent())
        for (auto* g : o->GetComponents<CanvasGroup>())
            if (g->Enabled()) a *= g->Alpha;
    return a;
}

bool CanvasGroup::InteractableOf(const Object& object) {
    for (const Object* o = &object; o; o = o->Parent())
        for (auto* g : o->GetComponents<CanvasGroup>())
            if (g->Enabled() && !g->Interactable) return false;
    return true;
}

bool CanvasGroup::BlocksRaycastsOf(const Object& object) {
    for (const Object* o = &object; o; o = o->Parent())
        for (auto* g : o->GetComponents<CanvasGroup>())
            if (g->Enabled() && !g->BlocksRaycasts) return false;
    return true;
}

}  // namespace platform
