/*
 * Answers whether a widget can be used now and whether it holds the selection; with no UI system
 * running, nothing counts as selected.
 */
#include "platform/ui/selectable.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_system.h"

namespace platform {

bool Selectable::IsInteractable() const {
    return Interactable && IsActiveAndEnabled() && CanvasGroup::InteractableOf(GetObject());
}

bool Selectable::IsSelected() const {
    auto* ui = GetEngine().FindService<UiSystem>();
    return ui && ui->Selected() == this;
}

}  // namespace platform
