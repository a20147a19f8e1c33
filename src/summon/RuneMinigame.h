// One play of the rune minigame: it sits on the root of a rune made from a template, owns the
// vertices in tracing order, counts hits and misses, draws the trail through every completed vertex
// and, 3 s after the last one, reports the score once and removes the rune.
//
// What a caller must know:
// - Vertex i starts at the sum of the delays of vertices 0..i; all count down at once, so vertices
//   overlap on screen whenever an envelope outlasts the next delay.
// - Hitting a vertex turns every earlier vertex that is still showing into a miss, drawn into the
//   trail before the hit one, so the trail always follows the vertex order.
// - The ratio and both formulas are in single precision: 19 of 20 is exactly 0.95, which is not
//   above 0.95, so it scores 1; 3 of 5 is exactly 0.6 and scores 0.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace Quorvane::Minigame {
class RuneVertex;
class LineRendererSmoother;
} // namespace Quorvane::Minigame

namespace Quorvane {

class MinigameTextAnimations;

class RuneMinigame : public engine::Component {
public:
    struct Links {
        engine::Ref<Minigame::LineRendererSmoother> Trail;
        std::vector<engine::Ref<Minigame::RuneVertex>> Vertices;
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override { check.Require("Trail", _links.Trail); }

    void Initialize(engine::Image* background, MinigameTextAnimations* textAnimations);
    void SetCompleteCallback(std::function<void(int)> reportResult);
    // A rune taken away before it ended (the fight left) gives the game its chosen speed back.
    void OnDestroy() override;

    // Share of the completed vertices that were hit, 0..1 (not a percentage).
    float HitPercentage() const { return HitShare(_hitVertices, _completedVertices); }
    float CalculateBrightness() const { return BrightnessFor(_hitVertices, _completedVertices); }
    int CalculateScore() const { return ScoreFor(_hitVertices, _completedVertices); }
    // The same for `hits` of `completed` vertices.
    static float HitShare(int hits, int completed);
    static float BrightnessFor(int hits, int completed);
    static int ScoreFor(int hits, int completed);

    int CompletedVertices() const { return _completedVertices; }
    int HitVertices() const { return _hitVertices; }
    int CompletedIndex() const { return _completedIndex; }
    bool HasEnded() const { return _ended; }
    const std::vector<engine::Ref<Minigame::RuneVertex>>& Vertices() const { return _links.Vertices; }
    Minigame::LineRendererSmoother* Trail() const { return _links.Trail.Get(); }

private:
    Links _links;
    void OnHitVertex(int index);
    void OnMissedVertex(int index);
    void AddToTrail(int index);
    void CheckForEnd();
    void EndMinigame();
    engine::Routine ReportScoreLater(int score);

    engine::Ref<MinigameTextAnimations> _animations;
    engine::Ref<engine::Image> _background;
    std::function<void(int)> _reportScoreCallback;
    int _completedVertices = 0;
    int _hitVertices = 0;
    int _completedIndex = -1;
    bool _ended = false;
    bool _countingHit = false;
};

} // namespace Quorvane
