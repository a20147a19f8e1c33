/*
 * Shows mana events as tweens of two fills and a glow, with shakes of the whole gauge. UpdateMana
 * and IndicateNotEnoughMana both stop the running tweens and restore the pose kept by OnEnable
 * before they start new ones. Position goes through Place, which sums the kept anchor, the bob and
 * _shakeOffset, while rotation and scale are tweened directly on the transform. Each tween is
 * registered under the object it belongs to, the gauge for shakes and the image for fills and
 * glow, so a KillAll stops one group and leaves the others running.
 */
#include "combat_ui/ManaUI.h"

#include <cmath>
#include <string>

#include "combat/characters/Character.h"
#include "combat/characters/CombatantEvents.h"
#include "core/Accessibility.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace Quorvane::Combat::CharacterSystem {

using engine::Tween;
using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float ShakeRandomness = 90.f;

Tween FillTo(engine::Image* fill, float to, float seconds, engine::Ease ease)
{
    // The image is passed as the tween's target as well, which is what lets KillAll(fill) find and
    // stop it later.
    return Tween::To(
               fill, [fill] { return fill->fillAmount; }, [fill](float f) { fill->fillAmount = f; }, to, seconds)
        .SetEase(ease);
}
} // namespace

void ManaUI::Awake()
{
    // OnEnable, OnDisable and Place all reach the anchor through this reference and leave the
    // position alone without it.
    _rectTransform = transform().rect();
    _changes = CombatantEvents::Follow(this, &ManaUI::OnChange);
}

void ManaUI::OnDestroy() { CombatantEvents::Unsubscribe(_changes); }

void ManaUI::OnChange(const CombatantChange& change)
{
    Character* who = _links.Who.Get();
    if (!who || change.Who != who) return;
    if (change.What == CombatantChange::Kind::ManaShown)
        UpdateMana(change.Maximum, change.Amount);
    else if (change.What == CombatantChange::Kind::ManaShort)
        IndicateNotEnoughMana();
}

void ManaUI::OnEnable()
{
    if (auto* rect = _rectTransform.Get()) _originalAnchor = rect->anchoredPosition;
    _restRotation = transform().localRotation;
    _restScale = transform().localScale;
    _shakeOffset = {};
    _offset = engine::LookRandom::Range(0.f, 1.f);
    if (auto* glow = _links.Glow.Get()) {
        _glowStartColor = glow->color;
        glow->color = _glowStartColor.WithAlpha(0.f);
    }
}

void ManaUI::OnDisable()
{
    // Takes bob and shake out of the anchor, so that the next OnEnable does not capture a
    // displaced position as the resting one.
    if (auto* rect = _rectTransform.Get()) rect->anchoredPosition = _originalAnchor;
}

Vec2 ManaUI::WavyInterpolation(float time) const
{
    constexpr float TwoPi = 6.28318530718f;
    if (Core::Accessibility::ReducedMotion()) return {}; // the gauge rests
    // _offset is a fraction of a whole period. With an offset of 0.25, a period of 1 and a time of
    // 0.5, the phase is 0.75 of a turn and the sine -1, so the result is minus the full Bob.
    return {0.f, _links.Bob * std::sin((_offset + time / _period) * TwoPi)};
}

void ManaUI::Place()
{
    auto* rect = _rectTransform.Get();
    if (!rect) return;
    const Vec2 bob = WavyInterpolation(engine::Time::GameTime());
    // Built from the kept anchor each time, not added to the current position, so bob and shake
    // cannot pile up from frame to frame.
    rect->anchoredPosition = {_originalAnchor.x + bob.x + _shakeOffset.x, _originalAnchor.y + bob.y + _shakeOffset.y};
}

void ManaUI::Update() { Place(); }

void ManaUI::RestorePose()
{
    // The shakes go first, since one still running would write over the restored pose. Place at
    // the end applies the cleared offset at once rather than at the next Update.
    engine::TweenManager::KillAll(this);
    transform().localRotation = _restRotation;
    transform().localScale = _restScale;
    _shakeOffset = {};
    Place();
}

