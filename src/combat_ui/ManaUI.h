// The player's mana gauge: a fill for the mana left this turn, its number, and a glow flashed when a
// card is refused for lack of mana. (Plain for now; the trailing fill, the bob and the shakes come
// with the gauge's own work.)
#pragma once
#include "core/Wiring.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/ui/UI.h"

namespace Quorvane::Scenes {
class CombatScene;
}

namespace Quorvane::Combat::CharacterSystem {

class ManaUI : public engine::Component {
    QV_WIRED
    friend class ::Quorvane::Scenes::CombatScene;

public:
    // More mana than the maximum is logged as a warning and shows as a full gauge.
    void UpdateMana(int maxMana, int mana);
    void IndicateNotEnoughMana();

    void OnEnable() override;

    void SetGlow(engine::Image* glow) { _manaGlow = glow; }
    int ShownMana() const { return _shownMana; }
    int ShownMaxMana() const { return _shownMaxMana; }

private:
    engine::Ref<engine::Image> _manaFill;
    engine::Ref<engine::Image> _manaGlow;
    engine::Ref<engine::Label> _manaText;
    float _smoothTime = 1.f;
    float _glowTime = 1.f;
    engine::Ease _followFillEase = engine::Ease::OutQuad;
    engine::Ease _glowTransparencyEase = engine::Ease::Unset;
    engine::Color _glowStartColor;
    int _shownMana = 0;
    int _shownMaxMana = 0;
};

} // namespace Quorvane::Combat::CharacterSystem
