// An iridescent colour cycle: the colour travels from one end colour to the other and back through
// hue, saturation and value, and every listed sprite and UI image takes it each frame.
//
// What a caller must know:
// - One full swing (start → end → start) takes 2 × Swing::Seconds of game time; a duration of 0 or
//   less holds the start colour.
// - With WrapHueAround the hue takes the way across red (0.9 → 0.0 → 0.1) instead of the way
//   through the middle of the colour circle (0.9 → 0.5 → 0.1).
// - The value is not clamped (a bright end colour may glow above 1); alpha is always 1.
#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Hsv.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UI.h"

namespace Quorvane::Util {

class PingPongHue : public engine::Component {
public:
    // The two end colours, the seconds from one to the other and the way the hue takes between them.
    struct Swing {
        engine::Color Start = engine::Color::White();
        engine::Color End = engine::Color::White();
        float Seconds = 1.f;
        bool WrapHueAround = false;
    };
    struct Links {
        std::vector<engine::Ref<engine::SpriteRenderer>> Sprites;
        std::vector<engine::Ref<engine::Image>> Images;
        Swing Colours;
    };
    void Wire(Links links)
    {
        _swing = links.Colours;
        _links = std::move(links);
    }
    void CheckLinks(engine::LinkCheck& check) const override
    {
        check.Require("Sprites or Images", !_links.Sprites.empty() || !_links.Images.empty());
    }

    void Start() override;
    void Update() override;

    engine::Color CurrentColor() const { return IridescentHue; }

    // Where the swing stands after `seconds`: 0 at the start colour, 1 at the end colour.
    static float PingPong(float seconds, float colorCycleDuration);
    // The colour at t of the swing between two colours given as hue, saturation and value.
    static engine::Color LerpHue(float t, engine::Hsv start, engine::Hsv end, bool wrapHueAround);

protected:
    virtual void Begin();
    virtual void Step();
    // IridescentHue for the current game time.
    void UpdateHue();

    Swing _swing;
    engine::Color IridescentHue = engine::Color::White();

private:
    Links _links;
    float _startH = 0.f, _startS = 0.f, _startV = 0.f, _endH = 0.f, _endS = 0.f, _endV = 0.f;
};

} // namespace Quorvane::Util
