// Camera moves of a fight, on the main camera: a shake in proportion to a blow that breaks through
// guard. (The zoom around a summon joins it with the summon sequence.)
#pragma once
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace Quorvane::Combat {

class CameraEffects : public engine::Component {
public:
    void Awake() override;

    // 10 or more damage shakes at full strength, 4 at 0.4 of it, 0 not at all.
    void ScreenShake(int damage);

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

private:
    float _shakeDuration = 0.35f;
    engine::Vec3 _shakePosStrength{0.25f, 0.25f, 0.f};
    engine::Vec3 _shakeRotStrength{0.f, 0.f, 2.f};
    engine::Ref<engine::Camera> cam;
};

} // namespace Quorvane::Combat
