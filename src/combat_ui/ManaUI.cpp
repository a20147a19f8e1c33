#include "combat_ui/ManaUI.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace Quorvane::Combat::CharacterSystem {

void ManaUI::OnEnable()
{
    if (auto* glow = _manaGlow.Get()) {
        _glowStartColor = glow->color;
        glow->color = _glowStartColor.WithAlpha(0.f);
    }
}

void ManaUI::UpdateMana(int maxMana, int mana)
{
    if (mana > maxMana) {
        engine::Log::Warning("Attempting to set mana amount " + std::to_string(mana) + " is more than " +
                             std::to_string(maxMana));
        maxMana = mana;
    }
    _shownMaxMana = maxMana;
    _shownMana = mana;
    if (auto* fill = _manaFill.Get()) {
        engine::TweenManager::KillAll(fill);
        const float e = maxMana > 0 ? static_cast<float>(mana) / static_cast<float>(maxMana) : 0.f;
        // Rising mana fills up smoothly; spent mana drops at once, so the gauge never shows mana the
        // player no longer has.
        if (fill->fillAmount < e)
            engine::Tween::To(
                fill, [fill] { return fill->fillAmount; }, [fill](float f) { fill->fillAmount = f; }, e, _smoothTime)
                .SetEase(_followFillEase);
        else
            fill->fillAmount = e;
    }
    if (auto* text = _manaText.Get()) text->text = std::to_string(mana);
}

void ManaUI::IndicateNotEnoughMana()
{
    auto* glow = _manaGlow.Get();
    if (!glow) return;
    engine::TweenManager::KillAll(glow);
    // Every refusal restarts the flash from the full colour.
    glow->color = _glowStartColor;
    engine::Tween::To(
        glow, [glow] { return glow->color; }, [glow](engine::Color c) { glow->color = c; },
        _glowStartColor.WithAlpha(0.f), _glowTime)
        .SetEase(_glowTransparencyEase);
}

} // namespace Quorvane::Combat::CharacterSystem
