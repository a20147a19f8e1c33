// Widens the camera's view on screens narrower than the layout was made for, so that CameraWidth
// world units always fit across; wider screens simply see more at the sides.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

class LetterBoxing : public engine::Component {
public:
    struct Links {
        float CameraWidth = 19.2f; // world units
    };
    void Wire(Links links) { _links = links; }

    // The view is widened as the camera wakes rather than when it starts: the scene's anchors measure
    // the visible world as they are enabled, which comes before any start, and must see the widened one.
    void Awake() override;
    // The factor the view grows by on a screen of `screenPixels` (1 when it needs no growing, and on
    // a screen without height, where there is nothing to fit).
    static float Factor(float cameraWidth, engine::Vec2 screenPixels, float orthographicSize);

private:
    Links _links;
};
