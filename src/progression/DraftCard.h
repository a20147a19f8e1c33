// One offered card of a draft, and the enlarged view in which a chosen card waits for its
// confirmation; the same component serves the preset cards of the calendar's opening pose-card
// choice, which also carry the new run's difficulty slider. An offer's button becomes usable only
// after the offer's delay (in real time), so a tap meant for the fight cannot pick a card the player
// has not seen.
#pragma once
#include <vector>

#include "cards/CardScriptable.h"
#include "engine/core/GameObject.h"

namespace engine {
class Button;
class Slider;
} // namespace engine
namespace Quorvane::Deck::Card {
class CardFormatter;
}
namespace Quorvane::Progression::Calendar {
class CalendarManager;
}

namespace Quorvane::Progression {

class DraftManager;
class ProgressionSystem;

class DraftCard : public engine::Component {
public:
    using CardPtr = Quorvane::Deck::Card::CardPtr;

    struct Links {
        engine::Ref<Quorvane::Deck::Card::CardFormatter> Formatter;
        // Parts of the card view that only a card with a cost has a use for (the cost gem): a special
        // reward shows without them.
        std::vector<engine::Ref<engine::GameObject>> CostParts;
        engine::Ref<engine::Button> MakeSelection;
        engine::Ref<DraftCard> SelectedCard;
        engine::Ref<engine::GameObject> SelectedCardParent;
        engine::Ref<engine::Slider> DifficultySlider;
        engine::Ref<Calendar::CalendarManager> Calendar; // the opening pose-card choice only
        CardPtr PresetCard; // a pose card offered from the start; else SetCard offers one
    };
    void Wire(Links links)
    {
        _links = std::move(links);
        _cardScriptable = _links.PresetCard;
    }
    void CheckLinks(engine::LinkCheck& check) const override
    {
        check.Require("Formatter", _links.Formatter)
            .Require("MakeSelection", _links.MakeSelection);
    }

    void Start() override;

    // Offers a card; its button becomes usable after canSelectDelay seconds of real time.
    void SetCard(const CardPtr& card, DraftManager* draftManager, float canSelectDelay);

    // Button actions.
    void ChooseCard();       // the offered card: show it enlarged
    void DeselectSelected(); // the enlarged view's close button
    void AddCard();          // the enlarged view's confirm button
    // The opening pose-card choice's confirm button: the player takes this pose card, and the run
    // the slider's difficulty; the calendar then goes on.
    void ChooseInitialPoseCard();

    const CardPtr& Card() const { return _cardScriptable; }
    bool CanSelect() const;
    Quorvane::Deck::Card::CardFormatter* Formatter() const { return _links.Formatter.Get(); }

private:
    engine::Routine EnableSelectionAfter(float seconds);
    void Show();

    Links _links;
    engine::Ref<ProgressionSystem> _progression;
    CardPtr _cardScriptable;
    engine::Ref<DraftManager> _draftManager;
    bool _offered = false; // the card came through SetCard, not from the editor
    bool _confirmed = false;
};

} // namespace Quorvane::Progression
