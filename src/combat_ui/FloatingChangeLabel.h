// One floating change label ("+3", "-5"): it rises, wobbles, tilts and fades, then destroys itself.
//
// Tweens write absolute values, so a rise and a wobble on one label would fight over its position.
// Each motion therefore tweens its own offset here, and the label's place is always the sum of
// its start and both offsets.
#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {
class Label;
}

namespace Quorvane {

class FloatingChangeLabel : public engine::Component {
public:
    // Starts every motion; `floatTime` is the base duration, `distance` the rise, `amplitude` the
    // sideways swing, all in the units of the label's parent rectangle.
    void Launch(engine::Vec2 start, float floatTime, float distance, float amplitude);

    engine::Label* Text() const;
    // The name of the number it floated from ("Enemy Health Text").
    std::string Source;
    // A dark copy drawn just behind a label, so a pale number reads on any background; not listed.
    bool IsShadow = false;
    engine::Vec2 Offset() const { return {_wobble, _rise}; }
    float Tilt() const;

    // The labels floating right now, oldest first (the state dump lists them).
    static std::vector<FloatingChangeLabel*> Live();


private:
    void Place();
    engine::Vec2 _start{};
    float _rise = 0.f;
    float _wobble = 0.f;
};

} // namespace Quorvane
