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
    // What the zoom moves besides the camera, and the editor's numbers for the shake and the zoom.
    // Without a background or a hand (a fight with no scenery) the zoom moves only the camera.
    struct Links {
        engine::Ref<engine::GameObject> Background;
        engine::Ref<engine::GameObject> Hand;
        float ShakeDuration = 0.35f;
        engine::Vec3 ShakePosStrength{0.25f, 0.25f, 0.f};
        engine::Vec3 ShakeRotStrength{0.f, 0.f, 2.f};
        float ZoomInDuration = 0.6f;
        float ZoomOutDuration = 0.6f;
        float CameraZoomAmount = -0.9f; // added to the camera's size
        float HandYPosTarget = 0.f;
        engine::Vec3 BackgroundScaleTarget{1.1f, 1.1f, 1.f};
    };
    void Wire(Links links) { _links = std::move(links); }

    // Listens for blows that break through a guard from waking until it is destroyed.
    void Awake() override;
    void OnDestroy() override;

    // 10 or more damage shakes at full strength, 4 at 0.4 of it, 0 not at all.
    void ScreenShake(int damage);

    engine::Routine ZoomIn();
    engine::Routine ZoomOut();

    engine::Vec3 ShakePosStrength() const { return _links.ShakePosStrength; }
    engine::Vec3 ShakeRotStrength() const { return _links.ShakeRotStrength; }
    float ShakeDuration() const { return _links.ShakeDuration; }
    float ZoomInDuration() const { return _links.ZoomInDuration; }
    float ZoomOutDuration() const { return _links.ZoomOutDuration; }
    float CameraZoomAmount() const { return _links.CameraZoomAmount; }
    float HandYPosTarget() const { return _links.HandYPosTarget; }
    engine::Vec3 BackgroundScaleTarget() const { return _links.BackgroundScaleTarget; }

    // The hand's height as the zoom moves it (anchored y of a rectangle, else local y).
    static float HandY(engine::GameObject& hand);
    static void SetHandY(engine::GameObject& hand, float y);

private:
    engine::Routine Zoom(float size, float handY, engine::Vec3 backgroundScale, float duration);
    bool Zooming() const { return _zoom.IsActive(); }
    // The screen-wide cover that reduced motion fades, made when first needed.
    engine::Image* Cover();
    engine::Tween CoverTo(float alpha, float seconds);

    Links _links;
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
