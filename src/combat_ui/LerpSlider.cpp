#include "combat_ui/LerpSlider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Slider.h"

namespace Quorvane::Combat::UI {

float LerpSlider::MaxValue() const
{
    const auto* slider = _links.Slider.Get();
    return slider ? slider->maxValue : _maxValue;
}

void LerpSlider::MaxValue(float max)
{
    _maxValue = max;
    if (auto* slider = _links.Slider.Get()) {
        slider->maxValue = max;
        slider->UpdateVisuals();
    }
}

float LerpSlider::DisplayedValue() const
{
    const auto* slider = _links.Slider.Get();
    return slider ? slider->value() : _shown;
}

void LerpSlider::SetInstantaneousHealth(int healthPoints)
{
    _targetValue = static_cast<float>(healthPoints);
    _shown = _targetValue;
    if (auto* slider = _links.Slider.Get()) slider->SetValueWithoutNotify(_targetValue);
}

void LerpSlider::Update()
{
    const float value = DisplayedValue();
    if (value == _targetValue) return;
    float next = _targetValue;
    if (std::fabs(value - _targetValue) >= _tolerance)
        next = value + (_targetValue - value) * std::clamp(_lerpSpeed * engine::Time::DeltaTime(), 0.f, 1.f);
    _shown = next;
    if (auto* slider = _links.Slider.Get()) slider->SetValueWithoutNotify(next);
}

} // namespace Quorvane::Combat::UI
