/*
 * Switches on an object's anchor as it wakes, if it has one; a second component logs the screen
 * size.
 */
#include "layout/EnableAnchorOnAwake.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "layout/AAnchor.h"

namespace Quorvane {

void EnableAnchorOnAwake::Awake()
{
    if (auto* anchor = GetComponent<AspectRatio::AAnchor>()) anchor->SetEnabled(true);
}

void TestDims::Start()
{
    // Rounded, not cut off: 1079.6 is logged as 1080.
    const engine::Vec2 s = engine::Input::ScreenSize();
    engine::Log::Info(std::to_string(static_cast<int>(std::lround(s.x))) + " x " +
                      std::to_string(static_cast<int>(std::lround(s.y))));
}

} // namespace Quorvane
