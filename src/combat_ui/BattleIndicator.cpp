#include "combat_ui/BattleIndicator.h"

#include "combat_ui/TextValueChanger.h"
#include "core/Accessibility.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UI.h"

namespace Quorvane::Combat::UI {

using engine::Color;
using engine::Ease;
using engine::Tween;
using engine::Vec3;

namespace {
constexpr float PopSeconds = 0.5f; // a badge springing in or shrinking out
} // namespace

bool BattleIndicator::IsShown() const
{
    const auto* root = StatusIndicator.Get();
    return root && root->activeSelf();
}

int BattleIndicator::Value() const
{
    const auto* number = ValueText.Get();
    return number ? number->Value() : 0;
}

void BattleIndicator::PopIndicator(BattleIndicator indicator, bool appear)
{
    if (auto* number = indicator.ValueText.Get()) {
        number->IsActive(true);
        number->SetValueWithoutFloating(0);
    }
    engine::GameObject* root = indicator.StatusIndicator.Get();
    if (!root) return;
    // A pop replaces the one under way: an old shrink must not hide a badge that has just popped in.
    engine::TweenManager::KillAll(root);
    const float from = appear ? 0.f : 1.f;
    const float to = appear ? 1.f : 0.f;
    root->SetActive(true);
    if (Core::Accessibility::ReducedMotion()) {
        // No springing in or out: the badge is there at once, and goes when the shrink would have ended.
        root->transform().localScale = {1.f, 1.f, 1.f};
        if (!appear) Tween::DelayedCall(root, PopSeconds, [indicator] { HideIndicator(indicator); });
        return;
    }
    root->transform().localScale = {from, from, 1.f};
    Tween scale = Tween::To(
        root, [root] { return root->transform().localScale; }, [root](Vec3 s) { root->transform().localScale = s; },
        Vec3{to, to, 1.f}, PopSeconds);
    scale.SetEase(appear ? Ease::OutBack : Ease::InBack);
    if (!appear) scale.OnComplete([indicator] { HideIndicator(indicator); });
}

void BattleIndicator::HideIndicator(BattleIndicator indicator)
{
    if (auto* root = indicator.StatusIndicator.Get()) root->SetActive(false);
    if (auto* number = indicator.ValueText.Get()) number->IsActive(false);
}

engine::Routine BattleIndicator::PopIndicatorDisappearAfterSeconds(BattleIndicator indicator, float seconds)
{
    co_await engine::WaitForSeconds(seconds);
    // The value may have come back while we waited (a status re-applied at once); then the badge
    // stays. A badge that is already hidden has nothing to pop out of.
    if (indicator.Value() != 0 || !indicator.IsShown()) co_return;
    PopIndicator(indicator, false);
}

void BattleIndicator::IndicatorGlow(BattleIndicator indicator)
{
    engine::Image* glow = indicator.BackgroundGlow.Get();
    if (!glow) return;
    // A glow under way ends first (its end clears the glow), so the new one starts from the rest colour.
    engine::TweenManager::KillAll(glow, true);
    const Color c = glow->color;
    // 196 on the 0..1 scale: the glow is at full strength almost at once.
    const Color peak(c.r, c.g, c.b, 196.f);
    const Color gone(c.r, c.g, c.b, 0.f);
    auto between = [glow](Color a, Color b, float seconds) {
        // A 0..1 drive instead of a colour tween, so every loop starts again from exactly `a`.
        return Tween::To(
            glow, [] { return 0.f; },
            [glow, a, b](float v) {
                glow->color = Color(a.r + (b.r - a.r) * v, a.g + (b.g - a.g) * v, a.b + (b.b - a.b) * v,
                                    a.a + (b.a - a.a) * v);
            },
            1.f, seconds).SetEase(Ease::Linear);
    };
    engine::Sequence::Create(glow)
        .Append(between(c, peak, 0.75f))
        .Append(between(peak, gone, 0.75f))
        .SetEase(Ease::InOutSine)
        .SetLoops(3, engine::LoopType::Restart)
        .OnComplete([glow, gone] { glow->color = gone; });
}

} // namespace Quorvane::Combat::UI
