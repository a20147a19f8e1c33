// The calendar's go-to-work button pulses, so the way into the day's fight is never in doubt.
#pragma once
#include "engine/core/GameObject.h"

namespace engine {
class CanvasGroup;
}

namespace Quorvane {

class GoToWork : public engine::Component {
public:
    struct Links {
        engine::Ref<engine::CanvasGroup> ButtonGlow;
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override { check.Require("ButtonGlow", _links.ButtonGlow); }

    void Start() override { StartButtonGlow(); }
    // Restarts the pulse: after 0.75 s the glow fades in over 0.75 s (out-circ) and out over 0.75 s
    // (in-circ), without end.
    void StartButtonGlow();

private:
    Links _links;
};

} // namespace Quorvane
