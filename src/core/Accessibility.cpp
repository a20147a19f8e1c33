/*
 * Text size is pushed into the scale all labels share, whereas reduced motion is only kept here,
 * for effects to ask about through the static getter.
 */
#include "core/Accessibility.h"

#include "engine/ui/UI.h"
#include "progression/SaveManager.h"

namespace Quorvane::Core {

void Accessibility::Awake()
{
    if (!ClaimInstance()) return;
    _textSize = Progression::SaveManager::LoadFromSave<Progression::TextSizeSetting>();
    _reducedMotion = Progression::SaveManager::LoadFromSave<Progression::ReducedMotionSetting>();
    engine::Label::SetTextScale(_textSize.Scale());
    // Set silently, and before the listener is added, so showing the loaded value does not store
    // it again.
    _reducedMotionToggle->SetIsOnWithoutNotify(_reducedMotion.On);
    _reducedMotionToggle->onValueChanged.AddListener([this](bool on) { SetReducedMotion(on); });
}

void Accessibility::OnDestroy()
{
    // A refused duplicate ends here too, and must not reset the text scale the living instance
    // set.
    if (!HoldsInstance()) return;
    engine::Label::SetTextScale(1.f);
}

void Accessibility::SetTextSize(int size)
{
    if (size < Progression::TextSizeSetting::Normal || size > Progression::TextSizeSetting::Largest) return;
    _textSize.Size = size;
    Progression::SaveManager::Save(_textSize);
    engine::Label::SetTextScale(_textSize.Scale());
}

bool Accessibility::ReducedMotion()
{
    const Accessibility* a = Instance.Get();
    return a && a->_reducedMotion.On;
}

void Accessibility::SetReducedMotion(bool on)
{
    _reducedMotion.On = on;
    Progression::SaveManager::Save(_reducedMotion);
}

} // namespace Quorvane::Core
