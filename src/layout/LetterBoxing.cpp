/*
 * Enlarges the camera's orthographic size once, on waking, by a factor that is never below 1.
 */
#include "layout/LetterBoxing.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

using namespace engine;

float LetterBoxing::Factor(float cameraWidth, Vec2 screenPixels, float orthographicSize)
{
    if (screenPixels.y <= 0.f || screenPixels.x <= 0.f || orthographicSize <= 0.f) return 1.f;
    // For a CameraWidth of 19.2, a 1920 x 1080 screen and size 5, 19.2 / 17.78 gives 1.08, so the
    // size becomes 5.4.
    const float k = cameraWidth / ((screenPixels.x / screenPixels.y) * 2.f * orthographicSize);
    return std::isfinite(k) && k > 1.f ? k : 1.f;
}

void LetterBoxing::Awake()
{
    Camera* cam = GetComponent<Camera>();
    if (!cam) {
        Log::Error("LetterBoxing on \"" + gameObject()->name + "\" has no camera");
        return;
    }
    cam->orthographicSize *= Factor(_links.CameraWidth, Input::ScreenSize(), cam->orthographicSize);
}
