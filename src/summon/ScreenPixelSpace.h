// A rectangle whose children are laid out in screen pixels about the screen centre, inside a canvas
// that scales its units to the screen. It undoes the canvas scale on itself and puts it back on each
// child, so a child's size (and touch area) stays in canvas units while its anchored position is in
// pixels: what the finger follower needs to sit under the finger on any screen.
#pragma once
#include "engine/core/GameObject.h"

namespace Quorvane::Minigame {

class ScreenPixelSpace : public engine::Component {
public:
    void Awake() override { Apply(); }
    void Update() override { Apply(); }
    void Apply();
};

} // namespace Quorvane::Minigame
