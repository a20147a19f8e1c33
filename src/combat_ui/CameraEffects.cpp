#include "combat_ui/CameraEffects.h"

#include <algorithm>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenAwait.h"
#include "engine/ui/UI.h"

namespace Quorvane::Combat {

using engine::Ease;
using engine::Tween;

void CameraEffects::Awake() { cam = GetComponent<engine::Camera>(); }

void CameraEffects::ScreenShake(int damage)
{
    const float f = std::min(static_cast<float>(damage) / 10.f, 1.f);
    engine::GameObject* go = gameObject();
    engine::Transform* t = &transform();
    // A shake already running is stopped where it is and the new one starts from the rest pose, so
    // offsets never pile up; at rest the current pose is the rest pose.
    if (_shake.IsActive()) {
        _shake.Kill(false);
    } else {
        _restPosition = t->localPosition;
        _restRotation = t->localRotation;
    }
    t->localPosition = _restPosition;
    t->localRotation = _restRotation;
    const engine::Vec3 restPosition = _restPosition;
    const float restRotation = _restRotation;
    auto position = engine::Tween::Shake(
        go, [t] { return t->localPosition; }, [t](engine::Vec3 v) { t->localPosition = v; }, _shakeDuration,
        _shakePosStrength * f, 10, 90.f, false, true);
    auto rotation = engine::Tween::Shake(
        go, [t] { return engine::Vec3(0.f, 0.f, t->localRotation); }, [t](engine::Vec3 v) { t->localRotation = v.z; },
        _shakeDuration, _shakeRotStrength * f, 10, 90.f, false, true);
    _shake = engine::Sequence::Create(go);
    _shake.Append(position).Join(rotation).OnComplete([t, restPosition, restRotation] {
        // The shake's last step lands on its start up to rounding; the rest pose is exact.
        t->localPosition = restPosition;
        t->localRotation = restRotation;
    });
}

float CameraEffects::HandY(engine::GameObject& hand)
{
    if (engine::RectTransform* r = hand.transform().rect()) return r->anchoredPosition.y;
    return hand.transform().localPosition.y;
}

void CameraEffects::SetHandY(engine::GameObject& hand, float y)
{
    if (engine::RectTransform* r = hand.transform().rect())
        r->anchoredPosition.y = y;
    else
        hand.transform().localPosition.y = y;
}

engine::Routine CameraEffects::ZoomIn()
{
    // Mid-zoom values are not an original: remember only at rest, and take over a running zoom.
    if (!Zooming()) {
        if (engine::Camera* c = cam.Get()) _originalZoom = c->orthographicSize;
        if (engine::GameObject* hand = _handManager.Get()) _originalHandYPos = HandY(*hand);
        if (engine::GameObject* bg = _backgroundImage.Get()) _originalBGScale = bg->transform().localScale;
    }
    co_await Zoom(_originalZoom + _cameraZoomAmount, _handYPosTarget, _BGScaleTarget, _zoomInDuration);
}

engine::Routine CameraEffects::ZoomOut()
{
    co_await Zoom(_originalZoom, _originalHandYPos, _originalBGScale, _zoomOutDuration);
}

engine::Routine CameraEffects::Zoom(float size, float handY, engine::Vec3 backgroundScale, float duration)
{
    // The three move together; the routine ends when the last of them has arrived.
    // A zoom that takes over leaves the camera where the running one had brought it.
    if (_zoom.IsActive()) _zoom.Kill(false);
    _zoom = engine::Sequence::Create(gameObject());
    engine::Sequence& seq = _zoom;
    bool any = false;
    auto add = [&](const Tween& t) {
        if (!any)
            seq.Append(t);
        else
            seq.Join(t);
        any = true;
    };
    if (engine::Camera* c = cam.Get())
        add(Tween::To(
                c, [c] { return c->orthographicSize; }, [c](float s) { c->orthographicSize = s; }, size, duration)
                .SetEase(Ease::InOutCirc));
    if (engine::GameObject* hand = _handManager.Get())
        add(Tween::To(
                hand, [hand] { return HandY(*hand); }, [hand](float y) { SetHandY(*hand, y); }, handY, duration)
                .SetEase(Ease::InOutCirc));
    if (engine::GameObject* bg = _backgroundImage.Get()) {
        engine::Transform* t = &bg->transform();
        add(Tween::To(
                bg, [t] { return t->localScale; }, [t](engine::Vec3 v) { t->localScale = v; }, backgroundScale,
                duration)
                .SetEase(Ease::InOutCirc));
    }
    if (!any) seq.AppendInterval(duration);
    const engine::Sequence mine = seq; // _zoom may be replaced by a later zoom while this one waits
    co_await engine::WaitForCompletion(mine);
}

} // namespace Quorvane::Combat
