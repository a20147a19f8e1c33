/*
 * Drives the labels with delayed tweens that are all queued at once, so no per-frame code is
 * needed. PlayPrompt first resets the labels to disabled, scale 0 and full opacity, the state from
 * which GrowIn starts. DisplayResults does no reset of its own and relies on the one made by the
 * prompt of the same play. Each fade is delayed until the growing is over.
 */
#include "summon/MinigameTextAnimations.h"

#include "core/Accessibility.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "summon/MinigameManager.h"

namespace Quorvane {

using engine::Ease;
using engine::Label;
using engine::Tween;

engine::Label* MinigameTextAnimations::PromptWord(int i) const
{
    switch (i) {
    case 0: return _links.Draw.Get();
    case 1: return _links.That.Get();
    case 2: return _links.Rune.Get();
    default: return nullptr;
    }
}

void MinigameTextAnimations::ResetLabel(Label* label)
{
    if (!label) return;
    // A caption still fading from the last play must not undo this reset.
    engine::TweenManager::KillAll(label);
    label->SetEnabled(false);
    label->transform().localScale = {0.f, 0.f, 0.f};
    label->color.a = 1.f;
}

void MinigameTextAnimations::Reset()
{
    ResetLabel(_links.Draw.Get());
    ResetLabel(_links.That.Get());
    ResetLabel(_links.Rune.Get());
    ResetLabel(_links.Results.Get());
}

void MinigameTextAnimations::GrowIn(Label* label, float duration, float delay)
{
    engine::Transform* t = &label->transform();
    if (Core::Accessibility::ReducedMotion()) {
        // The word fades in at its full size, over the same time.
        t->localScale = engine::Vec3::One();
        // Set at once, not when the delay ends, so the word stays unseen while it waits its turn
        // at full size.
        label->color.a = 0.f;
        Tween::To(
            label, [label] { return label->color.a; }, [label](float a) { label->color.a = a; }, 1.f, duration)
            .SetDelay(delay);
        return;
    }
    Tween::To(
        label, [t] { return t->localScale; }, [t](engine::Vec3 v) { t->localScale = v; }, engine::Vec3::One(),
        duration)
        .SetEase(Ease::OutBack)
        .SetDelay(delay);
}

void MinigameTextAnimations::FadeAway(Label* label, float duration, float delay)
{
    Tween::To(
        label, [label] { return label->color.a; }, [label](float a) { label->color.a = a; }, 0.f, duration)
        .SetEase(Ease::InCirc)
        .SetDelay(delay);
}

void MinigameTextAnimations::PlayPrompt()
{
    Reset();
    Label* words[3] = {_links.Draw.Get(), _links.That.Get(), _links.Rune.Get()};
    for (Label* w : words)
        if (w) w->SetEnabled(true);
    for (int i = 0; i < 3; ++i)
        if (words[i]) GrowIn(words[i], _promptTweenTime, static_cast<float>(i + 1) * _promptDelay);
    // The words start at 0.5, 1.0 and 1.5 s, and the last is full at 3 * 0.5 + 0.75 = 2.25 s. All
    // three begin to fade together then, and are gone at 7.25 s.
    const float fadeDelay = 3.f * _promptDelay + _promptTweenTime;
    for (Label* w : words)
        if (w) FadeAway(w, _promptFadeTime, fadeDelay);
}

void MinigameTextAnimations::DisplayResults(int score)
{
    Label* results = _links.Results.Get();
    results->text = MinigameManager::ScoreToText(score);
    results->SetEnabled(true);
    // The text waits 0.75 s, grows until 1.5 s and fades until 3 s, which is when RuneMinigame
    // reports the score.
    GrowIn(results, _resultsTweenTime, _resultsTweenTime);
    FadeAway(results, _resultsFadeTime, 2.f * _resultsTweenTime);
}

} // namespace Quorvane
