/*
 * Pulses a glow by tweening its alpha, and switches the end-turn button's pulse from combat
 * events. EndTurnGlow listens to two sources, the combatants' changes and the turn's moments, and
 * both handlers act on the same glow. The tweens are registered under the glow itself, which is
 * how starting and stopping find and kill a running pulse.
 */
#include "combat_ui/ButtonGlow.h"

#include "combat/TurnEvents.h"
#include "combat/characters/CombatantEvents.h"
#include "combat/characters/Player.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UI.h"

namespace Quorvane::Combat::UI {

using CharacterSystem::CombatantChange;
using CharacterSystem::CombatantEvents;

void StartButtonGlow(engine::CanvasGroup* glow)
{
    if (!glow) return;
    // Without this a restart would leave two sequences writing the same alpha.
    engine::TweenManager::KillAll(glow);
    glow->alpha = 0.f;
    auto get = [glow] { return glow->alpha; };
    auto set = [glow](float a) { glow->alpha = a; };
    engine::Sequence::Create(glow)
        .Append(engine::Tween::To(glow, get, set, 1.f, 0.75f).SetEase(engine::Ease::OutCirc))
        .Append(engine::Tween::To(glow, get, set, 0.f, 0.75f).SetEase(engine::Ease::InCirc))
        .SetDelay(0.75f)
        .SetLoops(-1);
}

void StopButtonGlow(engine::CanvasGroup* glow)
{
    if (!glow) return;
    // The pulse must die before the alpha is cleared, or its next step would light the glow again.
    engine::TweenManager::KillAll(glow);
    glow->alpha = 0.f;
}

void EndTurnGlow::Awake()
{
    // The handlers hold a Ref instead of a bare this, and do nothing once it comes back empty.
    engine::Ref<EndTurnGlow> self = this;
    _mana = CombatantEvents::Subscribe([self](const CombatantChange& change) {
        auto* me = self.Get();
        // The test for an empty Who also matters when the Player link is empty: two nulls would
        // compare equal, and the next line would go through a null player.
        if (!me || !change.Who || change.Who != me->_links.Player.Get()) return;
        if (change.What == CombatantChange::Kind::ManaSpent && me->_links.Player->CurrentMana == 0)
            StartButtonGlow(me->_links.Glow.Get());
        else if (change.What == CombatantChange::Kind::ManaRefilled)
            StopButtonGlow(me->_links.Glow.Get());
    });
    _turns = TurnEvents().Subscribe([self](TurnMoment moment) {
        auto* me = self.Get();
        if (!me) return;
        if (moment == TurnMoment::PlayerTurnBegins) {
            // The light goes out as the turn begins; the gauge's refill, which follows, stops the pulse.
            if (auto* glow = me->_links.Glow.Get()) glow->alpha = 0.f;
        } else if (moment == TurnMoment::PlayerTurnEnds) {
            StopButtonGlow(me->_links.Glow.Get());
        }
    });
}

void EndTurnGlow::OnDestroy()
{
    CombatantEvents::Unsubscribe(_mana);
    TurnEvents().Unsubscribe(_turns);
}

} // namespace Quorvane::Combat::UI
