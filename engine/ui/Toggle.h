// An on/off switch: a click flips it, and its checkmark graphic is drawn only while it is on.
//
// Shape a builder makes: the toggle object carries a raycast-target graphic (the box) and this
// component; `graphic` is the checkmark, a graphic below it. The checkmark is shown and hidden by
// enabling its component, so it must not be the toggle's own click area.
#pragma once
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ValueChangedEvent.h"

namespace engine {

class Graphic;

class Toggle : public Selectable, public IPointerClickHandler {
  public:
    Ref<Graphic> graphic;                   // the checkmark
    ValueChangedEvent<bool> onValueChanged; // called when the state changes

    bool isOn() const { return _isOn; }
    void SetIsOn(bool on);
    // Sets the state and the checkmark without calling the listeners.
    void SetIsOnWithoutNotify(bool on);

    void OnEnable() override { UpdateGraphic(); }
    void OnPointerClick(PointerEventData& e) override;

  private:
    void Set(bool on, bool notify);
    void UpdateGraphic();
    bool _isOn = false;
};

} // namespace engine
