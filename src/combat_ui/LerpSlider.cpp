/*
 * Closes part of the gap between the slider's shown value and _targetValue on each update.
 */
#include "combat_ui/LerpSlider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Slider.h"

namespace Quorvane::Combat::UI {

float LerpSlider::MaxValue() const { return _links.Slider->maxValue; }

void LerpSlider::MaxValue(float max)
{
    _links.Slider->maxValue = max;
    _links.Slider->UpdateVisuals();
}

float LerpSlider::DisplayedValue() const { return _links.Slider->value(); }

void LerpSlider::SetInstantaneousHealth(int healthPoints)
{
    _targetValue = static_cast<float>(healthPoints);
    _links.Slider->SetValueWithoutNotify(_targetValue);
}

void LerpSlider::Update()
{
    const float value = DisplayedValue();
    if (value == _targetValue) return;
    float next = _targetValue;
    // With 30 shown and a target of 50, a frame of 0.1 s covers 2 × 0.1 = 0.2 of the gap and shows
    // 34. The clamp keeps a frame longer than half a second from overshooting.
    if (std::fabs(value - _targetValue) >= _tolerance)
        next = value + (_targetValue - value) * std::clamp(_lerpSpeed * engine::Time::DeltaTime(), 0.f, 1.f);
    _links.Slider->SetValueWithoutNotify(next);
}

} // namespace Quorvane::Combat::UI
