// A status badge's explanation: the status's glossary line.
#pragma once
#include "cards/EffectType.h"
#include "combat_ui/ATooltip.h"

namespace Quorvane::Combat::UI {

class StatusHoverTooltip : public ATooltip {
public:
    void SetHoverText() override;
    Quorvane::Deck::Card::EffectType Type() const { return _statusType; }
    void SetType(Quorvane::Deck::Card::EffectType type) { _statusType = type; }

private:
    Quorvane::Deck::Card::EffectType _statusType = Quorvane::Deck::Card::EffectType::None;
};

} // namespace Quorvane::Combat::UI
