/*
 * Decides whether a widget may react: its own switch and state first, then each enabled
 * CanvasGroup from its own object up to the root.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/UI.h"

namespace engine {

bool Selectable::IsInteractable() const
{
    if (!interactable || !isActiveAndEnabled()) return false;
    for (GameObject* g = gameObject(); g; g = g->transform().parent())
        for (auto* cg : g->GetComponents<CanvasGroup>())
            if (cg->enabled() && !cg->interactable) return false;
    return true;
}

} // namespace engine
