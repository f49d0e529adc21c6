/*
 * Start looks up the CharacterBehavior from the parent object, and both visibility callbacks
 * forward to it, doing nothing when none was found.
 */
#include "player/child_renderer.h"

#include "player/character_behavior.h"

namespace game {

void ChildRenderer::Start() {
    platform::Object* parent = GetObject().Parent();
    _parent = parent ? parent->GetComponentInParent<CharacterBehavior>() : nullptr;
    if (!_parent) GetLog().Info("No parent behavior!");
}

void ChildRenderer::OnBecameInvisible() {
    CharacterBehavior* parent = _parent.Get();
    // A disabled or inactive player is not told it went off screen; the visible event has no such
    // condition.
    if (parent && parent->IsActiveAndEnabled()) parent->OnInvisible(true);
}

void ChildRenderer::OnBecameVisible() {
    if (CharacterBehavior* parent = _parent.Get()) parent->OnVisible();
}

}  // namespace game
