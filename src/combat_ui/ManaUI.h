// The player's mana gauge: a fill for the mana left this turn with a trailing fill behind it, its
// number, and a glow flashed when a card is refused for lack of mana. It bobs gently all the time
// and shakes whenever the mana changes.
//
// Shakes are cut short by the next change. Each shake starts from the gauge's rest pose (captured
// when the gauge is enabled), so a burst of changes never leaves it scaled, turned or displaced.
// The position shake is an offset on top of the bob, so both show.
#pragma once
#include "core/Wiring.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/ui/UI.h"

namespace engine {
class ParticleSystem;
}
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
    // The bob's offset at `time` seconds.
    engine::Vec2 WavyInterpolation(float time) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void SetGlow(engine::Image* glow) { _manaGlow = glow; }
    int ShownMana() const { return _shownMana; }
    int ShownMaxMana() const { return _shownMaxMana; }

private:
    void RestorePose();
    void StartShakes(bool positionFirstThenScale);
    void Place();

    engine::Ref<engine::Image> _manaFill;
    engine::Ref<engine::Image> _manaFollowFill;
    engine::Ref<engine::Image> _manaGlow;
    engine::Ref<engine::Label> _manaText;
    float _smoothTime = 1.f;
    float _glowTime = 1.f;
    float _shakeTime = 1.f;
    engine::Ease _followFillEase = engine::Ease::OutQuad;
    engine::Ease _glowTransparencyEase = engine::Ease::Unset;
    engine::Ease _glowScaleEase = engine::Ease::Unset;
    float _amplitude = 0.f;
    float _period = 1.f;
    float _shakeStrengthPos = 1.f;
    int _shakeVibratoPos = 10;
    float _shakeStrengthRotation = 1.f;
    int _shakeVibratoRotation = 10;
    float _shakeStrengthScale = 1.f;
    int _shakeVibratoScale = 10;
    engine::Ref<engine::ParticleSystem> _particle;
    engine::Vec2 glowScale{1.f, 1.f}; // x: the flash's end scale, y: its start scale
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Vec2 _originalAnchor{};
    float _offset = 0.f;
    engine::Color _glowStartColor;

    // The rest pose the shakes return to, and the position shake's offset on top of the bob.
    float _restRotation = 0.f;
    engine::Vec3 _restScale{1, 1, 1};
    engine::Vec2 _shakeOffset{};
    int _shownMana = 0;
    int _shownMaxMana = 0;
};

} // namespace Quorvane::Combat::CharacterSystem
