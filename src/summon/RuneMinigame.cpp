/*
 * Runs one play by counting what its vertices report. Initialize gives each vertex its index,
 * start time and two callbacks; from then on the vertices drive the play, and each hit or miss
 * updates the counts, extends the trail and checks for the end. Counts go up before the trail is
 * drawn, so its brightness includes the vertex just added. The end fades everything out and
 * reports the score after a wait.
 */
#include "summon/RuneMinigame.h"

#include "core/GamePace.h"

#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "summon/LineRendererSmoother.h"
#include "summon/MinigameTextAnimations.h"
#include "summon/RuneVertex.h"

namespace Quorvane {

using Minigame::RuneVertex;


void RuneMinigame::Initialize(engine::Image* background, MinigameTextAnimations* textAnimations)
{
    _background = background;
    _animations = textAnimations;
    float startTime = 0.f;
    for (size_t i = 0; i < _links.Vertices.size(); ++i) {
        RuneVertex* v = _links.Vertices[i].Get();
        if (!v) continue;
        // Delays add up along the list, so 1.0, 0.5 and 0.5 give starts at 1.0, 1.5 and 2.0 s.
        startTime += v->Delay();
        v->Initialize(
            static_cast<int>(i), startTime, [this](int index) { OnHitVertex(index); },
            [this](int index) { OnMissedVertex(index); });
    }
    _completedVertices = 0;
    _hitVertices = 0;
    _completedIndex = -1;
    _ended = false;
    if (auto* captions = _animations.Get()) captions->PlayPrompt();
    if (engine::Image* bg = _background.Get()) {
        bg->SetEnabled(true);
        engine::Tween::To(bg, [bg] { return bg->color.a; }, [bg](float a) { bg->color.a = a; }, 0.8f, 2.f);
    }
}

void RuneMinigame::SetCompleteCallback(std::function<void(int)> reportResult)
{
    _reportScoreCallback = std::move(reportResult);
}

float RuneMinigame::HitShare(int hits, int completed)
{
    // Before the first vertex is completed there is nothing to divide by; the share counts as 0.
    if (completed == 0) return 0.f;
    return static_cast<float>(hits) / static_cast<float>(completed);
}

float RuneMinigame::BrightnessFor(int hits, int completed)
{
    // The curve forgives early misses: all hit gives 1, half hit gives (1 - 0.25) * 0.75 + 0.25 =
    // 0.8125, and none hit still leaves 0.25, so the trail stays visible.
    const float x = 1.f - HitShare(hits, completed);
    return (1.f - x * x) * 0.75f + 0.25f;
}

int RuneMinigame::ScoreFor(int hits, int completed)
{
    const float r = HitShare(hits, completed);
    // The limits are exclusive and tested from the top: 20 of 20 scores 2, 4 of 5 scores 1, 1 of 2
    // scores 0.
    if (r > 0.95f) return 2;
    if (r > 0.6f) return 1;
    return 0;
}

void RuneMinigame::AddToTrail(int index)
{
    RuneVertex* v = index >= 0 && index < static_cast<int>(_links.Vertices.size()) ? _links.Vertices[index].Get() : nullptr;
    if (!v) return;
    const engine::Vec3 p = v->transform().position();
    _links.Trail->AddVertex({p.x, p.y, 0.f});
    _links.Trail->SetBrightness(CalculateBrightness());
}

void RuneMinigame::OnHitVertex(int index)
{
    ++_completedVertices;
    ++_hitVertices;
    // The skipped vertices below count inside this hit; the end waits until the hit vertex itself
    // is in the trail, so the fade takes the whole trail with it.
    _countingHit = true;
    for (int i = _completedIndex + 1; i < index; ++i)
        if (RuneVertex* v = _links.Vertices[i].Get(); v && !v->Done()) v->SkippedVertex();
    _countingHit = false;
    AddToTrail(index);
    // Only a hit moves this index. Vertices missed since the last hit are met again by the loop
    // above, where the Done test keeps them from being counted twice.
    _completedIndex = index;
    CheckForEnd();
}

void RuneMinigame::OnMissedVertex(int index)
{
    ++_completedVertices;
    AddToTrail(index);
    CheckForEnd();
}

void RuneMinigame::CheckForEnd()
{
    if (_countingHit || _ended) return;
    if (_completedVertices != static_cast<int>(_links.Vertices.size())) return;
    // Set before the end runs, so the closing steps happen once and OnDestroy leaves the pace
    // alone afterwards.
    _ended = true;
    EndMinigame();
}

void RuneMinigame::OnDestroy()
{
    if (!_ended) Core::GamePace::SetSteady(false);
}

void RuneMinigame::EndMinigame()
{
    _links.Trail->FadeOut(2.f);
    const int score = CalculateScore();
    if (auto* captions = _animations.Get()) captions->DisplayResults(score);
    if (engine::Image* bg = _background.Get()) {
        // A play shorter than the dimming must not have the two fades fight over the backdrop.
        engine::TweenManager::KillAll(bg);
        // The rune is destroyed at about the time this fade ends, so the callback holds a
        // reference to the backdrop and nothing of the rune.
        engine::Ref<engine::Image> backdrop = bg;
        engine::Tween::To(bg, [bg] { return bg->color.a; }, [bg](float a) { bg->color.a = a; }, 0.f, 3.f)
            .OnComplete([backdrop] {
                if (auto* b = backdrop.Get()) b->SetEnabled(false);
            });
    }
    Core::GamePace::SetSteady(false);
    // From here to the hand's return nothing needs the player: a tap hurries it on.
    Core::GamePace::OpenSkipWindow();
    StartRoutine(ReportScoreLater(score));
}

engine::Routine RuneMinigame::ReportScoreLater(int score)
{
    co_await engine::WaitForSeconds(3.f);
    if (_reportScoreCallback) _reportScoreCallback(score);
    engine::Destroy(gameObject(), 0.1f);
}

} // namespace Quorvane
