// The player's mana gauge: a fill for the mana left this turn with a trailing fill behind it, its
// number, and a glow flashed when a card is refused for lack of mana. It follows its player's mana
// events; the rules never hold it. It bobs gently all the time
// and shakes whenever the mana changes.
//
// Shakes are cut short by the next change. Each shake starts from the gauge's rest pose (captured
// when the gauge is enabled), so a burst of changes never leaves it scaled, turned or displaced.
// The position shake is an offset on top of the bob, so both show.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/ui/UI.h"

namespace engine {
class ParticleSystem;
}

namespace Quorvane::Combat::CharacterSystem {

class Character;
struct CombatantChange;

class ManaUI : public engine::Component {
public:
    // The pictures are optional: a bare gauge keeps what it was told. With Who, the gauge follows
    // that combatant's mana from waking until it is destroyed.
    struct Links {
        engine::Ref<Character> Who;
        engine::Ref<engine::Image> Fill;
        engine::Ref<engine::Image> FollowFill;
        engine::Ref<engine::Image> Glow;
        engine::Ref<engine::Label> Number;
        engine::Ref<engine::ParticleSystem> Sparks;
        float Bob = 0.f; // the idle bob's height
        float ShakePosition = 1.f;
        float ShakeRotation = 1.f; // degrees
        float ShakeScale = 1.f;
        engine::Ease FollowFillEase = engine::Ease::OutQuad;
        engine::Ease GlowFadeEase = engine::Ease::Unset;
        engine::Ease GlowScaleEase = engine::Ease::Unset;
        engine::Vec2 GlowFlashScale{1.f, 1.f}; // x: the flash's end scale, y: its start scale
    };
    void Wire(Links links) { _links = std::move(links); }

    // More mana than the maximum is logged as a warning and shows as a full gauge.
    void UpdateMana(int maxMana, int mana);
    void IndicateNotEnoughMana();
    // The bob's offset at `time` seconds.
    engine::Vec2 WavyInterpolation(float time) const;

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    int ShownMana() const { return _shownMana; }
    int ShownMaxMana() const { return _shownMaxMana; }

private:
    void OnChange(const CombatantChange& change);
    Links _links;
    int _changes = 0;
    void RestorePose();
    void StartShakes(bool positionFirstThenScale);
    void Place();

    float _smoothTime = 1.f;
    float _glowTime = 1.f;
    float _shakeTime = 1.f;
    float _period = 1.f;
    int _shakeVibratoPos = 10;
    int _shakeVibratoRotation = 10;
    int _shakeVibratoScale = 10;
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
