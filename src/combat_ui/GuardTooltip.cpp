/*
 * Hands the fixed guard text to the hover pop-up when there is one.
 */
#include "combat_ui/GuardTooltip.h"

#include "combat_ui/HoverTooltip.h"
#include "engine/ui/UI.h"

namespace Quorvane {

void GuardTooltip::SetHoverText()
{
    if (auto* popup = _hoverTooltip.Get()) popup->UpdateTooltipText(_tooltip);
}

} // namespace Quorvane
