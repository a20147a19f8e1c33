#include "menu/SwitchHandle.h"

#include "engine/ui/Slider.h"
#include "engine/ui/UI.h"

namespace Quorvane {

void SwitchHandle::OnChanged()
{
    const engine::Slider* slider = _slider.Get();
    if (!slider) return;
    const float value = slider->value();
    engine::SpritePtr sprite = _easy;
    const char* text = EasyText;
    engine::Color color = _easyColor;
    if (value == 1.f) {
        sprite = _medium;
        text = MediumText;
        color = _medColor;
    } else if (value == 2.f) {
        sprite = _hard;
        text = HardText;
        color = _hardColor;
    }
    if (auto* img = _img.Get()) img->sprite = sprite;
    if (auto* label = _text.Get()) {
        label->text = text;
        label->color = color;
    }
}

} // namespace Quorvane
