// A fight widget that explains itself in the shared pop-up: while the pointer rests on it, or while
// a finger holds it, the pop-up shows the widget's text; leaving or lifting hides it.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"


namespace Quorvane::Combat::UI {

class HoverTooltip;

class ATooltip : public engine::Component,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler {
public:
    virtual void SetHoverText() = 0;

    void OnPointerEnter(engine::PointerEventData&) override { Show(); }
    void OnPointerExit(engine::PointerEventData&) override { Hide(); }
    // A finger's touch is the hover of a phone: the pop-up stays while the finger does.
    void OnPointerDown(engine::PointerEventData&) override { Show(); }
    void OnPointerUp(engine::PointerEventData&) override { Hide(); }
    // A widget that goes away takes its pop-up with it.
    void OnDisable() override { Hide(); }

    void Show();
    void Hide();
    bool IsShowing() const { return _showing; }
    void SetHoverTooltip(HoverTooltip* tooltip);

protected:
    engine::Ref<HoverTooltip> _hoverTooltip;

private:
    bool _showing = false;
};

} // namespace Quorvane::Combat::UI
