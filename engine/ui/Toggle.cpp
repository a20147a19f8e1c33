/*
 * Holds an on/off state that a left click flips; both setters go through Set, which updates the
 * checkmark before calling listeners, and calls them only on a real change.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/UI.h"

namespace engine {

void Toggle::Set(bool on, bool notify)
{
    bool changed = on != _isOn;
    _isOn = on;
    UpdateGraphic();
    if (notify && changed) onValueChanged.Invoke(on, Life());
}

void Toggle::SetIsOn(bool on)
{
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on)
{
    Set(on, false);
}

void Toggle::UpdateGraphic()
{
    if (Graphic* g = graphic.Get()) g->SetEnabled(_isOn);
}

void Toggle::OnPointerClick(PointerEventData& e)
{
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

} // namespace engine
