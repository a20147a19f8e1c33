/*
 * Compares the screen's shape with the paused state each frame and acts only when they differ.
 */
#include "layout/PortraitPrompt.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace Quorvane::AspectRatio {

void PortraitPrompt::Update()
{
    const bool portrait = IsPortrait(engine::Input::ScreenSize());
    if (portrait == _paused) return;
    _paused = portrait;
    if (portrait) {
        // Kept so that turning back restores the speed in force before, even if it was not 1.
        _timeScaleBefore = engine::Time::TimeScale();
        engine::Time::SetTimeScale(0.f);
    } else {
        engine::Time::SetTimeScale(_timeScaleBefore);
    }
    if (engine::GameObject* prompt = _links.Prompt.Get()) prompt->SetActive(portrait);
}

} // namespace Quorvane::AspectRatio
