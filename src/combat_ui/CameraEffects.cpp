#include "combat_ui/CameraEffects.h"

#include <algorithm>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace Quorvane::Combat {

void CameraEffects::Awake() { cam = GetComponent<engine::Camera>(); }

void CameraEffects::ScreenShake(int damage)
{
    const float f = std::min(static_cast<float>(damage) / 10.f, 1.f);
    engine::GameObject* go = gameObject();
    engine::Transform* t = &transform();
    auto position = engine::Tween::Shake(
        go, [t] { return t->localPosition; }, [t](engine::Vec3 v) { t->localPosition = v; }, _shakeDuration,
        _shakePosStrength * f, 10, 90.f, false, true);
    auto rotation = engine::Tween::Shake(
        go, [t] { return engine::Vec3(0.f, 0.f, t->localRotation); }, [t](engine::Vec3 v) { t->localRotation = v.z; },
        _shakeDuration, _shakeRotStrength * f, 10, 90.f, false, true);
    engine::Sequence::Create(go).Append(position).Join(rotation);
}

} // namespace Quorvane::Combat
