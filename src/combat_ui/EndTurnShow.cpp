/*
 * Switches the end-turn button on and off from the turn moments it listens to between Awake and
 * OnDestroy.
 */
#include "combat_ui/EndTurnShow.h"

#include "combat/TurnEvents.h"

namespace Quorvane::Combat::UI {

void EndTurnShow::Awake()
{
    // The handler captures a Ref instead of this, so a moment that arrives once the component is
    // gone finds null and returns.
    engine::Ref<EndTurnShow> self = this;
    _turns = TurnEvents().Subscribe([self](TurnMoment moment) {
        auto* me = self.Get();
        engine::GameObject* button = me ? me->_links.Button.Get() : nullptr;
        if (!button) return;
        if (moment == TurnMoment::EnemyEntered || moment == TurnMoment::PlayerPlayBegins) button->SetActive(true);
        if (moment == TurnMoment::EnemyTurnBegins) button->SetActive(false);
    });
}

void EndTurnShow::OnDestroy() { TurnEvents().Unsubscribe(_turns); }

} // namespace Quorvane::Combat::UI
