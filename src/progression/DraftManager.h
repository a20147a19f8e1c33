// The card draft after a won ordinary fight: three cards from the run's draft pool, or after the
// fourth fight three special rewards, on a panel of the combat scene. Confirming one applies it and
// hands control back to the turn loop (once the remove-card reward, if taken, has had its card).
// The panel fades in after the victory panel has had a moment of its own; the offers wait a little
// longer still, in real time, so that a tap meant for the fight cannot take a card unseen. It opens
// when the turn loop tells that an ordinary fight is won.
#pragma once
#include "engine/core/GameObject.h"

namespace engine {
class CanvasGroup;
class Label;
} // namespace engine
namespace Quorvane::Combat {
class TurnSystem;
}

namespace Quorvane::Progression {

class DraftCard;

class DraftManager : public engine::Component {
public:
    struct Links {
        engine::Ref<Quorvane::Combat::TurnSystem> Turns;
        engine::Ref<engine::CanvasGroup> Canvas;
        engine::Ref<engine::Label> Prompt;
        engine::Ref<DraftCard> LeftCard;
        engine::Ref<DraftCard> MiddleCard;
        engine::Ref<DraftCard> RightCard;
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override
    {
        check.Require("Turns", _links.Turns)
            .Require("Canvas", _links.Canvas)
            .Require("Prompt", _links.Prompt)
            .Require("LeftCard", _links.LeftCard)
            .Require("MiddleCard", _links.MiddleCard)
            .Require("RightCard", _links.RightCard);
    }

    static constexpr const char* CardPrompt = "Choose A Card";
    static constexpr const char* RewardPrompt = "Choose A Special Reward";
    static constexpr float FadeDelay = 2.5f;
    static constexpr float FadeDuration = 2.f;
    static constexpr float SelectDelay = 3.5f;

    // Listens to the turn loop from waking until it is destroyed.
    void Awake() override;
    void OnDestroy() override;

    // Opens the draft; the turn loop then waits for its EndCardDraft.
    void LoadCardDraft();
    // The end of the draft: the panel goes, the removal (if any) is waited for, the turn loop is told.
    void EndCardDraft();

private:
    Links _links;
    engine::Routine EndOfDraft();

    bool _ending = false;
    int _turns = 0;
};

} // namespace Quorvane::Progression
