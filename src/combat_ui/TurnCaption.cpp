/*
 * Shows a caption at two of the turn's moments by running one fade sequence over the words and
 * their backing. Awake subscribes and keeps the handle that OnDestroy needs to unsubscribe. Show
 * can also be called directly; each call starts the fade again from zero.
 */
#include "combat_ui/TurnCaption.h"

#include "combat/TurnEvents.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UI.h"

namespace Quorvane::Combat::UI {

void TurnCaption::Awake()
{
    // The handler looks the component up through this reference on each call, so a moment that
    // arrives after it is gone does nothing.
    engine::Ref<TurnCaption> self = this;
    _turns = TurnEvents().Subscribe([self](TurnMoment moment) {
        auto* me = self.Get();
        if (!me) return;
        if (moment == TurnMoment::PlayerPlayBegins) me->Show(PlayerTurn);
        if (moment == TurnMoment::EnemyTurnBegins) me->Show(EnemyTurn);
    });
}

void TurnCaption::OnDestroy() { TurnEvents().Unsubscribe(_turns); }

void TurnCaption::Show(const std::string& text)
{
    engine::Label* caption = _links.Text.Get();
    // Stops a fade still running on this caption; otherwise two sequences would write the same
    // alphas.
    engine::TweenManager::KillAll(caption);
    caption->color = engine::Color::White().WithAlpha(0.f);
    caption->text = text;
    engine::Graphic* backing = _links.Backing.Get();
    const float backingAlpha = _backingAlpha;
    auto setAlpha = [caption, backing, backingAlpha](float a) {
        caption->color.a = a;
        backing->color.a = a * backingAlpha;
    };
    backing->color.a = 0.f;
    auto getAlpha = [caption] { return caption->color.a; };
    auto sequence = engine::Sequence::Create(caption);
    sequence.Append(engine::Tween::To(caption, getAlpha, setAlpha, 1.f, 0.25f).SetEase(engine::Ease::OutCirc))
        .AppendInterval(1.f)
        .Append(engine::Tween::To(caption, getAlpha, setAlpha, 0.f, 0.25f).SetEase(engine::Ease::InOutSine));
}

} // namespace Quorvane::Combat::UI
