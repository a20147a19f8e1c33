/*
 * Fills the popup with the text for the stored status type, and does nothing when no popup exists.
 */
#include "combat_ui/StatusHoverTooltip.h"

#include "combat_ui/HoverTooltip.h"
#include "engine/ui/UI.h"

namespace Quorvane::Combat::UI {

void StatusHoverTooltip::SetHoverText()
{
    if (auto* popup = _hoverTooltip.Get()) popup->UpdateTooltipText(HoverTooltip::GetStringByEffectType(_statusType));
}

} // namespace Quorvane::Combat::UI
