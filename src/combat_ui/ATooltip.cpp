#include "combat_ui/ATooltip.h"

#include "combat_ui/HoverTooltip.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UI.h"

namespace Quorvane::Combat::UI {

void ATooltip::SetHoverTooltip(HoverTooltip* tooltip) { _hoverTooltip = tooltip; }

void ATooltip::Show()
{
    auto* popup = _hoverTooltip.Get();
    if (!popup) return;
    SetHoverText();
    popup->ShowFor(this);
    _showing = true;
    _lingerLeft = 0.f;
}

void ATooltip::OnPointerUp(engine::PointerEventData& data)
{
    // A mouse still rests on the widget, so its pop-up stays until the mouse leaves.
    if (!data.finger || !_showing) return;
    _lingerLeft = LingerSeconds;
    _liftFrame = engine::Time::FrameCount();
}

void ATooltip::OnPointerExit(engine::PointerEventData&)
{
    // The lifted finger's own leave comes right after its lift; sliding off the widget still hides.
    if (_lingerLeft > 0.f) return;
    Hide();
}

void ATooltip::Update()
{
    if (_lingerLeft <= 0.f) return;
    // Reading time, whatever the game's speed.
    _lingerLeft -= engine::Time::WallDeltaTime();
    // The next touch anywhere else puts the lingering text away (one on this widget has shown it
    // afresh); the tap that lifted this frame is not a next touch.
    const bool nextTouch = engine::Input::PointerPressedThisFrame() && engine::Time::FrameCount() != _liftFrame;
    if (_lingerLeft <= 0.f || nextTouch) Hide();
}

void ATooltip::Hide()
{
    _lingerLeft = 0.f;
    if (!_showing) return;
    _showing = false;
    // Only the widget that showed the pop-up takes it down: a finger sliding from one badge to the
    // next must not lose the new one's text to the old one's leave.
    if (auto* popup = _hoverTooltip.Get()) popup->HideFor(this);
}

} // namespace Quorvane::Combat::UI