void ManaUI::StartShakes(bool refusal)
{
    // With reduced motion the change shows in the number and the fill alone, a refusal in the glow's
    // fade, which every refusal already flashes.
    if (Core::Accessibility::ReducedMotion()) return;
    auto position = [this] {
        Tween::Shake(
            this, [this] { return Vec3{_shakeOffset.x, _shakeOffset.y, 0}; },
            [this](Vec3 v) {
                // The shake writes to the offset and not to the anchor, because Place overwrites
                // the anchor on every Update and the shake would be lost.
                _shakeOffset = {v.x, v.y};
                Place();
            },
            _shakeTime, Vec3{_links.ShakePosition, _links.ShakePosition, 0}, _shakeVibratoPos, ShakeRandomness, false, true);
    };
    auto rotation = [this] {
        Tween::Shake(
            this, [this] { return Vec3{transform().localRotation, 0, 0}; },
            [this](Vec3 v) { transform().localRotation = v.x; }, _shakeTime, Vec3{_links.ShakeRotation, 0, 0},
            _shakeVibratoRotation, ShakeRandomness, false, true);
    };
    auto scale = [this] {
        Tween::Shake(
            this, [this] { return transform().localScale; }, [this](Vec3 v) { transform().localScale = v; },
            _shakeTime, Vec3{_links.ShakeScale, _links.ShakeScale, 0}, _shakeVibratoScale, ShakeRandomness, false,
            true);
    };
    // The change shakes position, rotation, scale; the refusal position, scale, rotation.
    position();
    if (refusal) {
        scale();
        rotation();
    } else {
        rotation();
        scale();
    }
}

void ManaUI::UpdateMana(int maxMana, int mana)
{
    if (mana > maxMana) {
        engine::Log::Warning("Attempting to set mana amount " + std::to_string(mana) + " is more than " +
                             std::to_string(maxMana));
        // With 5 mana of 3 the maximum becomes 5, so the share below is exactly 1 and ShownMaxMana
        // never falls short of ShownMana.
        maxMana = mana;
    }
    _shownMaxMana = maxMana;
    _shownMana = mana;
    auto* fill = _links.Fill.Get();
    auto* follow = _links.FollowFill.Get();
    RestorePose();
    // Old fill tweens are stopped before the level is read below. Otherwise one could go on
    // writing fillAmount against the new one, or undo a drop.
    if (fill) engine::TweenManager::KillAll(fill);
    if (follow) engine::TweenManager::KillAll(follow);
    const float f = fill ? fill->fillAmount : 0.f;
    StartShakes(false);
    // A maximum of 0 gives an empty gauge instead of a division by zero. For 3 of 4 the share is
    // 0.75: from 0.5 the fill glides up to it, from 1 it drops at once while the follow fill takes
    // _smoothTime to get there.
    const float e = maxMana > 0 ? static_cast<float>(mana) / static_cast<float>(maxMana) : 0.f;
    // Rising mana fills up smoothly; spent mana drops at once (the follow fill drains behind it),
    // so the gauge never shows mana the player no longer has.
    if (fill) {
        if (f < e)
            FillTo(fill, e, _smoothTime, _links.FollowFillEase);
        else
            fill->fillAmount = e;
    }
    if (auto* particle = _links.Sparks.Get()) particle->Play();
    if (follow) FillTo(follow, e, _smoothTime, _links.FollowFillEase);
    if (auto* text = _links.Number.Get()) text->text = std::to_string(mana);
}

void ManaUI::IndicateNotEnoughMana()
{
    RestorePose();
    if (auto* fill = _links.Fill.Get()) engine::TweenManager::KillAll(fill);
    if (auto* follow = _links.FollowFill.Get()) engine::TweenManager::KillAll(follow);
    auto* glow = _links.Glow.Get();
    // The colour and scale tweens of an earlier flash are both registered under the glow, so this
    // one call stops the two of them.
    if (glow) engine::TweenManager::KillAll(glow);
    StartShakes(true);
    if (!glow) return;
    // Every refusal restarts the flash from the full colour and the start size.
    glow->color = _glowStartColor;
    Tween::To(
        glow, [glow] { return glow->color; }, [glow](engine::Color c) { glow->color = c; },
        _glowStartColor.WithAlpha(0.f), _glowTime)
        .SetEase(_links.GlowFadeEase);
    glow->transform().localScale = {_links.GlowFlashScale.y, _links.GlowFlashScale.y, 1.f};
    Tween::To(
        glow, [glow] { return glow->transform().localScale; }, [glow](Vec3 s) { glow->transform().localScale = s; },
        Vec3{_links.GlowFlashScale.x, _links.GlowFlashScale.x, 1.f}, _glowTime)
        .SetEase(_links.GlowScaleEase);
}

} // namespace Quorvane::Combat::CharacterSystem
