// What the player needs to play comfortably, for the whole application: the text size and reduced
// motion. Both are read at start-up, take effect at once when changed, and are stored at once.
//
// What a caller must know:
// - ReducedMotion() answers false while no instance lives (a fixture of single widgets), so effects
//   tested alone move as they always have.
// - Reduced motion changes only how things are shown: every effect that gives way to a fade lasts
//   as long as the movement it replaces, so no wait of the rules changes.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/ui/Toggle.h"
#include "progression/AccessSettings.h"

namespace Quorvane::Core {

class Accessibility : public engine::Component, public engine::SingleInstance<Accessibility> {
public:
    struct Links {
        engine::Ref<engine::Toggle> ReducedMotionToggle;
    };
    void Wire(Links links) { _reducedMotionToggle = links.ReducedMotionToggle; }
    void CheckLinks(engine::LinkCheck& check) const override
    {
        check.Require("ReducedMotionToggle", _reducedMotionToggle);
    }

    // Registers (a second one removes its own object), loads both settings and shows them.
    void Awake() override;
    void OnDestroy() override;

    int TextSize() const { return _textSize.Effective(); }
    // Stores the new size and redraws every text at it; a size outside Normal..Largest is refused.
    void SetTextSize(int size);

    static bool ReducedMotion();
    void SetReducedMotion(bool on);

private:
    Progression::TextSizeSetting _textSize;
    Progression::ReducedMotionSetting _reducedMotion;
    engine::Ref<engine::Toggle> _reducedMotionToggle;
};

} // namespace Quorvane::Core
