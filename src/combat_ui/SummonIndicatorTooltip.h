// The player's summon icon: says what the present demon raises and lowers.
#pragma once
#include <string>

#include "cards/EffectType.h"
#include "combat_ui/ATooltip.h"

namespace Quorvane::Combat::UI {

class SummonIndicatorTooltip : public ATooltip {
public:
    void UpdateIndicator(Quorvane::Deck::Card::EffectType Summon, int SummonBuff, int SummonNerf);
    void SetHoverText() override;
    std::string SummonDescription() const;

private:
    Quorvane::Deck::Card::EffectType _summon = Quorvane::Deck::Card::EffectType::Summon_None;
    int _summonBuff = 0;
    int _summonNerf = 0;
};

} // namespace Quorvane::Combat::UI
