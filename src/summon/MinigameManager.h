// The minigame launcher of a combat screen: it shows the minigame layer, makes the rune of a summon
// kind in its container, hands it the dimming backdrop and the captions, and passes on the score
// callback. One rune plays at a time: the hand stays hidden from the summon card until the summon
// sequence ends, so no second summon can start meanwhile.
#pragma once
#include <functional>
#include <string>

#include "cards/EffectType.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"


namespace Quorvane {

class MinigameTextAnimations;
class RuneMinigame;

class MinigameManager : public engine::Component {
public:
    // The rune (a RuneMinigame template) each summon kind plays.
    struct RuneSet {
        engine::Template Scissors;
        engine::Template Comb;
        engine::Template Dye;
    };
    struct Links {
        RuneSet Runes;
        engine::Ref<engine::Canvas> Canvas;
        engine::Ref<engine::Image> Backdrop;
        engine::Ref<MinigameTextAnimations> Captions;
        engine::Ref<engine::RectTransform> RuneArea;
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override
    {
        check.Require("Canvas", _links.Canvas)
            .Require("Backdrop", _links.Backdrop)
            .Require("Captions", _links.Captions)
            .Require("RuneArea", _links.RuneArea);
    }

    using EffectType = Deck::Card::EffectType;

    // Summon_Attack plays the scissors, Summon_Defense the comb, Summon_Status the dye. Any other
    // kind throws std::invalid_argument("Invalid EffectType for Minigame") once the layer is shown.
    RuneMinigame* BeginMinigame(EffectType type, std::function<void(int)> reportScore);
    void SetActive(bool active);
    bool IsActive() const;

    // "Ok", "Well Done", "Excellent" for 0, 1, 2; anything else is empty.
    static std::string ScoreToText(int score);

    // The play that is running (empty between plays).
    RuneMinigame* CurrentMinigame() const { return _current.Get(); }
    engine::Image* Background() const { return _links.Backdrop.Get(); }
    MinigameTextAnimations* Captions() const { return _links.Captions.Get(); }
    engine::RectTransform* RuneParent() const { return _links.RuneArea.Get(); }
    engine::GameObject* Layer() const { return _links.Canvas->gameObject(); }

private:
    Links _links;
    engine::Ref<RuneMinigame> _current;
};

} // namespace Quorvane
