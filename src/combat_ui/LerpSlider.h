// A bar that glides towards its target: exponentially, snapping once it is closer than the
// tolerance. Value is where the bar is heading, not what it shows.
#pragma once
#include "engine/core/GameObject.h"

namespace engine {
class Slider;
}

namespace Quorvane::Combat::UI {

class LerpSlider : public engine::Component {
public:
    struct Links {
        engine::Ref<engine::Slider> Slider;
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override { check.Require("Slider", _links.Slider); }

    float MaxValue() const;
    void MaxValue(float max);
    float Value() const { return _targetValue; }
    void Value(float target) { _targetValue = target; }
    // Target and shown value at once.
    void SetInstantaneousHealth(int healthPoints);
    // What the bar shows now.
    float DisplayedValue() const;

    void Update() override;

private:
    Links _links;
    float _tolerance = 0.05f;
    float _lerpSpeed = 2.f;
    float _targetValue = 0.f;
};

} // namespace Quorvane::Combat::UI
