#include "hand/CardCloseUp.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "hand/CardDraggable.h"
#include "hand/CardFormatter.h"
#include "hand/HandManager.h"

namespace Quorvane::Deck::Card {

using engine::Input;

bool CardCloseUp::Showing() const
{
    return _links.Panel->activeSelf();
}

void CardCloseUp::Update()
{
    CardFormatter* held = Input::PointerHeld() ? _links.Hand->SelectedCard() : nullptr;
    if (!held) {
        _pressed = nullptr;
        _spent = false;
        if (Showing()) Hide();
        return;
    }
    if (_pressed.Get() != held) { // a new press
        _pressed = held;
        _pressPosition = Input::PointerPosition();
        _pressTime = engine::Time::RealTimeD();
        _spent = false;
        if (Showing()) Hide();
    }
    const float slop = RestingSlop * Input::ScreenSize().y;
    if ((Input::PointerPosition() - _pressPosition).Length() > slop) {
        // A drag: the card goes with the finger as always, and this press shows no close-up.
        _spent = true;
        if (Showing()) Hide();
        return;
    }
    if (!_spent && engine::Time::RealTimeD() - _pressTime >= HoldSeconds) {
        _spent = true;
        Show(*held);
    }
}

void CardCloseUp::Show(CardFormatter& held)
{
    CardFormatter* view = _links.View.Get();
    if (!held.Info()) return;
    _links.Panel->SetActive(true);
    // The held card, drawn above every widget, would stand in front of its own close-up.
    if (auto* draggable = held.Draggable()) draggable->DrawAboveWidgets(false);
    view->ClearTooltips();
    view->Initialize(held.Info());
    view->FormatBySummon(held.CurrentSummon(), held.GameScore());
    view->UpdateManaDisplay(held.Mana);
    view->DisplayEffects(true);
}

void CardCloseUp::Hide()
{
    // A finger that drags on after the close-up carries its card above the widgets again.
    if (CardFormatter* pressed = _pressed.Get())
        if (auto* draggable = pressed->Draggable(); draggable && draggable->IsSelected()) draggable->DrawAboveWidgets(true);
    if (CardFormatter* view = _links.View.Get()) view->DisplayEffects(false);
    if (engine::GameObject* panel = _links.Panel.Get()) panel->SetActive(false);
}

} // namespace Quorvane::Deck::Card
