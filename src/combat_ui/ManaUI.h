// The player's mana gauge.
//
// For now it keeps the mana it shows and flashes its glow when a card is refused for lack of mana;
// the fills, the bob and the shakes come with the gauge's own work.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/ui/UI.h"

namespace Quorvane::Combat::CharacterSystem {

class ManaUI : public engine::Component {
public:
    // More mana than the maximum is logged as a warning and shows as a full gauge.
    void UpdateMana(int maxMana, int mana);
    void IndicateNotEnoughMana();

    void OnEnable() override;

    void SetGlow(engine::Image* glow) { _manaGlow = glow; }
    int ShownMana() const { return _shownMana; }
    int ShownMaxMana() const { return _shownMaxMana; }

private:
    engine::Ref<engine::Image> _manaGlow;
    float _glowTime = 1.f;
    engine::Ease _glowTransparencyEase = engine::Ease::Unset;
    engine::Color _glowStartColor;
    int _shownMana = 0;
    int _shownMaxMana = 0;
};

} // namespace Quorvane::Combat::CharacterSystem
