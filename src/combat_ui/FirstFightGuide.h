// The first-fight guide: short hints in the salon's voice that point at a card, at the client's
// intent and at End Turn in the first fight of an install, and that explain the rune the first time
// one is traced, over a faint outline of the whole rune. Each hint shows once (stored under its own
// key), goes away with a tap on it (or when the player does what it says), and takes no other tap.
#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/ui/UI.h"
#include "progression/HintsShown.h"

namespace engine {
class LineRenderer;
}
namespace Quorvane {
class RuneMinigame;
}
namespace Quorvane::Combat {
class TurnSystem;
}
namespace Quorvane::Combat::CharacterSystem {
class Player;
}
namespace Quorvane::Deck::Card {
class HandManager;
}

namespace Quorvane::Combat::UI {

class FirstFightGuide : public engine::Component, public engine::SingleInstance<FirstFightGuide> {
public:
    static constexpr const char* PlayCardHint = "Drag a card above the line to play it.";
    static constexpr const char* IntentHint =
        "Your client's next move. Tap it to read what's coming.";
    static constexpr const char* EndTurnHint = "Out of mana or moves? Tap End Turn.";
    static constexpr const char* RuneHint = "Keep your finger down and trace through every mark, in order.";
    static constexpr const char* BubbleName = "Guide Hint";
    static constexpr const char* RuneHintName = "Guide Rune Hint";

    // A breath between one hint and the next, so they read as separate sentences.
    static constexpr double HintGapSeconds = 0.6;

    enum class Hint { None, PlayCard, Intent, EndTurn };

    struct Links {
        engine::Ref<Deck::Card::HandManager> Hand;
        engine::Ref<TurnSystem> Turns;
        engine::Ref<CharacterSystem::Player> ThePlayer;
        engine::Ref<engine::RectTransform> Bubble; // a button on the fight's screen canvas
        engine::Ref<engine::Label> BubbleText;
        engine::Ref<engine::GameObject> PlayLine; // the line a card is dragged above
        engine::Ref<engine::RectTransform> Intent; // optional: else the client's intent when it shows
        engine::Ref<engine::RectTransform> EndTurn;
        engine::Ref<engine::Label> Caption; // optional: the turn's caption, which hints give way to
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override
    {
        check.Require("Hand", _links.Hand)
            .Require("Turns", _links.Turns)
            .Require("ThePlayer", _links.ThePlayer)
            .Require("Bubble", _links.Bubble)
            .Require("BubbleText", _links.BubbleText)
            .Require("PlayLine", _links.PlayLine)
            .Require("EndTurn", _links.EndTurn);
    }

    void Awake() override;
    void LateUpdate() override;

    // The bubble's action.
    void Dismiss();
    // A rune begins: the first one of an install gets the hint and the outline.
    void OnRuneBegins(RuneMinigame& rune);

    Hint Showing() const { return _showing; }
    bool ShowingRuneHint() const { return _runeHint.Get() != nullptr; }

private:
    void Show(Hint hint);
    void Place();
    void FollowRune();
    engine::RectTransform* IntentRect() const;

    Links _links;
    Progression::HintsShown _seen;
    Hint _showing = Hint::None;
    size_t _cardsWhenShown = 0;
    engine::Ref<RuneMinigame> _rune;
    engine::Ref<engine::GameObject> _runeHint;
    engine::Ref<engine::LineRenderer> _ghost;
    double _nextHintAt = 0.0;
};

} // namespace Quorvane::Combat::UI
