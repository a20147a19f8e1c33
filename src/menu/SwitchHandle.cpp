/*
 * Shows the chosen difficulty by setting picture, name and colour together from the slider's
 * value.
 */
#include "menu/SwitchHandle.h"

#include "engine/ui/Slider.h"
#include "engine/ui/UI.h"

namespace Quorvane {

void SwitchHandle::OnChanged()
{
    const float value = _links.Slider->value();
    engine::SpritePtr sprite = _links.Easy;
    const char* text = EasyText;
    engine::Color color = _links.EasyColor;
    // Compared exactly, so only 1 and 2 leave the normal look; 1.5 would still show it.
    if (value == 1.f) {
        sprite = _links.Medium;
        text = MediumText;
        color = _links.MediumColor;
    } else if (value == 2.f) {
        sprite = _links.Hard;
        text = HardText;
        color = _links.HardColor;
    }
    _links.Icon->sprite = sprite;
    _links.Text->text = text;
    _links.Text->color = color;
}

} // namespace Quorvane
