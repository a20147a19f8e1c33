// One timed target of a rune: it grows in (Attack), holds (Sustain) and shrinks away (Release), and
// counts as hit when the finger follower's trigger collider enters it before it is gone.
//
// What a caller must know:
// - Nothing runs before Initialize; a start time of 0 (or less) never begins, which is why the rune
//   catalogue refuses a first vertex without a delay.
// - Every vertex completes exactly once, through a hit, a skip or its expiry at the end of Release;
//   completion switches the collider off, sets Done and calls exactly one of the two callbacks.
// - A phase lasts its duration rounded up to whole frames plus one frame for the hand-over, and the
//   frame the start timer runs out already checks the first phase, so an Attack of 0 passes straight
//   to Sustain in that frame.
#pragma once
#include <functional>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"


namespace Quorvane::Minigame {

class RuneVertex : public engine::Component, public engine::ITriggerHandler {
public:
    enum class EnvelopeState { None = 0, Attack = 1, Sustain = 2, Release = 3 };

    struct VertexEnvelope {
        float Attack = 0.f;
        float Sustain = 0.f;
        float Release = 0.f;
        VertexEnvelope() = default;
        VertexEnvelope(float attack, float sustain, float release) : Attack(attack), Sustain(sustain), Release(release)
        {
        }
        float TotalTime() const { return Attack + Sustain + Release; }
    };

    struct Links {
        engine::Ref<engine::Image> Display;
        engine::Ref<engine::Collider2D> Collider;
        engine::Ref<engine::ParticleSystem> Sparks;
        float Delay = 0.5f; // from the previous vertex's start (the first: from the start of the play)
        VertexEnvelope Envelope;
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override
    {
        check.Require("Display", _links.Display)
            .Require("Collider", _links.Collider)
            .Require("Sparks", _links.Sparks);
    }
    float Delay() const { return _links.Delay; }

    // Where the envelope is (None before it begins and after it ends), the vertex's place in its
    // rune, and whether it has been completed.
    EnvelopeState State() const { return _state; }
    int Index() const { return _index; }
    bool Done() const { return _done; }

    void Initialize(int index, float startTime, std::function<void(int)> onHitCallback,
                    std::function<void(int)> onMissCallback);
    // A later vertex was hit first: this one fades out quickly and counts as missed.
    void SkippedVertex();

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    bool IsInitialized() const { return _initialized; }
    float StartTimer() const { return _startTimer; }
    float StateTimer() const { return _stateTimer; }
    engine::Collider2D* TouchArea() const { return _links.Collider.Get(); }
    engine::Image* Display() const { return _links.Display.Get(); }

    // What a completed vertex leaves where it was for a moment: a tick for a hit, a cross for a miss.
    static constexpr const char* HitMark = "\xE2\x9C\x93";  // ✓
    static constexpr const char* MissMark = "\xE2\x9C\x97"; // ✗
    static constexpr engine::Color HitMarkColor{1.f, 0.824f, 0.498f, 1.f};   // the trail's gold
    static constexpr engine::Color MissMarkColor{0.85f, 0.8f, 0.82f, 1.f};   // a pale grey
    static constexpr float MarkHoldSeconds = 0.3f, MarkFadeSeconds = 0.6f;

    // The follower carries this tag; entries of any other collider are ignored.
    static constexpr const char* FingerTag = "DrawRune";

private:
    Links _links;
    void BeginEnvelope();
    void NextState();
    void DoAttack();
    void DoSustain();
    void DoRelease();
    void Hit();
    void CompleteVertex(bool isHit);
    void ShowMark(bool isHit);
    void SpawnHitBurst();
    engine::Tween ScaleTo(float end, float duration, engine::Ease ease);
    engine::Tween AlphaTo(float end, float duration, engine::Ease ease);

    EnvelopeState _state = EnvelopeState::None;
    int _index = 0;
    bool _done = false;
    bool _initialized = false;
    float _startTimer = std::numeric_limits<float>::max();
    float _stateTimer = 0.f;
    engine::Tween _scaling;
    engine::Tween _fading;
    std::function<void(int)> _onHitCallback;
    std::function<void(int)> _onMissCallback;
};

} // namespace Quorvane::Minigame
