// The pulsing glow drawn over a button that wants pressing (end turn, go to work): after 0.75 s it
// fades in over 0.75 s (out-circ) and out over 0.75 s (in-circ), again and again.
#pragma once

namespace engine {
class CanvasGroup;
}

namespace Quorvane::Combat::UI {

void StartButtonGlow(engine::CanvasGroup* glow);

} // namespace Quorvane::Combat::UI
