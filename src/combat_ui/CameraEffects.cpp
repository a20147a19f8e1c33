#include "combat_ui/CameraEffects.h"

#include <algorithm>

#include "core/Accessibility.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenAwait.h"
#include "engine/ui/UI.h"

namespace Quorvane::Combat {

using engine::Ease;
using engine::Tween;

void CameraEffects::Awake()
{
    cam = GetComponent<engine::Camera>();
    engine::Ref<CameraEffects> self = this;
    _blows = CharacterSystem::CombatantEvents::Subscribe([self](const CharacterSystem::CombatantChange& change) {
        auto* me = self.Get();
        // The fight's view shakes, not a camera that happens to carry these effects too.
        if (!me || change.What != CharacterSystem::CombatantChange::Kind::GuardBroken) return;
        if (auto* camera = me->cam.Get(); camera && camera == engine::Camera::main()) me->ScreenShake(change.Amount);
    });
}

void CameraEffects::OnDestroy() { CharacterSystem::CombatantEvents::Unsubscribe(_blows); }

namespace {
// With reduced motion a blow dims the screen to this share of the cover at most, and a zoom dips to
// this one before the new view shows.
constexpr float BlowCover = 0.3f, ZoomCover = 0.6f;
constexpr engine::Color CoverColor{0.231f, 0.122f, 0.169f, 1.f}; // ink
constexpr int CoverCanvasOrder = 30; // over the fight's widgets, under the close-up and the draft
} // namespace

engine::Image* CameraEffects::Cover()
{
    if (auto* cover = _cover.Get()) return cover;
    engine::GameObject* canvas = engine::GameObject::Create("Reduced Motion Cover");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>()->sortingOrder = CoverCanvasOrder;
    engine::GameObject* g =
        engine::CreateUIObject("Reduced Motion Cover Image", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* cover = g->AddComponent<engine::Image>();
    cover->color = CoverColor.WithAlpha(0.f);
    cover->raycastTarget = false; // a dimmed screen still takes every touch as before
    _cover = cover;
    return cover;
}

engine::Tween CameraEffects::CoverTo(float alpha, float seconds)
{
    engine::Image* cover = Cover();
    return Tween::To(
               cover, [cover] { return cover->color.a; }, [cover](float a) { cover->color.a = a; }, alpha, seconds)
        .SetEase(Ease::InOutSine);
}

void CameraEffects::ScreenShake(int damage)
{
    const float f = std::min(static_cast<float>(damage) / 10.f, 1.f);
    if (Core::Accessibility::ReducedMotion()) {
        // The blow reads as a short dimming, as strong as the shake would have been, over its length.
        if (_shake.IsActive()) {
            _shake.Kill(false);
            if (_shakeMoves) { // a shake from before the switch was turned on: back to the rest pose
                transform().localPosition = _restPosition;
                transform().localRotation = _restRotation;
            }
        }
        _shakeMoves = false;
        _shake = engine::Sequence::Create(gameObject());
        _shake.Append(CoverTo(BlowCover * f, 0.3f * _links.ShakeDuration)).Append(CoverTo(0.f, 0.7f * _links.ShakeDuration));
        return;
    }
    engine::GameObject* go = gameObject();
    engine::Transform* t = &transform();
    // A shake already running is stopped where it is and the new one starts from the rest pose, so
    // offsets never pile up; at rest the current pose is the rest pose.
    if (_shake.IsActive() && _shakeMoves) {
        _shake.Kill(false);
    } else {
        if (_shake.IsActive()) { // a dimming from before the switch was turned off: clear it
            _shake.Kill(false);
            if (auto* cover = _cover.Get()) cover->color.a = 0.f;
        }
        _restPosition = t->localPosition;
        _restRotation = t->localRotation;
    }
    t->localPosition = _restPosition;
    t->localRotation = _restRotation;
    _shakeMoves = true;
    const engine::Vec3 restPosition = _restPosition;
    const float restRotation = _restRotation;
    auto position = engine::Tween::Shake(
        go, [t] { return t->localPosition; }, [t](engine::Vec3 v) { t->localPosition = v; }, _links.ShakeDuration,
        _links.ShakePosStrength * f, 10, 90.f, false, true);
    auto rotation = engine::Tween::Shake(
        go, [t] { return engine::Vec3(0.f, 0.f, t->localRotation); }, [t](engine::Vec3 v) { t->localRotation = v.z; },
        _links.ShakeDuration, _links.ShakeRotStrength * f, 10, 90.f, false, true);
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
        if (engine::GameObject* hand = _links.Hand.Get()) _originalHandYPos = HandY(*hand);
        if (engine::GameObject* bg = _links.Background.Get()) _originalBGScale = bg->transform().localScale;
    }
    co_await Zoom(_originalZoom + _links.CameraZoomAmount, _links.HandYPosTarget, _links.BackgroundScaleTarget,
                  _links.ZoomInDuration);
}

engine::Routine CameraEffects::ZoomOut()
{
    co_await Zoom(_originalZoom, _originalHandYPos, _originalBGScale, _links.ZoomOutDuration);
}

engine::Routine CameraEffects::Zoom(float size, float handY, engine::Vec3 backgroundScale, float duration)
{
    // The three move together; the routine ends when the last of them has arrived.
    // A zoom that takes over leaves the camera where the running one had brought it.
    if (_zoom.IsActive()) _zoom.Kill(false);
    _zoom = engine::Sequence::Create(gameObject());
    engine::Sequence& seq = _zoom;
    if (Core::Accessibility::ReducedMotion()) {
        // The view changes at once under a dip of the screen, in the zoom's own time.
        engine::Ref<engine::Camera> camera = cam;
        engine::Ref<engine::GameObject> handRef = _links.Hand, bgRef = _links.Background;
        seq.Append(CoverTo(ZoomCover, 0.5f * duration))
            .AppendCallback([camera, handRef, bgRef, size, handY, backgroundScale] {
                if (auto* c = camera.Get()) c->orthographicSize = size;
                if (auto* hand = handRef.Get()) SetHandY(*hand, handY);
                if (auto* bg = bgRef.Get()) bg->transform().localScale = backgroundScale;
            })
            .Append(CoverTo(0.f, 0.5f * duration));
        const engine::Sequence mine = seq;
        co_await engine::WaitForCompletion(mine);
        co_return;
    }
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
    if (engine::GameObject* hand = _links.Hand.Get())
        add(Tween::To(
                hand, [hand] { return HandY(*hand); }, [hand](float y) { SetHandY(*hand, y); }, handY, duration)
                .SetEase(Ease::InOutCirc));
    if (engine::GameObject* bg = _links.Background.Get()) {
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
