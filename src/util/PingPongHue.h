// An iridescent colour cycle: the colour travels from one end colour to the other and back through
// hue, saturation and value, and every listed sprite and UI image takes it each frame.
//
// What a caller must know:
// - One full swing (start → end → start) takes 2 × colorCycleDuration seconds of game time; a
//   duration of 0 or less holds the start colour.
// - With wrapHueAround the hue takes the way across red (0.9 → 0.0 → 0.1) instead of the way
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
    std::vector<engine::Ref<engine::SpriteRenderer>> _spriteRenderers;
    std::vector<engine::Ref<engine::Image>> _images;

    void Start() override;
    void Update() override;

    // Scene data.
    void SetColors(engine::Color start, engine::Color end, float colorCycleDuration, bool wrapHueAround)
    {
        _startColor = start;
        _endColor = end;
        _colorCycleDuration = colorCycleDuration;
        _wrapHueAround = wrapHueAround;
    }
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

    float _colorCycleDuration = 1.f;
    engine::Color IridescentHue = engine::Color::White();

private:
    engine::Color _startColor = engine::Color::White();
    engine::Color _endColor = engine::Color::White();
    bool _wrapHueAround = false;
    float _startH = 0.f, _startS = 0.f, _startV = 0.f, _endH = 0.f, _endS = 0.f, _endV = 0.f;
};

} // namespace Quorvane::Util
