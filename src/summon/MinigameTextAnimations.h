// The captions of the rune minigame: a three-word prompt that grows in word by word at the start and
// slowly fades, and the result ("Ok", "Well Done", "Excellent") that pops in after the last vertex.
// It lives on the minigame layer across plays; every prompt resets all four labels.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"


namespace Quorvane {

class MinigameTextAnimations : public engine::Component {
public:
    struct Links {
        engine::Ref<engine::Label> Draw;
        engine::Ref<engine::Label> That;
        engine::Ref<engine::Label> Rune;
        engine::Ref<engine::Label> Results;
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override
    {
        check.Require("Draw", _links.Draw)
            .Require("That", _links.That)
            .Require("Rune", _links.Rune)
            .Require("Results", _links.Results);
    }

    // Called when a play begins.
    void PlayPrompt();
    // Called when a play ends; a score outside 0..2 shows an empty text.
    void DisplayResults(int score);

    engine::Label* PromptWord(int i) const;
    engine::Label* Results() const { return _links.Results.Get(); }

private:
    Links _links;
    void Reset();
    void ResetLabel(engine::Label* label);
    void GrowIn(engine::Label* label, float duration, float delay);
    void FadeAway(engine::Label* label, float duration, float delay);

    float _promptDelay = 0.5f;
    float _promptTweenTime = 0.75f;
    float _promptFadeTime = 5.f;
    float _resultsTweenTime = 0.75f;
    float _resultsFadeTime = 1.5f;
};

} // namespace Quorvane
