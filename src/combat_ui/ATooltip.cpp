#include "combat_ui/ATooltip.h"

#include "combat_ui/HoverTooltip.h"
#include "engine/ui/UI.h"

namespace Quorvane::Combat::UI {

void ATooltip::SetHoverTooltip(HoverTooltip* tooltip) { _hoverTooltip = tooltip; }

void ATooltip::Show()
{
    auto* popup = _hoverTooltip.Get();
    if (!popup) return;
    SetHoverText();
    popup->ShowFor(this);
    _showing = true;
}

void ATooltip::Hide()
{
    if (!_showing) return;
    _showing = false;
    // Only the widget that showed the pop-up takes it down: a finger sliding from one badge to the
    // next must not lose the new one's text to the old one's leave.
    if (auto* popup = _hoverTooltip.Get()) popup->HideFor(this);
}

} // namespace Quorvane::Combat::UI
