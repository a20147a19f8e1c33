/*
 * Stores the kind and the two amounts of a summon and builds the popup's sentence from them.
 * UpdateIndicator changes only the stored values, so a popup already filled keeps its old text
 * until SetHoverText runs again.
 */
#include "combat_ui/SummonIndicatorTooltip.h"

#include "combat_ui/HoverTooltip.h"
#include "engine/ui/UI.h"

namespace Quorvane::Combat::UI {

using Quorvane::Deck::Card::EffectType;

void SummonIndicatorTooltip::UpdateIndicator(EffectType Summon, int SummonBuff, int SummonNerf)
{
    _summon = Summon;
    _summonBuff = SummonBuff;
    _summonNerf = SummonNerf;
}

std::string SummonIndicatorTooltip::SummonDescription() const
{
    if (_summon == EffectType::Summon_None) return "On your way to a fabulous slay!";
    const char* raised = "";
    const char* lowered = "";
    switch (_summon) {
    case EffectType::Summon_Attack:
        raised = "Attack by ";
        lowered = "Defense by ";
        break;
    case EffectType::Summon_Defense:
        raised = "Defense by ";
        lowered = "Status by ";
        break;
    case EffectType::Summon_Status:
        raised = "Status by ";
        lowered = "Attack by ";
        break;
    default: break;
    }
    // The nerf is expected as a negative number and is negated for display: Summon_Attack with 3
    // and -2 gives "Increases Attack by 3. Decrease Defense by 2."
    return std::string("Increases ") + raised + std::to_string(_summonBuff) + ". Decrease " + lowered +
           std::to_string(-_summonNerf) + ".";
}

void SummonIndicatorTooltip::SetHoverText()
{
    if (auto* popup = _hoverTooltip.Get()) popup->UpdateTooltipText(SummonDescription());
}

} // namespace Quorvane::Combat::UI
