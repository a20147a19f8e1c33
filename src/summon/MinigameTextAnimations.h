// The captions of the rune minigame: a three-word prompt that grows in word by word at the start and
// slowly fades, and the result ("Ok", "Well Done", "Excellent") that pops in after the last vertex.
// It lives on the minigame layer across plays; every prompt resets all four labels.
#pragma once
#include "core/Wiring.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace Quorvane::Scenes {
class SummonBuilder;
}

namespace Quorvane {

class MinigameTextAnimations : public engine::Component {
    QV_WIRED
    friend class ::Quorvane::Scenes::SummonBuilder;

public:
    // Called when a play begins.
    void PlayPrompt();
    // Called when a play ends; a score outside 0..2 shows an empty text.
    void DisplayResults(int score);

    engine::Label* PromptWord(int i) const;
    engine::Label* Results() const { return _results.Get(); }

private:
    void Reset();
    void ResetLabel(engine::Label* label);
    void GrowIn(engine::Label* label, float duration, float delay);
    void FadeAway(engine::Label* label, float duration, float delay);

    engine::Ref<engine::Label> _draw;
    engine::Ref<engine::Label> _that;
    engine::Ref<engine::Label> _rune;
    engine::Ref<engine::Label> _results;
    float _promptDelay = 0.5f;
    float _promptTweenTime = 0.75f;
    float _promptFadeTime = 5.f;
    float _resultsTweenTime = 0.75f;
    float _resultsFadeTime = 1.5f;
};

} // namespace Quorvane
