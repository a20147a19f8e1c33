// Camera moves of a fight, on the main camera: a shake in proportion to a blow that breaks through
// guard, and the zoom around a summon, which moves the hand of cards and scales the background
// along with the camera.
//
// What a caller must know:
// - ZoomIn and ZoomOut are routines that end when their three tweens (camera size, hand height,
//   background scale) are done; the summon sequence waits on them.
// - ZoomOut restores what the last ZoomIn remembered, so it only follows a ZoomIn. A ZoomIn only
//   remembers the camera, hand and background while no zoom is moving them: one that starts during
//   a ZoomOut takes over from it and keeps the values of the rest pose.
// - With reduced motion a blow dims the screen for the shake's length instead, and a zoom changes the
//   view at once under a dip of the screen that lasts as long as the zoom: the summon waits the same.
// - Shakes move the camera around its rest pose. A blow during a shake replaces the running shake,
//   and the last shake to end puts the camera back on the rest pose exactly.
// - The hand's height is its anchored y when it is a UI rectangle, else its local y; the background
//   is scaled through its transform, whether it is a UI image or a sprite.
#pragma once
#include "combat/characters/CombatantEvents.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/UI.h"


namespace Quorvane::Combat {

class CameraEffects : public engine::Component {
public:
    // Listens for blows that break through a guard from waking until it is destroyed.
    void Awake() override;
    void OnDestroy() override;

    // 10 or more damage shakes at full strength, 4 at 0.4 of it, 0 not at all.
    void ScreenShake(int damage);

    engine::Routine ZoomIn();
    engine::Routine ZoomOut();

    // Scene data.
    void SetShake(float duration, engine::Vec3 posStrength, engine::Vec3 rotStrength)
    {
        _shakeDuration = duration;
        _shakePosStrength = posStrength;
        _shakeRotStrength = rotStrength;
    }
    engine::Vec3 ShakePosStrength() const { return _shakePosStrength; }
    engine::Vec3 ShakeRotStrength() const { return _shakeRotStrength; }
    float ShakeDuration() const { return _shakeDuration; }

    void SetZoom(float zoomInDuration, float zoomOutDuration, float cameraZoomAmount, float handYPosTarget,
                 engine::Vec3 backgroundScaleTarget)
    {
        _zoomInDuration = zoomInDuration;
        _zoomOutDuration = zoomOutDuration;
        _cameraZoomAmount = cameraZoomAmount;
        _handYPosTarget = handYPosTarget;
        _BGScaleTarget = backgroundScaleTarget;
    }
    void SetZoomTargets(engine::GameObject* backgroundImage, engine::GameObject* hand)
    {
        _backgroundImage = backgroundImage;
        _handManager = hand;
    }
    float ZoomInDuration() const { return _zoomInDuration; }
    float ZoomOutDuration() const { return _zoomOutDuration; }
    float CameraZoomAmount() const { return _cameraZoomAmount; }
    float HandYPosTarget() const { return _handYPosTarget; }
    engine::Vec3 BackgroundScaleTarget() const { return _BGScaleTarget; }

    // The hand's height as the zoom moves it (anchored y of a rectangle, else local y).
    static float HandY(engine::GameObject& hand);
    static void SetHandY(engine::GameObject& hand, float y);

private:
    engine::Routine Zoom(float size, float handY, engine::Vec3 backgroundScale, float duration);
    bool Zooming() const { return _zoom.IsActive(); }
    // The screen-wide cover that reduced motion fades, made when first needed.
    engine::Image* Cover();
    engine::Tween CoverTo(float alpha, float seconds);

    float _shakeDuration = 0.35f;
    engine::Vec3 _shakePosStrength{0.25f, 0.25f, 0.f};
    engine::Vec3 _shakeRotStrength{0.f, 0.f, 2.f};
    float _zoomInDuration = 0.6f;
    float _zoomOutDuration = 0.6f;
    float _cameraZoomAmount = -0.9f;
    float _handYPosTarget = 0.f;
    engine::Vec3 _BGScaleTarget{1.1f, 1.1f, 1.f};
    engine::Ref<engine::GameObject> _backgroundImage;
    engine::Ref<engine::GameObject> _handManager;
    engine::Ref<engine::Camera> cam;
    engine::Sequence _shake;
    engine::Vec3 _restPosition{0.f, 0.f, 0.f};
    float _restRotation = 0.f;
    engine::Sequence _zoom; // the running zoom, if any
    engine::Ref<engine::Image> _cover;
    bool _shakeMoves = false; // the running _shake moves the camera (not reduced motion's dimming)
    int _blows = 0;           // the subscription to the rules' blows
    float _originalZoom = 5.4f;
    float _originalHandYPos = 0.f;
    engine::Vec3 _originalBGScale{1.f, 1.f, 1.f};
};

} // namespace Quorvane::Combat
