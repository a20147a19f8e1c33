// A fight widget that explains itself in the shared pop-up: while the pointer rests on it, or while
// a finger holds it, the pop-up shows the widget's text; leaving hides it. A finger that lifts leaves
// the text up a little longer, so that a quick tap (what a phone's player tries first) can be read.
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

    // How long the text stays after a finger lifts, in real seconds, unless the next touch comes first.
    static constexpr float LingerSeconds = 2.5f;

    void OnPointerEnter(engine::PointerEventData&) override { Show(); }
    void OnPointerExit(engine::PointerEventData&) override;
    // A finger's touch is the hover of a phone: the pop-up shows while the finger does.
    void OnPointerDown(engine::PointerEventData&) override { Show(); }
    void OnPointerUp(engine::PointerEventData& data) override;
    void Update() override;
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
    float _lingerLeft = 0.f; // above 0 while the text outstays a lifted finger
    long _liftFrame = -1;
};

} // namespace Quorvane::Combat::UI
