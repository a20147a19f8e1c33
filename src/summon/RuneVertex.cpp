/*
 * Runs one target through a timed envelope and reports exactly one hit or miss for it. Update
 * counts down to the start, then steps through Attack, Sustain and Release, each of which starts
 * or finishes the tweens for size and opacity. A finger, a skip by a later hit or the end of
 * Release all lead to CompleteVertex, where the done flag lets only the first of them count. The
 * callbacks go back to the play with the index given in Initialize.
 */
#include "summon/RuneVertex.h"

#include "audio/AudioManager.h"
#include "engine/core/Time.h"

namespace Quorvane::Minigame {

using engine::Ease;
using engine::Tween;

void RuneVertex::Initialize(int index, float startTime, std::function<void(int)> onHitCallback,
                            std::function<void(int)> onMissCallback)
{
    _index = index;
    _startTimer = startTime;
    _onHitCallback = std::move(onHitCallback);
    _onMissCallback = std::move(onMissCallback);
    _initialized = true;
}

void RuneVertex::Start()
{
    // Invisible and untouchable until the Attack phase.
    _links.Display->color = engine::Color::White().WithAlpha(0.f);
    transform().localScale = {0.f, 0.f, 0.f};
    _links.Collider->SetEnabled(false);
}

void RuneVertex::Update()
{
    // Until the start time and callbacks are set, the vertex must not count down.
    if (!_initialized) return;
    const float dt = engine::Time::DeltaTime();
    if (_startTimer > 0.f) {
        _startTimer -= dt;
        if (_startTimer <= 0.f) BeginEnvelope();
    }
    if (_state == EnvelopeState::None) return;
    // A phase changes in the frame after its timer runs out, one phase per frame, and the overrun
    // is not carried over. With 0.125 s frames an Attack of 0.25 s drops to 0.125 in the frame it
    // begins, to 0 in the next, and Sustain starts in the third.
    if (_stateTimer <= 0.f) {
        NextState();
        return;
    }
    _stateTimer -= dt;
}

void RuneVertex::BeginEnvelope()
{
    _state = EnvelopeState::Attack;
    _stateTimer = _links.Envelope.Attack;
    DoAttack();
    _startTimer = 0.f;
}

void RuneVertex::NextState()
{
    switch (_state) {
    case EnvelopeState::Attack:
        _state = EnvelopeState::Sustain;
        _stateTimer = _links.Envelope.Sustain;
        DoSustain();
        break;
    case EnvelopeState::Sustain:
        _state = EnvelopeState::Release;
        _stateTimer = _links.Envelope.Release;
        DoRelease();
        break;
    case EnvelopeState::Release:
        _state = EnvelopeState::None;
        // A vertex skipped earlier keeps running its envelope and arrives here already done, so it
        // is not reported again.
        if (!_done) CompleteVertex(false);
        break;
    case EnvelopeState::None: break;
    }
}

void RuneVertex::DoAttack()
{
    _links.Collider->SetEnabled(true);
    // The handles are kept so that a later phase, a hit or a skip can finish these tweens before
    // starting others on the same values.
    _scaling = ScaleTo(1.f, _links.Envelope.Attack, Ease::OutQuad);
    _fading = AlphaTo(1.f, _links.Envelope.Attack, Ease::OutQuad);
}

void RuneVertex::DoSustain()
{
    // Whatever the frame rate left of the grow-in, the target holds at full size and opacity.
    _scaling.Kill(true);
    _fading.Kill(true);
}

void RuneVertex::DoRelease()
{
    // The collider stays on: a shrinking target still counts.
    _scaling = ScaleTo(0.f, _links.Envelope.Release, Ease::InOutSine);
    _fading = AlphaTo(0.f, _links.Envelope.Release, Ease::InOutSine);
}

void RuneVertex::OnTriggerEnter2D(engine::Collider2D& other)
{
    if (!other.gameObject() || other.gameObject()->tag != FingerTag) return;
    _links.Sparks->Play();
    // Stopping the envelope here keeps a later phase from starting new tweens over the shrinking,
    // and Release from completing the vertex as a miss.
    _state = EnvelopeState::None;
    _links.Collider->SetEnabled(false);
    Hit();
}

void RuneVertex::Hit()
{
    if (_done) return;
    // Killing with true jumps to the end value, so a target hit while still growing snaps to full
    // size and shrinks from there.
    if (_scaling.IsActive()) _scaling.Kill(true);
    _scaling = ScaleTo(0.f, 0.25f, Ease::InBack);
    if (auto* audio = Audio::AudioManager::Instance.Get()) audio->PlaySoundEffect(Audio::SoundEffects::Minigame);
    SpawnHitBurst();
    CompleteVertex(true);
}

void RuneVertex::SkippedVertex()
{
    // Killed without completing, the target stays at the size it had and only fades, unlike a hit,
    // which shrinks.
    if (_scaling.IsActive()) _scaling.Kill(false);
    if (_fading.IsActive()) _fading.Kill(true);
    _fading = AlphaTo(0.f, 0.25f, Ease::InCirc);
    CompleteVertex(false);
}

void RuneVertex::CompleteVertex(bool isHit)
{
    if (_done) return;
    _links.Collider->SetEnabled(false);
    // Set before the callback, because a hit makes the play walk the earlier vertices and ask each
    // whether it is done.
    _done = true;
    ShowMark(isHit);
    if (isHit) {
        if (_onHitCallback) _onHitCallback(_index);
    } else if (_onMissCallback) {
        _onMissCallback(_index);
    }
}

void RuneVertex::ShowMark(bool isHit)
{
    // A tick for a hit, a cross for a miss, where the target was: the sparks' colour and the trail's
    // brightness tell it too, but not to every eye. The mark lies beside the vertex, under its parent,
    // so the vertex's own shrinking leaves it whole.
    const engine::RectTransform* own = transform().rect();
    // Without a rect there is nowhere to place the mark; the vertex still completes.
    if (!own) return;
    engine::GameObject* g = engine::CreateUIObject(gameObject()->name + (isHit ? " Hit Mark" : " Miss Mark"),
                                                   transform().parent(), own->anchorMin, own->anchorMax,
                                                   own->anchoredPosition, own->sizeDelta);
    auto* mark = g->AddComponent<engine::Label>();
    mark->text = isHit ? HitMark : MissMark;
    // The text follows the target's height: a side of 110 gives a font size of 88.
    mark->fontSize = 0.8f * own->sizeDelta.y;
    mark->bold = true;
    mark->wrap = false;
    mark->color = isHit ? HitMarkColor : MissMarkColor;
    Tween::To(mark, [mark] { return mark->color.a; }, [mark](float a) { mark->color.a = a; }, 0.f, MarkFadeSeconds)
        .SetDelay(MarkHoldSeconds)
        .SetEase(Ease::InQuad);
    // The lifetime equals the delay plus the fade, so the object goes when the mark has become
    // invisible.
    engine::Destroy(g, MarkHoldSeconds + MarkFadeSeconds);
}

void RuneVertex::SpawnHitBurst()
{
    const engine::ParticleSystem* source = _links.Sparks.Get();
    // The vertex itself shrinks away at once, so the lasting burst sits beside it, under its parent.
    engine::GameObject* copy = engine::GameObject::Create(gameObject()->name + " Burst", transform().parent());
    copy->transform().SetPosition(transform().position());
    copy->transform().SetRotation(0.f);
    auto* ps = copy->AddComponent<engine::ParticleSystem>();
    // Stopped while the settings are copied, so the burst starts at Play with the same look as the
    // sparks.
    ps->Stop(true);
    ps->main = source->main;
    ps->emission = source->emission;
    ps->shape = source->shape;
    ps->colorOverLifetime = source->colorOverLifetime;
    ps->sizeOverLifetime = source->sizeOverLifetime;
    ps->renderer = source->renderer;
    ps->Play();
    // The extra half gives the last particles time to finish: a duration of 1 s keeps the object
    // for 1.5 s.
    engine::Destroy(copy, 1.5f * ps->main.duration);
}

Tween RuneVertex::ScaleTo(float end, float duration, Ease ease)
{
    // The getter and setter use the transform's address, so the tween is tied to the object that
    // owns it. All three axes go to the same end value.
    engine::Transform* t = &transform();
    return Tween::To(
               gameObject(), [t] { return t->localScale; }, [t](engine::Vec3 v) { t->localScale = v; },
               engine::Vec3{end, end, end}, duration)
        .SetEase(ease);
}

Tween RuneVertex::AlphaTo(float end, float duration, Ease ease)
{
    engine::Image* img = _links.Display.Get();
    return Tween::To(
               img, [img] { return img->color.a; }, [img](float a) { img->color.a = a; }, end, duration)
        .SetEase(ease);
}

} // namespace Quorvane::Minigame
