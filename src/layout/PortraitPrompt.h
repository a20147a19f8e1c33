// The game is played sideways. A screen taller than it is wide (a phone held upright) pauses the game
// and shows a prompt to turn the phone over everything; turning it back hides the prompt and lets the
// game go on from where it stood. The prompt's backdrop takes every touch meanwhile, so nothing under
// it is pressed by accident.
#pragma once
#include "engine/core/GameObject.h"

namespace Quorvane::AspectRatio {

class PortraitPrompt : public engine::Component {
public:
    struct Links {
        engine::Ref<engine::GameObject> Prompt; // shown while upright
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override { check.Require("Prompt", _links.Prompt); }

    static constexpr const char* Heading = "Turn your phone";
    static constexpr const char* Hint = "Quorvane is played sideways";

    void Update() override;
    bool Showing() const { return _paused; }
    static bool IsPortrait(engine::Vec2 screenPixels) { return screenPixels.y > screenPixels.x; }

private:
    Links _links;
    bool _paused = false;
    float _timeScaleBefore = 1.f;
};

} // namespace Quorvane::AspectRatio
