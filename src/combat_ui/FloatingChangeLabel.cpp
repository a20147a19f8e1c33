/*
 * Runs a label's float from launch to destruction. Launch registers the label, puts it at its
 * start and begins separate tweens for opacity, rise, tilt and sideways swing; the rise and the
 * swing each write their own offset and call Place, which adds both to the start. Live reads the
 * same registry to list the labels still floating. The durations are fractions of floatTime and
 * end before the timed destruction.
 */
#include "combat_ui/FloatingChangeLabel.h"

#include <algorithm>

#include "core/Accessibility.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"

namespace Quorvane {

namespace {
// Weak handles: a label that went with its scene reads as gone, whether or not it was told.
std::vector<engine::Ref<FloatingChangeLabel>>& Registry()
{
    static std::vector<engine::Ref<FloatingChangeLabel>> live;
    return live;
}
} // namespace

std::vector<FloatingChangeLabel*> FloatingChangeLabel::Live()
{
    // Dead handles are dropped here and nowhere else, so the registry shrinks only when Live is
    // called; remove_if keeps the rest in launch order.
    auto& live = Registry();
    live.erase(std::remove_if(live.begin(), live.end(), [](const auto& r) { return !r.Get(); }), live.end());
    std::vector<FloatingChangeLabel*> out;
    for (const auto& r : live)
        if (auto* l = r.Get(); !l->IsShadow && l->gameObject() && !l->gameObject()->IsPendingDestroy())
            out.push_back(l);
    return out;
}

engine::Label* FloatingChangeLabel::Text() const { return GetComponent<engine::Label>(); }

float FloatingChangeLabel::Tilt() const { return transform().localRotation; }

void FloatingChangeLabel::Place()
{
    if (auto* rect = transform().rect())
        rect->anchoredPosition = {_start.x + _wobble, _start.y + _rise};
    else
        transform().localPosition = {_start.x + _wobble, _start.y + _rise, transform().localPosition.z};
}

void FloatingChangeLabel::Launch(engine::Vec2 start, float floatTime, float distance, float amplitude)
{
    using engine::Ease;
    using engine::Sequence;
    using engine::Tween;
    // Each call adds an entry, so launching one label twice would list it twice.
    Registry().emplace_back(this);
    _start = start;
    _rise = _wobble = 0.f;
    Place();
    engine::Label* label = Text();

    if (label) {
        auto alpha = [label](float to, float seconds) {
            return Tween::To(
                label, [label] { return label->color.a; }, [label](float a) { label->color.a = a; }, to, seconds);
        };
        // Fully opaque at a quarter of floatTime and transparent at the whole of it, while the
        // rise and swing run on unseen.
        Sequence::Create(label)
            .Append(alpha(1.f, floatTime * 0.25f).SetEase(Ease::OutCirc))
            .Append(alpha(0.f, floatTime * 0.75f).SetEase(Ease::InCirc));
    }

    // With reduced motion the number only fades in and out where it appeared, in the same time.
    if (Core::Accessibility::ReducedMotion()) {
        engine::Destroy(gameObject(), floatTime * 2.f);
        return;
    }
    Tween::To(
        this, [this] { return _rise; },
        [this](float y) {
            _rise = y;
            Place();
        },
        distance, floatTime * 1.5f)
        .SetEase(Ease::OutSine);

    Tween::Punch(
        this, [this] { return engine::Vec3{0, 0, transform().localRotation}; },
        [this](engine::Vec3 r) { transform().localRotation = r.z; }, {0, 0, 15.f}, floatTime * 0.75f, 7, 0.75f)
        .SetEase(Ease::InBack);

    auto wobble = [this](float to, float seconds) {
        return Tween::To(
            this, [this] { return _wobble; },
            [this](float x) {
                _wobble = x;
                Place();
            },
            to, seconds);
    };
    // Left by the amplitude, then right by it and back again, six swings in all.
    auto swing = Sequence::Create(this);
    // With an amplitude of 10 the offset goes to -10, then 0, -10, 0, -10, 0, -10.
    swing.Append(wobble(-amplitude, floatTime * 0.125f).SetEase(Ease::OutSine));
    for (int i = 0; i < 6; ++i)
        swing.Append(wobble(i % 2 == 0 ? 0.f : -amplitude, floatTime * 0.25f).SetEase(Ease::InOutSine));

    // Later than the longest motion: with floatTime 1 the fade ends at 1 s, the rise at 1.5, the
    // swing at 0.125 + 6 × 0.25 = 1.625, and the object goes at 2.
    engine::Destroy(gameObject(), floatTime * 2.f);
}

} // namespace Quorvane
