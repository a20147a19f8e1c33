// The screen shape every scene is laid out for, and what each real screen shows of it.
//
// Layouts are made for a 16:9 screen: 19.2 × 10.8 world units through the camera, 1920 × 1080 units
// on a screen canvas. A wider screen (21:9) shows the same height and more at the sides; a narrower
// one (4:3) is letterboxed: the camera widens its view until the 19.2 units fit across, so it shows
// more above and below, and screen canvases grow taller the same way. Parts pinned to an edge or a
// corner follow that edge; the rest keeps to the middle 16:9 band, whole on every screen.
//
// Widgets of other parts of the game are placed against the same numbers (ScreenLayout::Visible),
// so they line up with the rest.
#pragma once
#include "engine/core/Math.h"
#include "layout/LetterBoxing.h"

namespace Quorvane::Scenes {

struct ScreenLayout {
    static constexpr float ReferenceWorldWidth = 19.2f;
    static constexpr float ReferenceWorldHeight = 10.8f;
    static constexpr float ReferenceOrthographicSize = 0.5f * ReferenceWorldHeight;

    struct View {
        float OrthographicSize = ReferenceOrthographicSize;
        float Width = ReferenceWorldWidth; // visible world units across
        float Height = ReferenceWorldHeight;
    };
    // What the camera shows on a screen of `screenPixels` once it has been letterboxed.
    static View Visible(engine::Vec2 screenPixels)
    {
        View v;
        v.OrthographicSize =
            ReferenceOrthographicSize * LetterBoxing::Factor(ReferenceWorldWidth, screenPixels, ReferenceOrthographicSize);
        v.Height = 2.f * v.OrthographicSize;
        v.Width = screenPixels.y > 0 ? v.Height * screenPixels.x / screenPixels.y : ReferenceWorldWidth;
        return v;
    }
};

} // namespace Quorvane::Scenes
