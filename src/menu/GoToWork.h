// The calendar's go-to-work button pulses, so the way into the day's fight is never in doubt.
#pragma once
#include "core/Wiring.h"
#include "engine/core/GameObject.h"

namespace engine {
class CanvasGroup;
}
namespace Quorvane::Scenes {
class CalendarScene;
}

namespace Quorvane {

class GoToWork : public engine::Component {
    QV_WIRED
    friend class ::Quorvane::Scenes::CalendarScene;

public:
    void Start() override { StartButtonGlow(); }
    // Restarts the pulse: after 0.75 s the glow fades in over 0.75 s (out-circ) and out over 0.75 s
    // (in-circ), without end.
    void StartButtonGlow();

private:
    engine::Ref<engine::CanvasGroup> _buttonGlow;
};

} // namespace Quorvane
